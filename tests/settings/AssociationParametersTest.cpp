/*
 * Checks the single text handed to the association tool: nine space-separated fields, the first 0
 * when registering and 1 when removing, the launch command quoted as one field so spaces and
 * non-ASCII letters in the program path survive, and a last field of the path followed by ",1".
 * Without a path argument the running executable is used.
 */
#include "settings/AssociationParameters.h"
#include "settings/ExecutablePath.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildAssociationParametersTest, NineFieldsForAPathWithSpacesAndNonAsciiLetters) {
    const std::string program = "/home/ユーザー/Quillvex DX/quillvex";
    EXPECT_EQ(BuildAssociationParameters(true, program),
              "0 quillvex.example QuillvexDX QuillvexDX テキストを暗号化して保存します。 .atx2 "
              "'\"/home/ユーザー/Quillvex DX/quillvex\" \"%1\"' \"暗号テキストDX ドキュメント\" "
              "/home/ユーザー/Quillvex DX/quillvex,1");
    EXPECT_EQ(BuildAssociationParameters(false, program),
              "1 quillvex.example QuillvexDX QuillvexDX テキストを暗号化して保存します。 .atx2 "
              "'\"/home/ユーザー/Quillvex DX/quillvex\" \"%1\"' \"暗号テキストDX ドキュメント\" "
              "/home/ユーザー/Quillvex DX/quillvex,1");
}

TEST(BuildAssociationParametersTest, RunningExecutableByDefault) {
    const std::string program = ExecutablePath();
    for (bool registering : {true, false}) {
        EXPECT_EQ(BuildAssociationParameters(registering),
                  BuildAssociationParameters(registering, program));
    }
    std::string text = BuildAssociationParameters(true);
    // The last size+2 characters must be the path plus ",1", so nothing, not even a space, follows
    // it.
    EXPECT_EQ(text.substr(text.size() - program.size() - 2), program + ",1");
    EXPECT_NE(text.back(), ' ');
}

} // namespace
