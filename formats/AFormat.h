// The A document format (".atxa"): UTF-16LE text, zlib-compressed, then AES-128-CBC with the
// first half of the DocumentKey as key and the second half as initialisation vector. Read only;
// this is the byte-level half of the import.
#pragma once

#include "formats/CipherChain.h"
#include "keys/DocumentKey.h"
#include "orlo/Rijndael.h"

#include <string>

namespace formats {

using AReadChain = CipherChain<orlo::DataReadStream, orlo::Rijndael>;

AReadChain OpenAReadChain(const std::string& path, const keys::DocumentKey& key);

// The text of an A file: the decompressed bytes as UTF-16LE code units up to the first NUL unit;
// a stray last byte (only a damaged or foreign file has one) is ignored. A wrong key, or a
// damaged, truncated, empty or foreign file, is StreamError 13.
std::u16string ReadAText(const std::string& path, const keys::DocumentKey& key);

} // namespace formats
