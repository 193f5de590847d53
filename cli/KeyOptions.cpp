/*
 * Builds the DocumentKey from the invocation's key source. Key files and USB identifiers are
 * validated, then digested; passwords, whether from a file, the terminal or a piped line, are
 * decoded from UTF-8, validated for the format and derived into a key, with the byte and text
 * buffers wiped as it goes. Every refusal is thrown as KeyRefused.
 */
#include "cli/KeyOptions.h"

#include "cli/PasswordPrompt.h"
#include "keys/KeyDerivation.h"
#include "keys/KeyValidation.h"
#include "keys/SecretText.h"
#include "orlo/FileReadStream.h"
#include "orlo/SecureWipe.h"
#include "platform/Utf8.h"

namespace cli {

namespace {

const char* const MessageNotUtf8Password = "パスワードが UTF-8 の文字列ではありません。";
const char* const MessageNoTerminal = "パスワードを端末から読めませんでした。";

// The whole file; its bytes are a password, so every buffer that held them is wiped.
std::string ReadPasswordFile(const std::string& path) {
    orlo::FileReadStream file(path);
    std::string bytes;
    // Reserving the file size up front keeps appends from reallocating while the file does not
    // grow, so no unwiped copy is freed.
    bytes.reserve(std::max<uint32_t>(file.Size(), 1) + 1);
    char piece[4096];
    while (uint32_t n = file.Read(piece, sizeof piece)) {
        bytes.append(piece, n);
    }
    orlo::SecureWipe(piece, sizeof piece);
    // Drops one trailing "\n" and one "\r" before it: "pw\r\n" gives "pw", "pw\n\n" gives "pw\n",
    // and an empty file gives the empty password.
    if (bytes.size() >= 1 && bytes.back() == '\n') {
        bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r') {
            bytes.pop_back();
        }
    }
    return bytes;
}

// The password as typed or stored; wipes `bytes`.
std::u16string DecodePassword(std::string& bytes) {
    auto text = platform::Utf8ToUtf16(bytes);
    // Wiped before the check, so the bytes are gone whether or not they decode.
    keys::WipeText(bytes);
    if (!text) {
        throw KeyRefused(MessageNotUtf8Password);
    }
    return std::move(*text);
}

std::u16string PromptPassword(bool confirm) {
    auto first = PromptHidden("パスワード: ");
    if (!first) {
        throw KeyRefused(MessageNoTerminal);
    }
    std::u16string password = DecodePassword(*first);
    if (confirm) {
        auto second = PromptHidden("確認用: ");
        if (!second) {
            keys::WipeText(password);
            throw KeyRefused(MessageNoTerminal);
        }
        std::u16string confirmation = DecodePassword(*second);
        // Compared first so the confirmation can be wiped before the outcome is acted on.
        bool same = confirmation == password;
        keys::WipeText(confirmation);
        if (!same) {
            keys::WipeText(password);
            throw KeyRefused(keys::MessagePasswordMismatch);
        }
    }
    return password;
}

keys::DocumentKey PasswordKey(keys::FormatKind kind, std::u16string& password) {
    if (auto message = keys::ValidatePassword(kind, false, password, u"")) {
        keys::WipeText(password);
        throw KeyRefused(*message);
    }
    keys::DocumentKey key = keys::DerivePasswordKey(kind, password);
    keys::WipeText(password);
    return key;
}

} // namespace

keys::DocumentKey ObtainKey(const Invocation& invocation) {
    switch (invocation.keySource) {
    case KeySource::KeyFile:
        if (auto message = keys::ValidateKeyFile(invocation.keyArgument)) {
            throw KeyRefused(*message);
        }
        return keys::DigestKeyFile(invocation.keyArgument);
    case KeySource::UsbId: {
        auto id = platform::Utf8ToUtf16(invocation.keyArgument);
        if (!id) {
            throw KeyRefused("USB機器の識別子が UTF-8 の文字列ではありません。");
        }
        // Only whether the identifier is empty is judged here.
        if (auto message = keys::ValidateUsbSelection(!id->empty())) {
            throw KeyRefused(*message);
        }
        return keys::DigestUsbDevice(*id);
    }
    case KeySource::PasswordFile: {
        std::string bytes = ReadPasswordFile(invocation.keyArgument);
        std::u16string password = DecodePassword(bytes);
        return PasswordKey(invocation.format, password);
    }
    case KeySource::Prompt:
        break;
    }
    std::u16string password;
    // On a terminal, encrypting asks twice; from a pipe one line is read with no prompt or
    // confirmation.
    if (InputIsTerminal()) {
        password = PromptPassword(invocation.command == Command::Encrypt);
    } else {
        std::string line = ReadInputLine();
        password = DecodePassword(line);
    }
    return PasswordKey(invocation.format, password);
}

} // namespace cli
