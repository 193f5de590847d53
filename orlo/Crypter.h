// The abstract block cipher: encrypts or decrypts a run of bytes, in place or between
// buffers, keeping its chaining state between calls.
#pragma once

#include <cstdint>

namespace orlo {

enum class CipherMode : int32_t { ECB = 1, CBC = 2, CFB1 = 3 };

class Crypter {
public:
    virtual ~Crypter() = default;

    virtual void Encrypt(const void* input, uint32_t length, void* output) = 0;
    virtual void Decrypt(const void* input, uint32_t length, void* output) = 0;
    // The unit to which the final piece must be padded before Encrypt.
    virtual uint32_t BlockSize() const = 0;

protected:
    Crypter() = default;
    Crypter(const Crypter&) = default;
    Crypter& operator=(const Crypter&) = default;
};

} // namespace orlo
