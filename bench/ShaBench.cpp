// SHA-256 throughput of orlo::SHA256 beside OpenSSL's EVP over the same 1 MiB.
#include "orlo/SHA256.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

namespace {

constexpr size_t MessageSize = 1 << 20;

// Fills 1 MiB from a fixed linear congruential sequence, taking bits 16 to 23 of each state, so
// both hashers see the same bytes on every run.
std::vector<uint8_t> Message() {
    std::vector<uint8_t> m(MessageSize);
    uint32_t x = 7;
    for (auto& b : m) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return m;
}

void BM_Sha256_Orlo(benchmark::State& state) {
    const std::vector<uint8_t> message = Message();
    for (auto _ : state) {
        // A new hasher on each pass, so construction and Finish are timed along with the update.
        orlo::SHA256 sha;
        sha.Update(message.data(), MessageSize);
        benchmark::DoNotOptimize(sha.Finish());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MessageSize);
}

void BM_Sha256_OpenSsl(benchmark::State& state) {
    const std::vector<uint8_t> message = Message();
    // One context, allocated outside the loop and re-initialised on each pass, so only init,
    // update and final are timed.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
        EVP_DigestUpdate(ctx, message.data(), MessageSize);
        EVP_DigestFinal_ex(ctx, digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MessageSize);
}

BENCHMARK(BM_Sha256_Orlo);
BENCHMARK(BM_Sha256_OpenSsl);

} // namespace

BENCHMARK_MAIN();
