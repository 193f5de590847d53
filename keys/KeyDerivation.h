// Turns what the user gives as a key (a password, a key file, a USB device identifier) into the
// DocumentKey of a format kind. Every key is one SHA-256 digest.
#pragma once

#include "keys/DocumentKey.h"
#include "keys/FormatKind.h"

#include <cstdint>
#include <string>

namespace keys {

// Fed ahead of the key material so that one text gives different keys under different rules.
// Fixed for all time: stored documents depend on them.
inline constexpr uint8_t PasswordTagDx[2] = {0x51, 0x44};
inline constexpr uint8_t KeyFileTag[2] = {0x51, 0x46};
inline constexpr uint8_t UsbTag[2] = {0x51, 0x55};
inline constexpr uint8_t PasswordTagA[2] = {0x51, 0x41};

// The part of a key file that counts: at most 16 blocks of 65,536 bytes.
inline constexpr uint32_t KeyFileBlockSize = 65536;
inline constexpr uint32_t KeyFileBlockCount = 16;

// SHA-256 of the tag, the password as UTF-16LE and, when the machine serial stood in for an
// empty password, one 0x00 byte.
DocumentKey DigestPasswordDx(const std::u16string& password, bool substituted);
// SHA-256 of the password in code page 932 (unmappable characters as "?") and, when substituted,
// one 0x00 byte. No tag.
DocumentKey DigestPasswordV1(const std::u16string& password, bool substituted);
// SHA-256 of the tag and the password as UTF-16LE.
DocumentKey DigestPasswordA(const std::u16string& password);

// The password page's key: the text exactly as typed; for kinds DX and V1 an empty text is
// replaced by the machine serial (or stays empty when there is none) and marked as substituted.
DocumentKey DerivePasswordKey(FormatKind kind, const std::u16string& typed);

// SHA-256 of the tag and the first 1 MiB of the file at the trimmed path, read through a file
// stream. Throws the stream errors of opening and reading it.
DocumentKey DigestKeyFile(const std::string& path);

// SHA-256 of the tag and the device identifier as UTF-16LE.
DocumentKey DigestUsbDevice(const std::u16string& deviceId);

// The path without leading and trailing white space (the Unicode White_Space characters).
std::string TrimKeyFilePath(const std::string& path);

} // namespace keys
