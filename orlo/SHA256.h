// SHA-256 (FIPS 180-4), the library's one message digest; every document key is one of
// its digests. A plain value kept by the calling function.
#pragma once

#include "orlo/MessageDigest.h"

#include <cstdint>

namespace orlo {

class SHA256 : public MessageDigest {
public:
    static constexpr uint32_t DigestBytes = 32;

    SHA256();
    ~SHA256() override;

    int Reset() override;
    // Update after Finish starts a new message.
    void Update(const void* data, uint32_t length) override;
    // A second Finish returns the same digest unchanged.
    const uint8_t* Finish() override;
    const uint8_t* Digest() const override;
    uint32_t DigestBits() const override;

private:
    void ProcessBlock(const uint8_t* block);

    // H0..H7 while hashing; the big-endian digest bytes after Finish.
    uint32_t state[8];
    uint8_t block[64];
    uint32_t buffered;
    uint32_t total;
    bool finished;
};

} // namespace orlo
