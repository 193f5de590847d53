/*
 * These are reference encoders and decoders that call OpenSSL and zlib directly, so the tests can
 * check the product formats against a second path. DX uses AES-256-CBC with a zero initialisation
 * vector. V1 uses the same cipher but reverses the byte order within each 4-byte word of the key,
 * the input and the output. A uses AES-128 with the key's second half as the initialisation
 * vector. Padding is off throughout, so callers pass data through ZeroFill first.
 */
#include "tests/formats/ReferenceCodec.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>
#include <zlib.h>

namespace reference {

namespace {

// These 16 zero bytes serve as the initialisation vector for the DX and V1 helpers.
const std::string ZeroIv(16, '\0');

} // namespace

std::string Sha256(std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("EVP_Digest failed");
    }
    return std::string(reinterpret_cast<char*>(out), length);
}

std::string AesCbc(bool encrypting, std::string_view key, std::string_view iv,
                   std::string_view data) {
    // A 16-byte key selects AES-128, and any other key length selects AES-256.
    const EVP_CIPHER* type = key.size() == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), type, nullptr, k, v, encrypting ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        throw std::runtime_error("EVP_CipherInit_ex failed");
    }
    // The extra 16 bytes leave room for whatever the final call writes. The string is trimmed
    // afterwards.
    std::string out(data.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1) {
        throw std::runtime_error("AES-CBC failed (length not a multiple of 16?)");
    }
    out.resize(n1 + n2);
    return out;
}

// Only whole 4-byte groups are reversed, so "abcdef" becomes "dcbaef" and a trailing 1–3 bytes
// stay as they are.
std::string SwapWords(std::string_view data) {
    std::string out(data);
    for (size_t i = 0; i + 4 <= out.size(); i += 4) {
        std::swap(out[i], out[i + 3]);
        std::swap(out[i + 1], out[i + 2]);
    }
    return out;
}

std::string ZlibCompress(std::string_view data, int level) {
    // compressBound gives the largest possible output size, and compress2 lowers length to the
    // real size.
    uLongf length = compressBound(data.size());
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data.data()), data.size(), level) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(length);
    return out;
}

std::string ZlibInflate(std::string_view data) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        throw std::runtime_error("inflateInit failed");
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char chunk[16384];
    int r;
    // Each pass drains one 16 KB chunk. The loop stops at the stream's end or on any error,
    // including input that runs out first, which then throws.
    do {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        r = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - zs.avail_out);
    } while (r == Z_OK);
    inflateEnd(&zs);
    if (r != Z_STREAM_END) {
        throw std::runtime_error("the data does not inflate");
    }
    return out;
}

std::string ZeroFill(std::string data) {
    // 17 bytes get 15 zeros to reach 32, 16 bytes get none, and empty input stays empty.
    data.append((16 - data.size() % 16) % 16, '\0');
    return data;
}

std::string KeyBytes(const keys::DocumentKey& key) {
    return std::string(reinterpret_cast<const char*>(key.Data()), keys::DocumentKey::Size);
}

keys::DocumentKey KeyFrom(std::string_view bytes) {
    if (bytes.size() != keys::DocumentKey::Size) {
        throw std::invalid_argument("a key has 32 bytes");
    }
    return keys::DocumentKey(reinterpret_cast<const uint8_t*>(bytes.data()));
}

std::string EncryptDx(std::string_view key32, std::string_view plaintext) {
    return AesCbc(true, key32, ZeroIv, plaintext);
}

std::string EncryptV1(std::string_view key32, std::string_view plaintext) {
    return SwapWords(AesCbc(true, SwapWords(key32), ZeroIv, SwapWords(plaintext)));
}

std::string EncryptA(std::string_view key32, std::string_view plaintext) {
    // The 16-byte key half selects AES-128 in AesCbc, and the other half serves as the
    // initialisation vector.
    return AesCbc(true, key32.substr(0, 16), key32.substr(16, 16), plaintext);
}

std::string DecryptDx(std::string_view key32, std::string_view file) {
    return AesCbc(false, key32, ZeroIv, file);
}

std::string DecryptV1(std::string_view key32, std::string_view file) {
    return SwapWords(AesCbc(false, SwapWords(key32), ZeroIv, SwapWords(file)));
}

// Each code unit is written low byte first. A character outside the BMP becomes two surrogate
// units, or four bytes.
std::string Utf16Le(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

} // namespace reference
