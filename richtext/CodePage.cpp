/*
 * Converts between Windows code pages and UTF-16 through two iconv descriptors per page, one for
 * each direction. Decode replaces each byte iconv rejects with U+FFFD and goes on. Encode checks a
 * per-character cache before EncodeUncached, which accepts only a mapping that decodes back to the
 * same character. A page iconv cannot open falls back to 1252, and failing that to page 0, where
 * byte n is character n. CodePageSet owns one converter per page.
 */
#include "richtext/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace richtext {

namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

iconv_t Open(const char* to, const char* from) {
    return iconv_open(to, from);
}

// Example: 932 gives "CP932"; 10000 is the only page named otherwise.
std::string IconvName(int codePage) {
    if (codePage == 10000)
        return "MACINTOSH";
    return "CP" + std::to_string(codePage);
}

// One iconv pass over the whole input; stops at the first invalid or incomplete sequence and
// returns how many input bytes were consumed.
size_t Convert(iconv_t cd, const char* in, size_t inSize, std::string& out) {
    // iconv takes a non-const pointer but only advances it over the input.
    char* src = const_cast<char*>(in);
    size_t left = inSize;
    char buffer[4096];
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, size_t(dst - buffer));
        // E2BIG only means the 4096-byte buffer filled; its bytes are already appended, so the
        // loop goes on. Any other error stops at the offending sequence.
        if (rc == size_t(-1) && errno != E2BIG)
            break;
    }
    // Resets the descriptor's shift state so the next call starts fresh.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return inSize - left;
}

void AppendUtf16Le(const std::string& bytes, QString& out) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
}

// Example: U+1F600 becomes the pair D83D DE00, each unit written low byte first.
std::string Utf16LeOf(char32_t ch) {
    std::string s;
    auto unit = [&s](char16_t u) {
        s += char(u & 0xFF);
        s += char(u >> 8);
    };
    if (ch >= 0x10000) {
        unit(char16_t(0xD800 + ((ch - 0x10000) >> 10)));
        unit(char16_t(0xDC00 + ((ch - 0x10000) & 0x3FF)));
    } else {
        unit(char16_t(ch));
    }
    return s;
}

} // namespace

int CodePageForCharSet(int charSet, int documentCodePage) {
    switch (charSet) {
    case 0:
        return 1252;
    case 2:
        return 0; // Symbol: byte n is character n
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return documentCodePage;
    }
}

// Page 0 opens no descriptors, so Decode and Encode map bytes and characters one to one.
CodePageConverter::CodePageConverter(int page) : codePage(page) {
    if (codePage == 0)
        return;
    iconv_t to = Open("UTF-16LE", IconvName(codePage).c_str());
    iconv_t from = Open(IconvName(codePage).c_str(), "UTF-16LE");
    // Both directions must open; a half-opened pair is closed before falling back to 1252.
    if (to == kNoIconv || from == kNoIconv) {
        if (to != kNoIconv)
            iconv_close(to);
        if (from != kNoIconv)
            iconv_close(from);
        codePage = 1252;
        to = Open("UTF-16LE", "CP1252");
        from = Open("CP1252", "UTF-16LE");
        if (to == kNoIconv || from == kNoIconv) {
            codePage = 0;
            return;
        }
    }
    toUtf16 = to;
    fromUtf16 = from;
}

CodePageConverter::~CodePageConverter() {
    if (toUtf16)
        iconv_close(static_cast<iconv_t>(toUtf16));
    if (fromUtf16)
        iconv_close(static_cast<iconv_t>(fromUtf16));
}

bool CodePageConverter::IsDoubleByte() const {
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
        return true;
    default:
        return false;
    }
}

void CodePageConverter::Decode(const char* data, size_t size, QString& out) {
    if (!toUtf16) {
        for (size_t i = 0; i < size; ++i)
            out += QChar(char16_t(uint8_t(data[i])));
        return;
    }
    std::string utf16;
    while (size > 0) {
        const size_t used = Convert(static_cast<iconv_t>(toUtf16), data, size, utf16);
        data += used;
        size -= used;
        if (size > 0) { // a byte the code page does not hold: mark it and go on after it
            utf16 += "\xFD\xFF";
            ++data;
            --size;
        }
    }
    AppendUtf16Le(utf16, out);
}

bool CodePageConverter::Encode(char32_t ch, std::string& out) {
    if (!fromUtf16) {
        if (ch > 0xFF)
            return false;
        out += char(ch);
        return true;
    }
    // Lone surrogate code points are never encodable; characters above the BMP bypass the cache,
    // which has only 0x10000 slots.
    if (ch >= 0x10000 || (ch >= 0xD800 && ch < 0xE000))
        return ch >= 0x10000 && EncodeUncached(ch, out);
    if (cache.empty())
        cache.assign(0x10000, 0);
    uint32_t& slot = cache[ch];
    if (slot == 0) {
        std::string bytes;
        // Set to 1 before converting, so a failed conversion stays cached as unencodable.
        slot = 1;
        if (EncodeUncached(ch, bytes) && bytes.size() <= 3) {
            // Length goes in the top byte and the bytes from bit 16 down; example: bytes 82 A0
            // pack to 0x0282A000. A nonzero length keeps every packed slot above 1.
            slot = uint32_t(bytes.size()) << 24;
            for (size_t i = 0; i < bytes.size(); ++i)
                slot |= uint32_t(uint8_t(bytes[i])) << (16 - 8 * i);
        }
    }
    if (slot == 1)
        return false;
    const size_t length = slot >> 24;
    for (size_t i = 0; i < length; ++i)
        out += char((slot >> (16 - 8 * i)) & 0xFF);
    return true;
}

bool CodePageConverter::EncodeUncached(char32_t ch, std::string& out) {
    const std::string in = Utf16LeOf(ch);
    std::string bytes;
    // Every input byte must be consumed and some output produced.
    if (Convert(static_cast<iconv_t>(fromUtf16), in.data(), in.size(), bytes) != in.size() ||
        bytes.empty())
        return false;
    // iconv maps some characters to look-alikes (U+301C to the byte pair of U+FF5E, U+00A5 to
    // 0x5C): only a mapping that decodes back to the character counts.
    std::string back;
    if (Convert(static_cast<iconv_t>(toUtf16), bytes.data(), bytes.size(), back) != bytes.size() ||
        back != in)
        return false;
    out += bytes;
    return true;
}

CodePageConverter& CodePageSet::Get(int codePage) {
    // operator[] adds an empty slot for a new page; the converter built there keeps its address
    // for as long as the set lives.
    auto& slot = converters[codePage];
    if (!slot)
        slot = std::make_unique<CodePageConverter>(codePage);
    return *slot;
}

} // namespace richtext
