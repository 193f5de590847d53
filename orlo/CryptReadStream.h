// The decrypting layer of a reading chain: reads next in 2,048-byte pieces and decrypts them
// with a Crypter whose chaining state runs on across pieces. Adds and checks nothing.
#pragma once

#include "orlo/Crypter.h"
#include "orlo/DataReadStream.h"

namespace orlo {

class CryptReadStream : public DataReadStream {
public:
    static constexpr uint32_t BufferSize = 2048;

    // The crypter, keyed for decryption, must outlive the stream unless it is owned.
    CryptReadStream(DataReadStream* next, bool ownsNext, Crypter* crypter, bool ownsCrypter);
    ~CryptReadStream() override;

    uint32_t Read(void* destination, uint32_t n) override;
    uint32_t Size() override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    uint32_t Tell() override;
    bool IsOpen() override;

private:
    Crypter* crypter;
    bool ownsCrypter;
    unsigned char buffer[BufferSize];
    uint32_t filled;
    uint32_t consumed;
};

} // namespace orlo
