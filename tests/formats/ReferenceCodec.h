// Builds and opens document files by an independent path (OpenSSL's AES and SHA-256, zlib's own
// functions), so tests can check our chains against bytes our code did not make.
#pragma once

#include "keys/DocumentKey.h"

#include <string>
#include <string_view>

namespace reference {

std::string Sha256(std::string_view data);

// AES-CBC without padding over whole blocks; key of 16 or 32 bytes.
std::string AesCbc(bool encrypting, std::string_view key, std::string_view iv,
                   std::string_view data);

// Reverses the bytes of every 4-byte group (the byte-order rule of the V1 cipher).
std::string SwapWords(std::string_view data);

// compress2 at the given level.
std::string ZlibCompress(std::string_view data, int level = 6);
// Inflates one zlib stream, ignoring what follows it; throws std::runtime_error when it does not
// inflate to its end.
std::string ZlibInflate(std::string_view data);

// Zero bytes up to the next multiple of 16.
std::string ZeroFill(std::string data);

std::string KeyBytes(const keys::DocumentKey& key);
keys::DocumentKey KeyFrom(std::string_view bytes);

// Whole files of each format around a plaintext (the zlib stream plus fill is given).
std::string EncryptDx(std::string_view key32, std::string_view plaintext);
std::string EncryptV1(std::string_view key32, std::string_view plaintext);
std::string EncryptA(std::string_view key32, std::string_view plaintext);
// And the other way: the decrypted bytes, fill included.
std::string DecryptDx(std::string_view key32, std::string_view file);
std::string DecryptV1(std::string_view key32, std::string_view file);

// UTF-16LE bytes of a text.
std::string Utf16Le(std::u16string_view text);

} // namespace reference
