// The V1 document format (".atxt"): plain text in code page 932 ended by one NUL byte,
// zlib-compressed, then encrypted with RijndaelBE in CBC mode (zero initialisation vector, zero
// fill). Imported and exported; these are the byte-level halves of the import and the export.
#pragma once

#include "formats/CipherChain.h"
#include "keys/DocumentKey.h"
#include "orlo/RijndaelBE.h"

#include <string>
#include <string_view>

namespace formats {

using V1WriteChain = CipherChain<orlo::DataWriteStream, orlo::RijndaelBE>;
using V1ReadChain = CipherChain<orlo::DataReadStream, orlo::RijndaelBE>;

V1WriteChain OpenV1WriteChain(const std::string& path, const keys::DocumentKey& key);
V1ReadChain OpenV1ReadChain(const std::string& path, const keys::DocumentKey& key);

// The text of a V1 file: all decompressed bytes converted from code page 932, up to the first
// NUL. A wrong key, or a damaged, truncated, empty or foreign file, is StreamError 13.
std::u16string ReadV1Text(const std::string& path, const keys::DocumentKey& key);

// Writes the text as a V1 file (code page 932, characters without a mapping as "?", plus one NUL,
// handed to the chain in one Write) by the safe-saving rule.
void WriteV1Text(const std::string& path, const keys::DocumentKey& key, std::u16string_view text);

// The same bytes written straight to the path, which is created or truncated at once; for
// callers that arrange the safe saving themselves.
void WriteV1File(const std::string& path, const keys::DocumentKey& key, std::u16string_view text);

} // namespace formats
