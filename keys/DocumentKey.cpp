#include "keys/DocumentKey.h"

#include "orlo/SecureWipe.h"

namespace keys {

DocumentKey::~DocumentKey() {
    orlo::SecureWipe(bytes.data(), bytes.size());
}

bool DocumentKey::operator==(const DocumentKey& other) const {
    // Every byte is looked at, whatever the first difference.
    uint8_t diff = 0;
    for (size_t i = 0; i < Size; ++i) {
        diff |= static_cast<uint8_t>(bytes[i] ^ other.bytes[i]);
    }
    return diff == 0;
}

} // namespace keys
