// The 32-byte key a document is enciphered under: always one SHA-256 digest. Its bytes are
// wiped whenever a copy is released.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace keys {

class DocumentKey {
public:
    static constexpr size_t Size = 32;

    DocumentKey() { bytes.fill(0); }
    explicit DocumentKey(const uint8_t* source) { std::memcpy(bytes.data(), source, Size); }
    // Copies are made on purpose: the dialog's buffer, the document state, a cipher set-up.
    DocumentKey(const DocumentKey&) = default;
    DocumentKey& operator=(const DocumentKey&) = default;
    ~DocumentKey();

    const uint8_t* Data() const { return bytes.data(); }
    uint8_t* Data() { return bytes.data(); }

    bool operator==(const DocumentKey& other) const;

private:
    std::array<uint8_t, Size> bytes;
};

} // namespace keys
