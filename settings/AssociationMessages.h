// The texts the two association commands show, in one place for the window and the tests.
#pragma once

namespace AssociationMessages {

inline constexpr const char* ToolStartFailed = "関連付け補助ツールの起動に失敗しました。";
inline constexpr const char* ResultUnknown = "関連付けの結果が不明です。";
inline constexpr const char* RegistrationFailed = "関連付けが失敗しました。";
inline constexpr const char* RemovalFailed = "関連付けの解除が失敗しました。";
inline constexpr const char* Registered = "関連付けを行いました。";
inline constexpr const char* Removed = "関連付けを解除しました。";

} // namespace AssociationMessages
