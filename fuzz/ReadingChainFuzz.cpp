// Fuzz target for the DX reading chain (Crypt -> Zip over the file bytes): every input must
// either read to its end or fail with StreamError 13; anything else is a fault.
//
// Input layout: one control byte, then the body.
//   bit 0 clear: the body is the file as stored (ciphertext under a fixed key);
//   bit 0 set:   the body is the compressed stream, encrypted here first, so mutations reach
//                inflate and the output can be checked against zlib's own inflate;
//   bits 1-3:    the size of each Read at the top of the chain.
#include "orlo/CryptReadStream.h"
#include "orlo/Error.h"
#include "orlo/MemReadStream.h"
#include "orlo/Rijndael.h"
#include "orlo/ZipReadStream.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Inflating stops here; a small input may expand a thousandfold.
constexpr size_t OutputLimit = 8u << 20;

const uint8_t FixedKey[32] = {0x51, 0x44, 0x66, 0x75, 0x7a, 0x7a, 0x20, 0x6b, 0x65, 0x79, 0x00,
                              0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,
                              0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15};

const uint32_t ReadSizes[8] = {1, 7, 16, 100, 2048, 4096, 65536, 100000};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "reading chain fault: %s\n", what);
    std::abort();
}

struct Outcome {
    bool ok = false;
    std::string text;
};

// Reads the file bytes through the chain as a document open does.
Outcome ReadChain(const std::vector<uint8_t>& file, uint32_t readSize) {
    orlo::Rijndael cipher;
    cipher.mode = orlo::CipherMode::CBC;
    cipher.SetDecryptKey(FixedKey, 256);
    Outcome outcome;
    try {
        orlo::ZipReadStream zip(new orlo::CryptReadStream(
            new orlo::MemReadStream(file.data(), static_cast<uint32_t>(file.size())), true, &cipher,
            false));
        std::vector<char> buffer(readSize);
        for (;;) {
            uint32_t n = zip.Read(buffer.data(), readSize);
            if (n > readSize) {
                Fail("Read delivered more than asked");
            }
            if (n == 0) {
                if (zip.Read(buffer.data(), readSize) != 0) {
                    Fail("data after the end");
                }
                outcome.ok = true;
                break;
            }
            outcome.text.append(buffer.data(), n);
            if (outcome.text.size() >= OutputLimit) {
                break;
            }
        }
    } catch (const orlo::StreamError& e) {
        if (e.code != orlo::StreamError::DecompressFailed) {
            std::fprintf(stderr, "StreamError %d: %s\n", e.code, e.message.c_str());
            Fail("an error other than 13");
        }
    }
    return outcome;
}

// zlib's own inflate over the same compressed bytes, as the referee.
Outcome Inflate(const uint8_t* data, size_t size) {
    Outcome outcome;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        Fail("inflateInit");
    }
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    std::vector<char> buffer(65536);
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zs.avail_out = static_cast<uInt>(buffer.size());
        int r = inflate(&zs, Z_NO_FLUSH);
        outcome.text.append(buffer.data(), buffer.size() - zs.avail_out);
        if (r == Z_STREAM_END) {
            outcome.ok = true;
            break;
        }
        if (r != Z_OK || outcome.text.size() >= OutputLimit) {
            break;
        }
    }
    inflateEnd(&zs);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) {
        return 0;
    }
    uint8_t control = size > 0 ? data[0] : 0;
    const uint8_t* body = size > 0 ? data + 1 : data;
    size_t bodySize = size > 0 ? size - 1 : 0;
    uint32_t readSize = ReadSizes[(control >> 1) & 7];
    std::vector<uint8_t> file(body, body + bodySize);

    if ((control & 1) == 0) {
        ReadChain(file, readSize);
        return 0;
    }

    // Whole blocks are encrypted; a partial last block stays as it is, and the chain's
    // decryption leaves it so too, so the chain sees exactly the body.
    orlo::Rijndael cipher;
    cipher.mode = orlo::CipherMode::CBC;
    cipher.SetEncryptKey(FixedKey, 256);
    cipher.Encrypt(file.data(), static_cast<uint32_t>(file.size()), file.data());
    Outcome ours = ReadChain(file, readSize);
    Outcome zlib = Inflate(body, bodySize);
    bool complete = ours.text.size() < OutputLimit && zlib.text.size() < OutputLimit;
    if (complete && ours.ok != zlib.ok) {
        Fail(ours.ok ? "the chain accepted what zlib rejects" : "the chain rejected valid data");
    }
    if (ours.ok && zlib.ok && ours.text != zlib.text) {
        Fail("the chain and zlib inflate differently");
    }
    return 0;
}
