// AES-256-CBC throughput of Rijndael (table form and AES instructions) beside OpenSSL's EVP.
#include "orlo/Rijndael.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr size_t kBufferSize = 1 << 20;

// A fixed linear congruential sequence with each byte taken from bits 16..23 of the state, so the
// same seed always gives the same bytes: seed 1 for keys, 2 for data.
std::vector<uint8_t> Filled(size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    uint32_t x = seed;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<uint8_t>(x >> 16);
    }
    return b;
}

void OrloCbc(benchmark::State& state, bool encrypt, orlo::AesBackend backend) {
    orlo::Rijndael c(backend);
    // When Auto finds no AES instructions the row is skipped, so an AesNi figure never comes from
    // the table form.
    if (backend == orlo::AesBackend::Auto && !c.UsesHardware()) {
        state.SkipWithError("the processor has no AES instructions");
        return;
    }
    const std::vector<uint8_t> key = Filled(32, 1);
    c.mode = orlo::CipherMode::CBC;
    if (encrypt) {
        c.SetEncryptKey(key.data(), 256);
    } else {
        c.SetDecryptKey(key.data(), 256);
    }
    std::vector<uint8_t> buffer = Filled(kBufferSize, 2);
    // The 1 MiB buffer is transformed in place each round, so every round works on the previous
    // round's output; ClobberMemory keeps those writes from being dropped.
    for (auto _ : state) {
        if (encrypt) {
            c.Encrypt(buffer.data(), kBufferSize, buffer.data());
        } else {
            c.Decrypt(buffer.data(), kBufferSize, buffer.data());
        }
        benchmark::ClobberMemory();
    }
    // Bytes per round times rounds lets the library report throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}

void OpenSslCbc(benchmark::State& state, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    const std::vector<uint8_t> key = Filled(32, 1);
    const std::vector<uint8_t> iv(16, 0);
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1) {
        state.SkipWithError("EVP_CipherInit_ex failed");
        return;
    }
    // With padding off, each update handles the whole 1 MiB, a multiple of the 16-byte block, and
    // holds no block back when decrypting; the context carries the CBC chain from round to round.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    std::vector<uint8_t> buffer = Filled(kBufferSize, 2);
    for (auto _ : state) {
        int n = 0;
        EVP_CipherUpdate(ctx.get(), buffer.data(), &n, buffer.data(),
                         static_cast<int>(kBufferSize));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}

BENCHMARK_CAPTURE(OrloCbc, Aes256CbcEncrypt_Portable, true, orlo::AesBackend::Portable);
BENCHMARK_CAPTURE(OrloCbc, Aes256CbcEncrypt_AesNi, true, orlo::AesBackend::Auto);
BENCHMARK_CAPTURE(OpenSslCbc, Aes256CbcEncrypt_OpenSsl, true);
BENCHMARK_CAPTURE(OrloCbc, Aes256CbcDecrypt_Portable, false, orlo::AesBackend::Portable);
BENCHMARK_CAPTURE(OrloCbc, Aes256CbcDecrypt_AesNi, false, orlo::AesBackend::Auto);
BENCHMARK_CAPTURE(OpenSslCbc, Aes256CbcDecrypt_OpenSsl, false);

} // namespace

BENCHMARK_MAIN();
