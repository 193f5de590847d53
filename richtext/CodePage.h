// Windows code pages (932 Shift_JIS with Microsoft's extensions, 936, 1250, ...) through iconv:
// decoding the bytes of RTF text and encoding characters for the RTF writer.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace richtext {

// The code page of an RTF font character set (\fcharsetN): 128 -> 932, 134 -> 936, ...
// DEFAULT_CHARSET and unknown sets take the document's code page; the Symbol set gives 0, which
// stands for "each byte is the character of the same number".
int CodePageForCharSet(int charSet, int documentCodePage);

class CodePageConverter {
public:
    // A code page iconv does not know falls back to 1252.
    explicit CodePageConverter(int codePage);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    int CodePage() const { return codePage; }
    // Whether the code page has characters of two bytes.
    bool IsDoubleByte() const;

    // Appends the text of the bytes; a byte sequence the code page does not hold gives U+FFFD.
    void Decode(const char* data, size_t size, QString& out);
    // Appends the bytes of one character when the code page holds it exactly, that is, when
    // decoding those bytes gives the same character back; false otherwise.
    bool Encode(char32_t ch, std::string& out);

private:
    bool EncodeUncached(char32_t ch, std::string& out);

    int codePage = 0;
    void* toUtf16 = nullptr; // iconv descriptors, none for the byte-identity "code page" 0
    void* fromUtf16 = nullptr;
    std::vector<uint32_t> cache; // per BMP character: 0 unknown, 1 unencodable, else bytes
};

// The converters one reader or writer uses, each opened when first asked for.
class CodePageSet {
public:
    CodePageConverter& Get(int codePage);

private:
    std::map<int, std::unique_ptr<CodePageConverter>> converters;
};

} // namespace richtext
