/*
 * Reads A files: OpenAReadChain keys an AES cipher from the DocumentKey and builds the file,
 * cipher and zlib chain, and ReadAText drains that chain into memory and turns the bytes into
 * UTF-16 code units.
 */
#include "formats/AFormat.h"

#include "orlo/CopyStream.h"
#include "orlo/Error.h"
#include "orlo/MemWriteStream.h"

namespace formats {

AReadChain OpenAReadChain(const std::string& path, const keys::DocumentKey& key) {
    auto cipher = std::make_unique<orlo::Rijndael>();
    cipher->mode = orlo::CipherMode::CBC;
    // Key bytes 16 to 31 become the IV; with 128 bits only bytes 0 to 15 act as the AES key.
    std::copy(key.Data() + 16, key.Data() + 32, cipher->iv);
    cipher->SetDecryptKey(key.Data(), 128);
    return BuildReadChain(path, std::move(cipher));
}

std::u16string ReadAText(const std::string& path, const keys::DocumentKey& key) {
    AReadChain chain = OpenAReadChain(path, key);
    orlo::MemWriteStream memory;
    uint32_t length = orlo::CopyStream(chain.Top(), memory);
    // A NUL code unit after the data, so the text always ends within the buffer.
    const unsigned char terminator[2] = {0, 0};
    memory.Write(terminator, sizeof terminator);
    // A memory stream that failed while being written is reported as the same error as a bad file.
    if (!memory.IsOpen()) {
        throw orlo::StreamError(orlo::StreamError::InvalidStream);
    }
    const unsigned char* bytes = memory.Data();
    std::u16string text;
    // length leaves out the terminator; with length 5 units come from bytes 0 and 2, and byte 4 is
    // skipped.
    for (uint32_t i = 0; i + 1 < length; i += 2) {
        char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

} // namespace formats
