/*
 * Encrypts a chain's data on the way down. Write gathers bytes in the buffer and encrypts and
 * passes on each full 2,048 bytes. Flush encrypts the zero-padded rest and then applies the
 * chain's flush rule.
 */
#include "orlo/CryptWriteStream.h"

#include "orlo/Error.h"
#include "orlo/SecureWipe.h"

#include <cstring>

namespace orlo {

CryptWriteStream::CryptWriteStream(DataWriteStream* next_, bool ownsNext_, Crypter* crypter_,
                                   bool ownsCrypter_)
    : DataWriteStream(next_, ownsNext_), crypter(crypter_), ownsCrypter(ownsCrypter_), filled(0) {}

CryptWriteStream::~CryptWriteStream() {
    // Unflushed bytes are plaintext.
    SecureWipe(buffer, sizeof buffer);
    if (ownsCrypter && crypter != nullptr) {
        delete crypter;
    }
}

void CryptWriteStream::Write(const void* source, uint32_t n) {
    const unsigned char* in = static_cast<const unsigned char*>(source);
    while (n > 0) {
        // Takes only what fits; a full buffer goes out at once, so filled stays below BufferSize
        // between calls.
        uint32_t m = BufferSize - filled < n ? BufferSize - filled : n;
        std::memcpy(buffer + filled, in, m);
        filled += m;
        if (filled == BufferSize) {
            crypter->Encrypt(buffer, BufferSize, buffer);
            next->Write(buffer, BufferSize);
            filled = 0;
        }
        n -= m;
        in += m;
    }
}

void CryptWriteStream::Flush(bool deep) {
    if (filled > 0) {
        uint32_t block = crypter->BlockSize();
        // Rounds up to whole blocks: with a 16-byte block, filled 20 gives 32, so 12 zero bytes
        // are added.
        uint32_t padded = ((filled - 1) / block + 1) * block;
        std::memset(buffer + filled, 0, padded - filled);
        crypter->Encrypt(buffer, padded, buffer);
        next->Write(buffer, padded);
        filled = 0;
    }
    FlushNext(deep);
}

void CryptWriteStream::Seek(int32_t, SeekOrigin) {
    throw StreamError(StreamError::NotSupported);
}

uint32_t CryptWriteStream::Tell() {
    // Counts bytes still in the buffer, which reach next only when Flush pads them.
    return next->Tell() + filled;
}

uint32_t CryptWriteStream::Size() {
    return Tell();
}

bool CryptWriteStream::IsOpen() {
    return next != nullptr && next->IsOpen();
}

} // namespace orlo
