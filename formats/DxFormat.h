// The DX document format (".atx2"): the RTF text, zlib-compressed, then AES-256-CBC under the
// DocumentKey with a zero initialisation vector and zero fill. No header of any kind.
#pragma once

#include "formats/CipherChain.h"
#include "keys/DocumentKey.h"
#include "orlo/DataReadStream.h"
#include "orlo/DataWriteStream.h"
#include "orlo/Rijndael.h"

#include <functional>
#include <string>

namespace formats {

using DxWriteChain = CipherChain<orlo::DataWriteStream, orlo::Rijndael>;
using DxReadChain = CipherChain<orlo::DataReadStream, orlo::Rijndael>;

// Creates (or replaces and truncates) the file at once. Write the RTF at the top in any number of
// pieces, then one deep Flush, then let the chain go.
DxWriteChain OpenDxWriteChain(const std::string& path, const keys::DocumentKey& key);

// Reading the top yields the RTF, then 0. A wrong key, or a damaged, truncated, empty or foreign
// file, is StreamError 13.
DxReadChain OpenDxReadChain(const std::string& path, const keys::DocumentKey& key);

// Writes a DX file by the safe-saving rule: `produce` writes the RTF to the chain's top in
// pieces; the file is replaced only after the chain is flushed to disk, so a failure anywhere
// leaves an existing file as it was.
void SaveDxFile(const std::string& path, const keys::DocumentKey& key,
                const std::function<void(orlo::DataWriteStream&)>& produce);

// The same written straight to the path, which is created or truncated at once; for callers that
// arrange the safe saving themselves.
void WriteDxFile(const std::string& path, const keys::DocumentKey& key,
                 const std::function<void(orlo::DataWriteStream&)>& produce);

} // namespace formats
