// AES (FIPS-197) with 128-, 192- and 256-bit keys in ECB, CBC and one-bit CFB mode; uses the
// processor's AES instructions when present and 32-bit lookup tables otherwise.
#pragma once

#include "orlo/Crypter.h"

#include <cstdint>

namespace orlo {

// Which implementation a cipher object runs. Both give the same bytes; Portable exists so the
// table form can be tested and measured on processors that have AES instructions.
enum class AesBackend : uint8_t {
    Auto,     // AES instructions when the processor has them, else the tables
    Portable, // always the tables
};

// Usage: set `mode` (default CBC) and `iv` (default all zero) directly, key the object for one
// direction with SetEncryptKey or SetDecryptKey, then call Encrypt or Decrypt as often as needed;
// `iv` carries the chaining value from one call to the next. In ECB and CBC an object keyed by
// SetEncryptKey can only Encrypt and one keyed by SetDecryptKey can only Decrypt; one-bit CFB
// uses SetEncryptKey for both directions.
//
// ECB and CBC process the whole 16-byte blocks of the given length; a trailing partial block is
// neither read nor written, so its output bytes keep whatever they held. A mode value outside
// the enumeration behaves as CBC. Round keys and iv are wiped on destruction.
class Rijndael : public Crypter {
public:
    explicit Rijndael(AesBackend backend = AesBackend::Auto);
    Rijndael(const Rijndael&) = default;
    Rijndael& operator=(const Rijndael&) = default;
    ~Rijndael() override;

    // bits: 128, 192 or 256; any other value is taken as 256.
    void SetEncryptKey(const uint8_t* key, int bits);
    // The schedule of the equivalent inverse cipher.
    void SetDecryptKey(const uint8_t* key, int bits);

    void Encrypt(const void* input, uint32_t length, void* output) override;
    void Decrypt(const void* input, uint32_t length, void* output) override;
    // 16 in ECB and CBC, 1 in one-bit CFB.
    uint32_t BlockSize() const override;

    // Whether the processor has the AES instructions this class can use.
    static bool HardwareAvailable();
    // Whether this object runs on the AES instructions.
    bool UsesHardware() const { return hardware; }

    // 4 words per round key, room for 14 rounds; each word holds one column with row 0 in its
    // low byte, so the schedule sits in memory in the standard byte order.
    alignas(16) uint32_t roundKeys[60] = {};
    alignas(16) uint8_t iv[16] = {};
    int32_t rounds = 0;
    CipherMode mode = CipherMode::CBC;

private:
    friend class RijndaelBE;

    // The key schedule and the mode loops, shared with RijndaelBE, which runs them with every
    // 4-byte group of key, data and chaining value byte-reversed (swapWords).
    static void ExpandKey(const uint8_t* key, int bits, bool swapWords, bool forDecryption,
                          uint32_t* roundKeys, int32_t* rounds);
    struct Engine {
        const uint32_t* roundKeys;
        int32_t rounds;
        CipherMode mode;
        bool hardware;
        bool swapWords;
    };
    static void Run(const Engine& engine, bool encrypting, uint8_t* iv, const void* input,
                    uint32_t length, void* output);
    static uint32_t BlockSizeOf(CipherMode mode);

    bool hardware;
};

} // namespace orlo
