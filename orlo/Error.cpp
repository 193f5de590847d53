/*
 * Fills in the error objects. Two tables of user-facing message text, one per family, are indexed
 * by code, and the constructors join the table text with an optional path into the message. A code
 * outside a table gives empty table text, so the message is then just the path, or empty.
 */
#include "orlo/Error.h"

#include <utility>

namespace orlo {

namespace {

// One entry per StreamError code, in the order of the code constants, with CodeCount as the array
// size.
constexpr const char* streamTexts[StreamError::CodeCount] = {
    "ファイルのオープンに失敗しました。\n\n",
    "ファイルが見つかりません。\n\n",
    "ファイルの読み込みに失敗しました。\n\n",
    "ファイル操作に失敗しました。\n\n",
    "入力に必要なデータが足りません。",
    "ストリームのシークに失敗しました。",
    "ファイルの書き込みに失敗しました。\n\n",
    "出力に必要なデータ領域がありません。",
    "この機能はサポートされていません。",
    "データの入出力に何らかのエラーが発生しました。",
    "無効なストリームを使用しました。。",
    "圧縮ライブラリの初期化に失敗しました。",
    "データの圧縮に失敗しました。",
    "データの展開に失敗しました。",
    "文字列の数値変換が行えませんでした。",
    "値がオーバーフローしました。",
    "エラーが発生しました。",
};

// The same rule holds for the FileError codes and their constants.
constexpr const char* fileTexts[FileError::CodeCount] = {
    "ディレクトリではありません。\n\n",
    "ディレクトリの作成に失敗しました。\n\n",
    "ディレクトリの削除に失敗しました。\n\n",
    "ファイルの削除に失敗しました。\n\n",
    "テンポラリディレクトリの作成に失敗しました。",
    "親ディレクトリは存在しません。",
    "ファイル名が正しくありません。\n\n",
    "ファイルではありません。\n\n",
};

} // namespace

Error::Error(std::string text) : code(2), kind(KindGeneral), message(std::move(text)) {}

Error::Error(int32_t code_, int32_t kind_, std::string message_)
    : code(code_), kind(kind_), message(std::move(message_)) {}

Error::~Error() = default;

const char* StreamError::TableText(int32_t code) {
    return code >= 0 && code < CodeCount ? streamTexts[code] : "";
}

StreamError::StreamError(int32_t code_) : Error(code_, KindStream, TableText(code_)) {}

StreamError::StreamError(int32_t code_, std::string path_)
    : Error(code_, KindStreamWithPath, TableText(code_) + path_), path(std::move(path_)) {}

const char* FileError::TableText(int32_t code) {
    return code >= 0 && code < CodeCount ? fileTexts[code] : "";
}

FileError::FileError(int32_t code_) : Error(code_, KindFile, TableText(code_)) {}

FileError::FileError(int32_t code_, std::string path_)
    : Error(code_, KindFile, TableText(code_) + path_), path(std::move(path_)) {}

} // namespace orlo
