// A stream chain together with the cipher object its cipher layer uses without owning it. One
// object owns both and releases the chain first, so the cipher cannot die before the chain.
#pragma once

#include "orlo/CryptReadStream.h"
#include "orlo/CryptWriteStream.h"
#include "orlo/FileReadStream.h"
#include "orlo/FileWriteStream.h"
#include "orlo/ZipReadStream.h"
#include "orlo/ZipWriteStream.h"

#include <memory>
#include <new>
#include <string>

namespace formats {

template <typename Stream, typename Cipher> class CipherChain {
public:
    CipherChain(std::unique_ptr<Cipher> cipher_, std::unique_ptr<Stream> top_)
        : cipher(std::move(cipher_)), top(std::move(top_)) {}
    CipherChain(CipherChain&& other) noexcept = default;
    CipherChain& operator=(CipherChain&& other) noexcept {
        top.reset();
        cipher = std::move(other.cipher);
        top = std::move(other.top);
        return *this;
    }
    ~CipherChain() { top.reset(); }

    // The top of the chain: the compression layer.
    Stream& Top() { return *top; }

private:
    std::unique_ptr<Cipher> cipher;
    std::unique_ptr<Stream> top;
};

namespace detail {

// Builds a filter that owns `next` from its construction on, also when the constructor throws;
// only a failed allocation leaves `next` with the caller's pointer.
template <typename Filter, typename Next> std::unique_ptr<Filter> WrapOwning(Next&& next) {
    void* memory = ::operator new(sizeof(Filter));
    auto* raw = next.release();
    try {
        return std::unique_ptr<Filter>(new (memory) Filter(raw));
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
}

} // namespace detail

// File stream, cipher layer over it (owning it, using `cipher`), zlib layer on top.
template <typename Cipher>
CipherChain<orlo::DataWriteStream, Cipher> BuildWriteChain(const std::string& path,
                                                           std::unique_ptr<Cipher> cipher) {
    auto file = std::make_unique<orlo::FileWriteStream>(path);
    auto crypt = std::make_unique<orlo::CryptWriteStream>(file.get(), true, cipher.get(), false);
    file.release();
    std::unique_ptr<orlo::DataWriteStream> top =
        detail::WrapOwning<orlo::ZipWriteStream>(std::move(crypt));
    return CipherChain<orlo::DataWriteStream, Cipher>(std::move(cipher), std::move(top));
}

template <typename Cipher>
CipherChain<orlo::DataReadStream, Cipher> BuildReadChain(const std::string& path,
                                                         std::unique_ptr<Cipher> cipher) {
    auto file = std::make_unique<orlo::FileReadStream>(path);
    auto crypt = std::make_unique<orlo::CryptReadStream>(file.get(), true, cipher.get(), false);
    file.release();
    std::unique_ptr<orlo::DataReadStream> top =
        detail::WrapOwning<orlo::ZipReadStream>(std::move(crypt));
    return CipherChain<orlo::DataReadStream, Cipher>(std::move(cipher), std::move(top));
}

} // namespace formats
