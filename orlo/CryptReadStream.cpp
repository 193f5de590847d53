/*
 * Decrypts a chain's data on the way up. Read refills the buffer from next, decrypts it in place,
 * and hands it out across calls, keeping track of filled and consumed. Tell is derived from next's
 * position.
 */
#include "orlo/CryptReadStream.h"

#include "orlo/Error.h"
#include "orlo/SecureWipe.h"

#include <cstring>

namespace orlo {

CryptReadStream::CryptReadStream(DataReadStream* next_, bool ownsNext_, Crypter* crypter_,
                                 bool ownsCrypter_)
    : DataReadStream(next_, ownsNext_), crypter(crypter_), ownsCrypter(ownsCrypter_), filled(0),
      consumed(0) {}

CryptReadStream::~CryptReadStream() {
    // The buffer holds decrypted text.
    SecureWipe(buffer, sizeof buffer);
    if (ownsCrypter && crypter != nullptr) {
        delete crypter;
    }
}

uint32_t CryptReadStream::Read(void* destination, uint32_t n) {
    if (n == 0) {
        return 0;
    }
    unsigned char* out = static_cast<unsigned char*>(destination);
    uint32_t delivered = 0;
    for (;;) {
        // A refill happens only once every decrypted byte has been handed out, so the crypter sees
        // each piece once and in order.
        if (consumed == filled) {
            filled = next->Read(buffer, BufferSize);
            consumed = 0;
            if (filled == 0) {
                return delivered;
            }
            // Exactly what was read: a damaged file's partial last block stays in the buffer.
            crypter->Decrypt(buffer, filled, buffer);
        }
        // E.g. with 2,048 filled, 2,000 consumed and n = 100, this copies 48 bytes, then refills
        // for the other 52.
        uint32_t m = filled - consumed < n ? filled - consumed : n;
        std::memcpy(out, buffer + consumed, m);
        consumed += m;
        delivered += m;
        if (m == n) {
            return delivered;
        }
        n -= m;
        out += m;
    }
}

uint32_t CryptReadStream::Size() {
    return next->Size();
}

void CryptReadStream::Seek(int32_t, SeekOrigin) {
    throw StreamError(StreamError::NotSupported);
}

uint32_t CryptReadStream::Tell() {
    // next is ahead by the bytes not yet handed out: next at 4,096 with 100 of 2,048 consumed
    // gives 2,148.
    return next->Tell() + consumed - filled;
}

bool CryptReadStream::IsOpen() {
    return next != nullptr && next->IsOpen();
}

} // namespace orlo
