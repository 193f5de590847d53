/*
 * Builds DX chains around an AES-256 CBC cipher with a zero IV made by DxCipher. WriteDxFile
 * writes straight to a path. SaveDxFile runs that same writer on SaveSafely's temporary path, so
 * both produce identical bytes.
 */
#include "formats/DxFormat.h"

#include "platform/SafeSave.h"

namespace formats {

namespace {

std::unique_ptr<orlo::Rijndael> DxCipher(const keys::DocumentKey& key, bool encrypting) {
    auto cipher = std::make_unique<orlo::Rijndael>();
    cipher->mode = orlo::CipherMode::CBC;
    // Every cipher gets its IV cleared here, whichever direction it is set up for.
    std::fill(std::begin(cipher->iv), std::end(cipher->iv), 0);
    if (encrypting) {
        cipher->SetEncryptKey(key.Data(), 256);
    } else {
        cipher->SetDecryptKey(key.Data(), 256);
    }
    return cipher;
}

} // namespace

DxWriteChain OpenDxWriteChain(const std::string& path, const keys::DocumentKey& key) {
    return BuildWriteChain(path, DxCipher(key, true));
}

DxReadChain OpenDxReadChain(const std::string& path, const keys::DocumentKey& key) {
    return BuildReadChain(path, DxCipher(key, false));
}

void WriteDxFile(const std::string& path, const keys::DocumentKey& key,
                 const std::function<void(orlo::DataWriteStream&)>& produce) {
    DxWriteChain chain = OpenDxWriteChain(path, key);
    produce(chain.Top());
    // The deep flush must follow all of produce's writes and come before the chain is released at
    // the end of this scope.
    chain.Top().Flush(true);
}

void SaveDxFile(const std::string& path, const keys::DocumentKey& key,
                const std::function<void(orlo::DataWriteStream&)>& produce) {
    // key and produce are captured by reference; they outlive the call, since SaveSafely runs the
    // lambda before returning.
    platform::SaveSafely(path,
                         [&](const std::string& tempPath) { WriteDxFile(tempPath, key, produce); });
}

} // namespace formats
