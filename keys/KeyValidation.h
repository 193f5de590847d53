// The checks a key page makes before a key is derived: each returns the message to show, or
// nothing when the input is acceptable. The first failing check wins.
#pragma once

#include "keys/FormatKind.h"

#include <optional>
#include <string>

namespace keys {

inline constexpr const char* MessageNoPassword = "パスワードが入力されていません。";
inline constexpr const char* MessagePasswordMismatch = "パスワードが確認用と一致しません。";
inline constexpr const char* MessageNoKeyFile = "ファイルが指定されていません。";
inline constexpr const char* MessageKeyFileIsDirectory = "ディレクトリが指定されています。";
inline constexpr const char* MessageKeyFileMissing = "指定ファイルが存在しません。";
inline constexpr const char* MessageNoUsbDevice = "USB機器が選択されていません。";

// Kind A refuses an empty password; with confirmation required both fields must match exactly
// (so in kinds DX and V1 two empty fields pass and stand for this machine).
std::optional<std::string> ValidatePassword(FormatKind kind, bool confirmationRequired,
                                            const std::u16string& password,
                                            const std::u16string& confirmation);

// The key-file field, trimmed as the key-file digest trims it.
std::optional<std::string> ValidateKeyFile(const std::string& pathField);

// Whether a device row is selected.
std::optional<std::string> ValidateUsbSelection(bool rowSelected);

} // namespace keys
