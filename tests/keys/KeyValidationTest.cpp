/*
 * Checks the validators that run before a key is derived. Each returns std::nullopt when the input
 * is acceptable and otherwise the message text to show. The password check depends on the format
 * kind and on whether a confirmation is asked for. The key-file check works on the trimmed path
 * and looks at the file system. The USB check looks only at whether a row is selected.
 */
#include "keys/KeyValidation.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using keys::FormatKind;

struct PasswordCase {
    FormatKind kind;
    bool confirm;
    std::u16string password;
    std::u16string confirmation;
    // Nullopt means the input is accepted.
    std::optional<std::string> message;
};

TEST(ValidatePassword, AppliesTheRulesInOrder) {
    const std::optional<std::string> ok;
    const std::string none = keys::MessageNoPassword;
    const std::string mismatch = keys::MessagePasswordMismatch;
    // Only kind A refuses an empty password, and DX and V1 accept it even with a confirmation. The
    // confirmation is compared only when it is asked for, and exactly, so case and spaces both
    // count.
    const PasswordCase cases[] = {
        {FormatKind::DX, false, u"", u"", ok},
        {FormatKind::V1, false, u"", u"", ok},
        {FormatKind::A, false, u"", u"", none},
        {FormatKind::A, true, u"", u"x", none}, // the first failing check wins
        {FormatKind::A, false, u"pw", u"", ok},
        {FormatKind::DX, true, u"", u"", ok},
        {FormatKind::V1, true, u"", u"", ok},
        {FormatKind::DX, true, u"Secret", u"secret", mismatch},
        {FormatKind::DX, true, u"secret", u"secret ", mismatch},
        {FormatKind::V1, true, u"\u30D1", u"\u30D1", ok},
        {FormatKind::DX, false, u"secret", u"other", ok}, // no confirmation asked
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys::ValidatePassword(c.kind, c.confirm, c.password, c.confirmation), c.message)
            << static_cast<int>(c.kind) << " " << c.confirm;
    }
    // The message texts are pinned literally, so a change to their wording shows up here.
    EXPECT_EQ(none, "パスワードが入力されていません。");
    EXPECT_EQ(mismatch, "パスワードが確認用と一致しません。");
}

TEST(ValidateKeyFile, ChecksTheTrimmedPath) {
    qvxtest::TempDir dir;
    qvxtest::WriteWholeFile(dir / "key.bin", "");
    std::filesystem::create_directory(dir / "folder");
    // Empty or white-space-only fields, a folder, a path that does not exist and a path below a
    // regular file are each refused. The padded path is accepted because it is trimmed first.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", "ファイルが指定されていません。"},
        {" \t\u3000", "ファイルが指定されていません。"},
        {dir / "folder", "ディレクトリが指定されています。"},
        {dir / "missing", "指定ファイルが存在しません。"},
        {dir / "key.bin/below", "指定ファイルが存在しません。"},
        {dir / "key.bin", std::nullopt},
        {"  " + (dir / "key.bin") + " ", std::nullopt},
    };
    for (const auto& [field, message] : cases) {
        EXPECT_EQ(keys::ValidateKeyFile(field), message) << field;
    }
}

TEST(ValidateUsbSelection, NeedsARow) {
    EXPECT_EQ(keys::ValidateUsbSelection(false), std::string("USB機器が選択されていません。"));
    EXPECT_EQ(keys::ValidateUsbSelection(true), std::nullopt);
}

} // namespace
