// The encrypting layer of a writing chain: gathers the data in 2,048-byte pieces and
// encrypts them with a Crypter whose chaining state runs on across pieces; Flush zero-fills
// the last piece to the cipher's block size. Adds no header, length or check value.
#pragma once

#include "orlo/Crypter.h"
#include "orlo/DataWriteStream.h"

namespace orlo {

class CryptWriteStream : public DataWriteStream {
public:
    static constexpr uint32_t BufferSize = 2048;

    // The crypter, keyed for encryption, must outlive the stream unless it is owned.
    CryptWriteStream(DataWriteStream* next, bool ownsNext, Crypter* crypter, bool ownsCrypter);
    ~CryptWriteStream() override;

    void Write(const void* source, uint32_t n) override;
    void Flush(bool deep) override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    uint32_t Tell() override;
    uint32_t Size() override;
    bool IsOpen() override;

private:
    Crypter* crypter;
    bool ownsCrypter;
    unsigned char buffer[BufferSize];
    uint32_t filled;
};

} // namespace orlo
