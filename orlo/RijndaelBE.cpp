/*
 * Binds RijndaelBE to Rijndael's shared key schedule and mode loops, passing a fixed 256-bit key
 * size and the word-swap flag, so every 4-byte group is byte-reversed around standard AES.
 */
#include "orlo/RijndaelBE.h"

#include "orlo/SecureWipe.h"

namespace orlo {

RijndaelBE::RijndaelBE(AesBackend backend)
    : hardware(backend == AesBackend::Auto && Rijndael::HardwareAvailable()) {}

RijndaelBE::~RijndaelBE() {
    SecureWipe(roundKeys, sizeof roundKeys);
    SecureWipe(iv, sizeof iv);
}

void RijndaelBE::SetEncryptKey(const uint8_t* key) {
    Rijndael::ExpandKey(key, 256, true, false, roundKeys, &rounds);
}

void RijndaelBE::SetDecryptKey(const uint8_t* key) {
    Rijndael::ExpandKey(key, 256, true, true, roundKeys, &rounds);
}

void RijndaelBE::Encrypt(const void* input, uint32_t length, void* output) {
    Rijndael::Run({roundKeys, rounds, mode, hardware, true}, true, iv, input, length, output);
}

void RijndaelBE::Decrypt(const void* input, uint32_t length, void* output) {
    Rijndael::Run({roundKeys, rounds, mode, hardware, true}, false, iv, input, length, output);
}

uint32_t RijndaelBE::BlockSize() const {
    return Rijndael::BlockSizeOf(mode);
}

} // namespace orlo
