// AES-256 on data whose 32-bit words are stored in the opposite byte order: every 4-byte group of
// key, data and chaining value is byte-reversed around standard AES. Used by the V1 format.
#pragma once

#include "orlo/Crypter.h"
#include "orlo/Rijndael.h"

#include <cstdint>

namespace orlo {

// Used like Rijndael (set `mode` and `iv`, key for one direction, call Encrypt or Decrypt), but
// keys are always 32 bytes. With key k and initialisation vector v, a CBC run over data equals
// W(AES-256-CBC(W(data), W(k), W(v))), where W reverses the bytes of every 4-byte group. `iv`
// holds the chaining value in the caller's byte order. Trailing partial blocks are treated as in
// Rijndael. Round keys and iv are wiped on destruction.
class RijndaelBE : public Crypter {
public:
    explicit RijndaelBE(AesBackend backend = AesBackend::Auto);
    RijndaelBE(const RijndaelBE&) = default;
    RijndaelBE& operator=(const RijndaelBE&) = default;
    ~RijndaelBE() override;

    // key: 32 bytes.
    void SetEncryptKey(const uint8_t* key);
    // The schedule of the equivalent inverse cipher.
    void SetDecryptKey(const uint8_t* key);

    void Encrypt(const void* input, uint32_t length, void* output) override;
    void Decrypt(const void* input, uint32_t length, void* output) override;
    // 16 in ECB and CBC, 1 in one-bit CFB.
    uint32_t BlockSize() const override;

    bool UsesHardware() const { return hardware; }

    // The schedule of AES-256 under the byte-reversed key, in the layout Rijndael uses.
    alignas(16) uint32_t roundKeys[60] = {};
    alignas(16) uint8_t iv[16] = {};
    int32_t rounds = 0;
    CipherMode mode = CipherMode::CBC;

private:
    bool hardware;
};

} // namespace orlo
