/*
 * Tests KeyFile, which keeps the whole text of a key file and edits it line by line, so comments,
 * blank lines, spaces around "=" and CRLF endings on untouched lines come back byte for byte.
 * Value looks a key up inside one named group; SetValue rewrites an existing line, adds a line
 * after the group's last key, or adds a group at the end; RemoveKey deletes one line.
 * SplitKeyFileList and JoinKeyFileList convert the semicolon-ended id lists used as values.
 */
#include "settings/KeyFile.h"

#include <gtest/gtest.h>

namespace {

// Mixes spaces around "=", a CRLF line, a commented-out key and the same key in two groups.
const char* const Sample = "# user's choices\n"
                           "[Default Applications]\n"
                           "text/plain = gedit.desktop;\n"
                           "image/png=eog.desktop;\r\n"
                           "#image/gif=old.desktop;\n"
                           "\n"
                           "[Added Associations]\n"
                           "text/plain=kate.desktop;\n";

TEST(KeyFileTest, ReadsValuesOfTheRightGroup) {
    KeyFile file(Sample);
    EXPECT_EQ(file.Value("Default Applications", "text/plain"), "gedit.desktop;");
    EXPECT_EQ(file.Value("Default Applications", "image/png"), "eog.desktop;");
    EXPECT_EQ(file.Value("Added Associations", "text/plain"), "kate.desktop;");
    // A line starting with "#" is a comment, not a key.
    EXPECT_EQ(file.Value("Default Applications", "image/gif"), std::nullopt);
    EXPECT_EQ(file.Value("Removed Associations", "text/plain"), std::nullopt);
    EXPECT_EQ(file.Text(), Sample);
}

TEST(KeyFileTest, EditsTouchOnlyTheirLines) {
    struct Case {
        const char* name;
        void (*edit)(KeyFile&);
        const char* expected;
    };
    const Case cases[] = {
        {"replace a value",
         [](KeyFile& f) { f.SetValue("Default Applications", "text/plain", "mine.desktop;"); },
         "# user's choices\n[Default Applications]\ntext/plain=mine.desktop;\n"
         "image/png=eog.desktop;\r\n#image/gif=old.desktop;\n\n"
         "[Added Associations]\ntext/plain=kate.desktop;\n"},
        {"new key after the group's last line, before the blank line",
         [](KeyFile& f) { f.SetValue("Default Applications", "a/b", "x.desktop;"); },
         "# user's choices\n[Default Applications]\ntext/plain = gedit.desktop;\n"
         "image/png=eog.desktop;\r\n#image/gif=old.desktop;\na/b=x.desktop;\n\n"
         "[Added Associations]\ntext/plain=kate.desktop;\n"},
        {"new group at the end",
         [](KeyFile& f) { f.SetValue("Removed Associations", "a/b", "y.desktop;"); },
         "# user's choices\n[Default Applications]\ntext/plain = gedit.desktop;\n"
         "image/png=eog.desktop;\r\n#image/gif=old.desktop;\n\n"
         "[Added Associations]\ntext/plain=kate.desktop;\n\n"
         "[Removed Associations]\na/b=y.desktop;\n"},
        {"remove a key",
         [](KeyFile& f) { EXPECT_TRUE(f.RemoveKey("Added Associations", "text/plain")); },
         "# user's choices\n[Default Applications]\ntext/plain = gedit.desktop;\n"
         "image/png=eog.desktop;\r\n#image/gif=old.desktop;\n\n[Added Associations]\n"},
        {"removing a missing key changes nothing",
         [](KeyFile& f) { EXPECT_FALSE(f.RemoveKey("Added Associations", "image/png")); }, Sample},
    };
    // Each case edits a fresh parse of Sample, so one case's edit cannot leak into the next.
    for (const auto& c : cases) {
        KeyFile file(Sample);
        c.edit(file);
        EXPECT_EQ(file.Text(), c.expected) << c.name;
    }
}

TEST(KeyFileTest, EmptyFileAndFileWithoutFinalNewline) {
    // An empty text gains the group header and the key, with no blank line before them.
    KeyFile empty("");
    empty.SetValue("Default Applications", "a/b", "x.desktop;");
    EXPECT_EQ(empty.Text(), "[Default Applications]\na/b=x.desktop;\n");

    // A last line without a newline gets one before the new key is appended.
    KeyFile unterminated("[Default Applications]\na/b=old.desktop;");
    unterminated.SetValue("Default Applications", "c/d", "y.desktop;");
    EXPECT_EQ(unterminated.Text(), "[Default Applications]\na/b=old.desktop;\nc/d=y.desktop;\n");
}

TEST(KeyFileListTest, SplitsAndJoinsDesktopIdLists) {
    EXPECT_EQ(SplitKeyFileList("a.desktop;b.desktop;"),
              (std::vector<std::string>{"a.desktop", "b.desktop"}));
    // Doubled semicolons give no empty item; joining ends every id with ";" and an empty list
    // gives "".
    EXPECT_EQ(SplitKeyFileList("a.desktop;;b.desktop"),
              (std::vector<std::string>{"a.desktop", "b.desktop"}));
    EXPECT_TRUE(SplitKeyFileList("").empty());
    EXPECT_EQ(JoinKeyFileList({"a.desktop", "b.desktop"}), "a.desktop;b.desktop;");
    EXPECT_EQ(JoinKeyFileList({}), "");
}

} // namespace
