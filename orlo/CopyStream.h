// Copies a read stream into a write stream through an 8,192-byte buffer.
#pragma once

#include "orlo/DataReadStream.h"
#include "orlo/DataWriteStream.h"

namespace orlo {

// Returns the total number of bytes copied. A short read ends the copy.
uint32_t CopyStream(DataReadStream& source, DataWriteStream& destination);

} // namespace orlo
