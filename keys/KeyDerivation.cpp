/*
 * Turns passwords, key files and USB device identifiers into DocumentKeys, each the result of one
 * SHA-256 digest. Helpers feed UTF-16LE text to the digest in small wiped pieces and finish a
 * digest into a key. A minimal UTF-8 decoder lets key-file paths be trimmed of Unicode white
 * space. DerivePasswordKey chooses the digest by format kind, and for DX and V1 puts the machine
 * serial in place of an empty password.
 */
#include "keys/KeyDerivation.h"

#include "keys/SecretText.h"
#include "orlo/FileReadStream.h"
#include "orlo/SHA256.h"
#include "orlo/SecureWipe.h"
#include "platform/Cp932.h"
#include "platform/MachineSerial.h"

#include <array>
#include <string_view>
#include <vector>

namespace keys {

namespace {

const uint8_t SubstitutionMark = 0x00;

// Each code unit goes in low byte first; the 256-byte piece holds 128 units, so a 300-unit text is
// fed as 128, 128 and 44 units, and an empty text makes no Update call.
void UpdateUtf16Le(orlo::SHA256& digest, const std::u16string& text) {
    // Small pieces keep the copy of the password short-lived and on the stack.
    std::array<uint8_t, 256> piece;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = 0;
        for (; n + 2 <= piece.size() && i < text.size(); ++i) {
            piece[n++] = static_cast<uint8_t>(text[i] & 0xFF);
            piece[n++] = static_cast<uint8_t>(text[i] >> 8);
        }
        digest.Update(piece.data(), static_cast<uint32_t>(n));
    }
    orlo::SecureWipe(piece.data(), piece.size());
}

DocumentKey Result(orlo::SHA256& digest) {
    return DocumentKey(digest.Finish());
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point starting at byte i and its length; a byte that starts none counts as itself.
std::pair<char32_t, size_t> DecodeAt(std::string_view s, size_t i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // Example: lead byte 0xE3 gives length 3; the mask 0x7F >> 3 = 0x0F keeps its low four bits.
    size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // A single byte, or a lead whose sequence would run past the end, counts as its own byte value
    // with length 1.
    if (length == 1 || i + length > s.size()) {
        return {b, 1};
    }
    char32_t c = b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    return {c, length};
}

} // namespace

DocumentKey DigestPasswordDx(const std::u16string& password, bool substituted) {
    orlo::SHA256 digest;
    digest.Update(PasswordTagDx, sizeof PasswordTagDx);
    UpdateUtf16Le(digest, password);
    // The mark keeps the key of an empty password apart from the key of someone typing the serial
    // itself.
    if (substituted) {
        digest.Update(&SubstitutionMark, 1);
    }
    return Result(digest);
}

DocumentKey DigestPasswordV1(const std::u16string& password, bool substituted) {
    std::string bytes = platform::Utf16ToCp932(password);
    orlo::SHA256 digest;
    digest.Update(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The code page 932 copy of the password is wiped as soon as it has been hashed.
    WipeText(bytes);
    if (substituted) {
        digest.Update(&SubstitutionMark, 1);
    }
    return Result(digest);
}

DocumentKey DigestPasswordA(const std::u16string& password) {
    orlo::SHA256 digest;
    digest.Update(PasswordTagA, sizeof PasswordTagA);
    UpdateUtf16Le(digest, password);
    return Result(digest);
}

DocumentKey DerivePasswordKey(FormatKind kind, const std::u16string& typed) {
    // Kind A hashes the text as typed, an empty text included, with no serial.
    if (kind == FormatKind::A) {
        return DigestPasswordA(typed);
    }
    if (!typed.empty()) {
        return kind == FormatKind::V1 ? DigestPasswordV1(typed, false)
                                      : DigestPasswordDx(typed, false);
    }
    // With no serial, the empty string is hashed with the substitution mark.
    std::u16string serial = platform::GetMachineSerial().value_or(std::u16string());
    DocumentKey key =
        kind == FormatKind::V1 ? DigestPasswordV1(serial, true) : DigestPasswordDx(serial, true);
    WipeText(serial);
    return key;
}

DocumentKey DigestKeyFile(const std::string& path) {
    orlo::FileReadStream file(TrimKeyFilePath(path));
    orlo::SHA256 digest;
    digest.Update(KeyFileTag, sizeof KeyFileTag);
    std::vector<uint8_t> block(KeyFileBlockSize);
    try {
        for (uint32_t count = 0; count < KeyFileBlockCount; ++count) {
            // A block is filled completely unless the file ends, so a pipe or a slow device that
            // delivers short pieces gives the same key as a plain file with the same bytes.
            uint32_t filled = 0;
            while (filled < KeyFileBlockSize) {
                uint32_t n = file.Read(block.data() + filled, KeyFileBlockSize - filled);
                if (n == 0) {
                    break;
                }
                filled += n;
            }
            // Only the filled bytes are hashed: a 70,000-byte file gives one full block and then
            // 4,464 bytes. A file of exactly 65,536 bytes makes a second pass that reads 0 bytes
            // and adds nothing.
            digest.Update(block.data(), filled);
            if (filled < KeyFileBlockSize) {
                break;
            }
        }
    } catch (...) {
        // The block is wiped on the error path too, then the stream error is passed on.
        orlo::SecureWipe(block.data(), block.size());
        throw;
    }
    orlo::SecureWipe(block.data(), block.size());
    return Result(digest);
}

DocumentKey DigestUsbDevice(const std::u16string& deviceId) {
    orlo::SHA256 digest;
    digest.Update(UsbTag, sizeof UsbTag);
    UpdateUtf16Le(digest, deviceId);
    return Result(digest);
}

std::string TrimKeyFilePath(const std::string& path) {
    std::string_view s(path);
    // Leading white space.
    while (!s.empty()) {
        auto [c, length] = DecodeAt(s, 0);
        if (!IsWhiteSpace(c)) {
            break;
        }
        s.remove_prefix(length);
    }
    // Trailing white space: step back to the start of the last code point.
    while (!s.empty()) {
        size_t start = s.size() - 1;
        // Steps back over at most three continuation bytes to the lead byte of the last code
        // point.
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 &&
               s.size() - start < 4) {
            --start;
        }
        auto [c, length] = DecodeAt(s, start);
        // Trimming stops when the decoded sequence does not end exactly at the string's end, or is
        // not white space. Example: "a.key" followed by E3 80 80 steps back to E3, decodes U+3000
        // and removes 3 bytes.
        if (start + length != s.size() || !IsWhiteSpace(c)) {
            break;
        }
        s.remove_suffix(length);
    }
    return std::string(s);
}

} // namespace keys
