/*
 * The out-of-line destructor of the abstract write stream.
 */
#include "orlo/DataWriteStream.h"

namespace orlo {

DataWriteStream::~DataWriteStream() = default;

} // namespace orlo
