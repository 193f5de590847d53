/*
 * Tests SplitParameterText and ParseAssociationRequest. SplitParameterText cuts a space-separated
 * text into nine fields; a field may be wrapped in apostrophes or double quotes, and the ninth
 * field takes the rest of the text. An optional check can refuse a candidate field, which makes
 * the split try a later closing mark. ParseAssociationRequest turns that text, as produced by
 * BuildAssociationParameters, into an AssociationRequest or a non-empty problem. Its derived names
 * are checked, and malformed fields are refused one by one.
 */
#include "bindery/ParameterText.h"
#include "bindery/AssociationRequest.h"
#include "settings/AssociationParameters.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

TEST(SplitParameterTextTest, KeepsSpacesInsideDelimitedFields) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<Fields> expected;
    };
    // A closing mark counts only when a space follows it, so in 'it's here' the inner apostrophe
    // is plain text. In "1 2 3 4 5 6 7 '8 9'" the final mark cannot close field eight, so only
    // eight fields exist and the result is nullopt. Marks are stripped from a delimited ninth
    // field.
    const Case cases[] = {
        {"plain fields", "a b c d e f g h i", Fields{"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
        {"apostrophes keep double quotes and spaces",
         "0 v a n d .x '\"/p q/r\" \"%1\"' \"t n\" /p q/r,1",
         Fields{"0", "v", "a", "n", "d", ".x", "\"/p q/r\" \"%1\"", "t n", "/p q/r,1"}},
        {"last field is the rest, spaces and all", "1 2 3 4 5 6 7 8 the rest  of it",
         Fields{"1", "2", "3", "4", "5", "6", "7", "8", "the rest  of it"}},
        {"runs of spaces between fields", "  1  2 3 4 5 6 7 8 9  ",
         Fields{"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"delimited last field loses its marks", "1 2 3 4 5 6 7 8 \"/a b,1\"",
         Fields{"1", "2", "3", "4", "5", "6", "7", "8", "/a b,1"}},
        {"empty delimited field", "1 2 3 4 '' 6 7 8 9",
         Fields{"1", "2", "3", "4", "", "6", "7", "8", "9"}},
        {"a mark inside a word is plain text", "1 a\"b 3 4 5 6 7 8 9",
         Fields{"1", "a\"b", "3", "4", "5", "6", "7", "8", "9"}},
        {"mark not followed by a space does not end the field", "1 2 3 4 5 6 'it's here' 8 9",
         Fields{"1", "2", "3", "4", "5", "6", "it's here", "8", "9"}},
        {"non-ASCII text", "0 v a n 説明です。 .x y \"暗号 テキスト\" z",
         Fields{"0", "v", "a", "n", "説明です。", ".x", "y", "暗号 テキスト", "z"}},
        {"eight fields", "1 2 3 4 5 6 7 8", std::nullopt},
        {"unterminated apostrophe", "1 2 3 4 5 6 '7 8 9", std::nullopt},
        {"delimited field at the very end is not a separate field", "1 2 3 4 5 6 7 '8 9'",
         std::nullopt},
        {"empty", "", std::nullopt},
    };
    // EXPECT_EQ on std::optional also compares the nullopt cases.
    for (const auto& c : cases) {
        EXPECT_EQ(SplitParameterText(c.text), c.expected) << c.name;
    }
}

// Field index 6 is the seventh field. The first candidate end, after "/x/Jones", gives content
// that does not end in the %1 argument and is refused. The search then moves on to the apostrophe
// after "%1\"".
TEST(SplitParameterTextTest, TriesLaterEndsUntilTheCheckAccepts) {
    // The first apostrophe followed by a space lies inside the path; only the last one ends
    // an open command of the right shape.
    std::string text = "0 v a n d .x '\"/x/Jones' stuff/q\" \"%1\"' \"t\" /x/Jones' stuff/q,1";
    auto fields = SplitParameterText(text, [](std::size_t index, std::string_view content) {
        // Accepts every field except index 6, which is accepted only when its last six characters
        // are the quoted "%1" argument with the space before it.
        return index != 6 || content.substr(content.size() - 6) == "\" \"%1\"";
    });
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)[6], "\"/x/Jones' stuff/q\" \"%1\"");
    EXPECT_EQ((*fields)[7], "t");
    EXPECT_EQ((*fields)[8], "/x/Jones' stuff/q,1");
}

// Each of the 600 apostrophes is followed by a space, so every one is a possible field end.
// Because index 8 is always refused, no split succeeds and every combination gets explored.
TEST(SplitParameterTextTest, ManyMarksDoNotMakeTheSearchExplode) {
    // Every field could end at any of the later marks; with the last field always refused the
    // whole search runs, which must stay polynomial.
    std::string text;
    for (int i = 0; i < 600; ++i) {
        text += "' ";
    }
    auto fields =
        SplitParameterText(text, [](std::size_t index, std::string_view) { return index != 8; });
    EXPECT_FALSE(fields);
}

// A build-then-parse round trip in both modes. The derived names follow from the parsed fields:
// the lower-cased application id, the id plus .desktop, vendor-id.xml, and the MIME type with '/'
// turned into '-'.
TEST(ParseAssociationRequestTest, TakesTheProgramTextsFromTheBuiltParameters) {
    const std::string program = "/home/ユーザー/Quillvex DX/bin/quillvex";
    for (bool registering : {true, false}) {
        auto parsed = ParseAssociationRequest(BuildAssociationParameters(registering, program));
        ASSERT_TRUE(parsed.request) << parsed.problem;
        const AssociationRequest& r = *parsed.request;
        EXPECT_EQ(r.registering, registering);
        EXPECT_EQ(r.vendorId, "quillvex.example");
        EXPECT_EQ(r.applicationId, "QuillvexDX");
        EXPECT_EQ(r.displayName, "QuillvexDX");
        EXPECT_EQ(r.description, "テキストを暗号化して保存します。");
        EXPECT_EQ(r.extension, ".atx2");
        EXPECT_EQ(r.programPath, program);
        EXPECT_EQ(r.typeName, "暗号テキストDX ドキュメント");
        EXPECT_EQ(r.iconPath, program);
        EXPECT_EQ(r.MimeType(), "application/x-quillvexdx");
        EXPECT_EQ(r.DesktopFileName(), "QuillvexDX.desktop");
        EXPECT_EQ(r.MimePackageFileName(), "quillvex.example-QuillvexDX.xml");
        EXPECT_EQ(r.TypeIconName(), "application-x-quillvexdx");
    }
}

TEST(ParseAssociationRequestTest, ProgramPathsWithMarksAndSpaces) {
    // These paths contain apostrophes before a space, double quotes, $, backslash, a literal %1
    // and double spaces, and each must come back byte for byte.
    for (std::string program : {"/a b/c", "/it's mine/q", "/x/Jones' stuff/q", "/q\"t/q",
                                "/a\" \"b/q", "/d$x/b\\s/p%1/q", "/sp  ace /q"}) {
        auto parsed = ParseAssociationRequest(BuildAssociationParameters(true, program));
        ASSERT_TRUE(parsed.request) << program << ": " << parsed.problem;
        EXPECT_EQ(parsed.request->programPath, program);
        EXPECT_EQ(parsed.request->iconPath, program);
    }
}

TEST(ParseAssociationRequestTest, RefusesFieldsOfTheWrongShape) {
    // A known-good baseline, so each failure below comes from the single field its case changes.
    const std::string good = "0 v.example App N D .atx2 '\"/p/q\" \"%1\"' \"T\" /p/q,1";
    ASSERT_TRUE(ParseAssociationRequest(good).request);
    struct Case {
        const char* name;
        std::string text;
    };
    // The fields in order are mode, vendor, application id, name, description, extension, quoted
    // open command, type name, and icon path with ",index".
    const Case cases[] = {
        {"mode 2", "2 v.example App N D .atx2 '\"/p/q\" \"%1\"' \"T\" /p/q,1"},
        {"vendor with a slash", "0 v/x App N D .atx2 '\"/p/q\" \"%1\"' \"T\" /p/q,1"},
        {"application id with a leading dot", "0 v .App N D .atx2 '\"/p/q\" \"%1\"' \"T\" /p/q,1"},
        {"extension without its dot", "0 v App N D atx2 '\"/p/q\" \"%1\"' \"T\" /p/q,1"},
        {"extension with a slash", "0 v App N D .a/b '\"/p/q\" \"%1\"' \"T\" /p/q,1"},
        {"extension with two dots", "0 v App N D .a.b '\"/p/q\" \"%1\"' \"T\" /p/q,1"},
        {"open command without the document", "0 v App N D .atx2 '\"/p/q\"' \"T\" /p/q,1"},
        {"open command unquoted", "0 v App N D .atx2 /p/q \"T\" /p/q,1"},
        {"relative program", "0 v App N D .atx2 '\"p/q\" \"%1\"' \"T\" /p/q,1"},
        {"control character in the program", "0 v App N D .atx2 '\"/p\tq\" \"%1\"' \"T\" /p/q,1"},
        {"empty type name", "0 v App N D .atx2 '\"/p/q\" \"%1\"' \"\" /p/q,1"},
        {"bytes that are not UTF-8", "0 v App N \xff .atx2 '\"/p/q\" \"%1\"' \"T\" /p/q,1"},
        {"icon without an index", "0 v App N D .atx2 '\"/p/q\" \"%1\"' \"T\" /p/q"},
        {"icon index not a number", "0 v App N D .atx2 '\"/p/q\" \"%1\"' \"T\" /p/q,x"},
        {"too few fields", "0 v App N D .atx2 '\"/p/q\" \"%1\"' \"T\""},
    };
    for (const auto& c : cases) {
        // A refusal must both leave the request empty and give a reason.
        auto parsed = ParseAssociationRequest(c.text);
        EXPECT_FALSE(parsed.request) << c.name;
        EXPECT_FALSE(parsed.problem.empty()) << c.name;
    }
}

} // namespace
