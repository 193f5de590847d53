// Reads one sysfs attribute file as display text: bounded in size, never blocking, and
// tolerant of bytes that are not UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plugmap {

// Attribute files are small; anything past this many bytes is ignored.
inline constexpr std::size_t AttributeReadLimit = 4096;

// The first AttributeReadLimit bytes of a regular file; nothing when the path is missing,
// not a regular file (a FIFO or device is never opened for reading), or unreadable.
std::optional<std::string> ReadAttributeBytes(const std::string& path);

// UTF-8 bytes as UTF-16: stops at the first NUL byte, turns every byte that is not part of a
// well-formed sequence into U+FFFD and control characters into spaces, trims spaces at both ends.
std::u16string DecodeAttributeText(std::string_view bytes);

// ReadAttributeBytes then DecodeAttributeText; empty when the file cannot be read.
std::u16string ReadAttributeText(const std::string& path);

} // namespace plugmap
