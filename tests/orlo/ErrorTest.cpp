/*
 * Checks that Error and its stream and file subclasses carry a code, a kind, an optional path and
 * a message. For StreamError and FileError the message is taken from a table indexed by code, and
 * a path, when one is given, is appended after it. The kind shows which class built the error and,
 * for streams, whether a path came with it: 4 with a path, 1 without. A FileError built with a
 * path has kind 2.
 */
#include "orlo/Error.h"

#include <gtest/gtest.h>

using orlo::Error;
using orlo::FileError;
using orlo::StreamError;

TEST(ErrorTest, GeneralErrorTakesTheTextAsItIs) {
    Error e("編集用コントロールが作成できません。");
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.message, "編集用コントロールが作成できません。");
}

TEST(ErrorTest, StreamErrorWithPathAppendsItAfterAnEmptyLine) {
    StreamError e(1, "/home/u/a.atx2");
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.kind, 4);
    EXPECT_EQ(e.path, "/home/u/a.atx2");
    // The table entry for code 1 already ends in a blank line, so the path is simply appended.
    EXPECT_EQ(e.message, "ファイルが見つかりません。\n\n/home/u/a.atx2");
}

TEST(ErrorTest, StreamErrorWithoutPathHasKindOne) {
    StreamError e(13);
    EXPECT_EQ(e.kind, 1);
    EXPECT_TRUE(e.path.empty());
    EXPECT_EQ(e.message, "データの展開に失敗しました。");
}

TEST(ErrorTest, StreamMessageTable) {
    const char* expected[] = {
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
    // The table must be exactly CodeCount long, so a new code without text fails here.
    ASSERT_EQ(std::size(expected), static_cast<size_t>(StreamError::CodeCount));
    for (int code = 0; code < StreamError::CodeCount; ++code) {
        // Each message equals the table text exactly, including the trailing blank line of
        // file-related entries, even though no path follows.
        EXPECT_EQ(StreamError(code).message, expected[code]) << "code " << code;
    }
}

TEST(ErrorTest, FileMessageTable) {
    const char* expected[] = {
        "ディレクトリではありません。\n\n",
        "ディレクトリの作成に失敗しました。\n\n",
        "ディレクトリの削除に失敗しました。\n\n",
        "ファイルの削除に失敗しました。\n\n",
        "テンポラリディレクトリの作成に失敗しました。",
        "親ディレクトリは存在しません。",
        "ファイル名が正しくありません。\n\n",
        "ファイルではありません。\n\n",
    };
    ASSERT_EQ(std::size(expected), static_cast<size_t>(FileError::CodeCount));
    for (int code = 0; code < FileError::CodeCount; ++code) {
        FileError e(code, "/x");
        EXPECT_EQ(e.message, std::string(expected[code]) + "/x") << "code " << code;
        EXPECT_EQ(e.kind, 2);
    }
    // Code 5's entry has no trailing blank line, and without a path nothing is appended.
    FileError noParent(5);
    EXPECT_EQ(noParent.message, "親ディレクトリは存在しません。");
    EXPECT_TRUE(noParent.path.empty());
}

TEST(ErrorTest, CaughtAsTheBaseKeepsTheWholeMessage) {
    try {
        throw StreamError(6, "/tmp/f");
    } catch (const Error& e) {
        EXPECT_EQ(e.code, 6);
        EXPECT_EQ(e.message, "ファイルの書き込みに失敗しました。\n\n/tmp/f");
        return;
    }
    FAIL() << "not caught";
}
