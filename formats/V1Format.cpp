/*
 * Reads and writes V1 files around a RijndaelBE CBC cipher with a zero IV. ReadV1Text drains the
 * decompressed chain into memory and converts the bytes before the first NUL from code page 932.
 * WriteV1File converts the text to code page 932, appends one NUL and passes the whole record to
 * the chain in a single Write. WriteV1Text does the same through SaveSafely's temporary path.
 */
#include "formats/V1Format.h"

#include "orlo/CopyStream.h"
#include "orlo/Error.h"
#include "orlo/MemWriteStream.h"
#include "platform/Cp932.h"
#include "platform/SafeSave.h"

#include <cstdint>
#include <cstring>

namespace formats {

namespace {

std::unique_ptr<orlo::RijndaelBE> V1Cipher(const keys::DocumentKey& key, bool encrypting) {
    auto cipher = std::make_unique<orlo::RijndaelBE>();
    cipher->mode = orlo::CipherMode::CBC;
    std::fill(std::begin(cipher->iv), std::end(cipher->iv), 0);
    if (encrypting) {
        cipher->SetEncryptKey(key.Data());
    } else {
        cipher->SetDecryptKey(key.Data());
    }
    return cipher;
}

} // namespace

V1WriteChain OpenV1WriteChain(const std::string& path, const keys::DocumentKey& key) {
    return BuildWriteChain(path, V1Cipher(key, true));
}

V1ReadChain OpenV1ReadChain(const std::string& path, const keys::DocumentKey& key) {
    return BuildReadChain(path, V1Cipher(key, false));
}

std::u16string ReadV1Text(const std::string& path, const keys::DocumentKey& key) {
    V1ReadChain chain = OpenV1ReadChain(path, key);
    orlo::MemWriteStream memory;
    orlo::CopyStream(chain.Top(), memory);
    if (!memory.IsOpen()) {
        throw orlo::StreamError(orlo::StreamError::InvalidStream);
    }
    // The text ends at the first NUL: the terminator the writer put there, or an earlier one.
    const char* bytes = reinterpret_cast<const char*>(memory.Data());
    // Nothing was appended to the memory stream here, so this is exactly the decompressed size.
    size_t size = memory.Size();
    const void* nul = std::memchr(bytes, 0, size);
    if (nul != nullptr) {
        // For the bytes "ab\0cd", size becomes 2 and only "ab" is converted.
        size = static_cast<const char*>(nul) - bytes;
    }
    return platform::Cp932ToUtf16(std::string_view(bytes, size));
}

void WriteV1File(const std::string& path, const keys::DocumentKey& key, std::u16string_view text) {
    std::string record = platform::Utf16ToCp932(text);
    // The stored NUL is what a reader stops at, so it marks the end of the text.
    record.push_back('\0');
    // Write takes a uint32_t length; a longer record is refused before the file is created or
    // truncated.
    if (record.size() > UINT32_MAX) {
        throw orlo::StreamError(orlo::StreamError::CompressFailed);
    }
    V1WriteChain chain = OpenV1WriteChain(path, key);
    chain.Top().Write(record.data(), static_cast<uint32_t>(record.size()));
    chain.Top().Flush(true);
}

void WriteV1Text(const std::string& path, const keys::DocumentKey& key, std::u16string_view text) {
    platform::SaveSafely(path,
                         [&](const std::string& tempPath) { WriteV1File(tempPath, key, text); });
}

} // namespace formats
