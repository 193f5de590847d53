// The abstract hash: Reset, Update any number of times, Finish.
#pragma once

#include <cstdint>

namespace orlo {

class MessageDigest {
public:
    virtual ~MessageDigest() = default;

    virtual int Reset() = 0;
    virtual void Update(const void* data, uint32_t length) = 0;
    virtual const uint8_t* Finish() = 0;
    virtual const uint8_t* Digest() const = 0;
    virtual uint32_t DigestBits() const = 0;

protected:
    MessageDigest() = default;
    MessageDigest(const MessageDigest&) = default;
    MessageDigest& operator=(const MessageDigest&) = default;
};

} // namespace orlo
