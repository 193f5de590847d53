#include "platform/Cp932.h"

#include "orlo/SecureWipe.h"

#include <bit>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace platform {

namespace {

constexpr const char* HostUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor for the length of one conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            // Only a C library without the CP932 module gets here; nothing can be converted.
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`, appending to `out`; an unconvertible or incomplete input unit of `unit`
    // bytes is replaced by `replacement` (its bytes in the target encoding).
    void Run(const char* in, size_t inLeft, std::string& out, size_t unit,
             std::string_view replacement) {
        char chunk[4096];
        while (inLeft > 0) {
            char* outPtr = chunk;
            size_t outLeft = sizeof chunk;
            size_t r = iconv(cd, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
            out.append(chunk, outPtr - chunk);
            if (r != static_cast<size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL: skip one unit of input and stand in the replacement.
            out.append(replacement);
            size_t skip = inLeft < unit ? inLeft : unit;
            in += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        // The text may be a password.
        orlo::SecureWipe(chunk, sizeof chunk);
    }

private:
    iconv_t cd;
};

} // namespace

std::string Utf16ToCp932(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    Converter conv("CP932", HostUtf16);
    conv.Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t), out,
             sizeof(char16_t), "?");
    return out;
}

std::u16string Cp932ToUtf16(std::string_view bytes) {
    std::string raw;
    raw.reserve(bytes.size() * 2);
    const char16_t question = u'?';
    Converter conv(HostUtf16, "CP932");
    conv.Run(bytes.data(), bytes.size(), raw, 1,
             std::string_view(reinterpret_cast<const char*>(&question), sizeof question));
    std::u16string out(raw.size() / 2, u'\0');
    raw.copy(reinterpret_cast<char*>(out.data()), out.size() * 2);
    return out;
}

} // namespace platform
