// Small helpers shared by the stream tests: the code of a thrown StreamError, random bytes,
// and OpenSSL's ciphers as the independent referee for the cipher layer.
#pragma once

#include "orlo/Error.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace orlotest {

// The StreamError code a call throws; -1 when it returns normally.
inline int ThrownCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const orlo::StreamError& e) {
        return e.code;
    }
    return -1;
}

inline std::string RandomBytes(size_t length, std::mt19937& rng) {
    std::string s(length, '\0');
    for (auto& c : s) {
        c = static_cast<char>(rng());
    }
    return s;
}

// An OpenSSL cipher over `in` without OpenSSL's own padding (the layer pads with zeros itself).
inline std::string OpenSslCipher(const EVP_CIPHER* type, const uint8_t* key, const uint8_t* iv,
                                 const std::string& in, bool encrypting) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(in.size() + 32, '\0');
    int n1 = 0;
    int n2 = 0;
    bool ok = EVP_CipherInit_ex(ctx, type, nullptr, key, iv, encrypting ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                               reinterpret_cast<const unsigned char*>(in.data()),
                               static_cast<int>(in.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_TRUE(ok) << "OpenSSL refused the input";
    out.resize(ok ? static_cast<size_t>(n1 + n2) : 0);
    return out;
}

} // namespace orlotest
