/*
 * Tests the text builders for desktop entries and MIME packages against hand-written expected
 * strings. QuoteExecArgument and EscapeKeyFileValue are checked over case tables, and
 * DesktopEntryText and MimePackageText are checked on one sample request whose texts include
 * spaces, non-ASCII characters and XML-special characters.
 */
#include "bindery/DesktopEntryText.h"
#include "bindery/MimePackage.h"

#include <gtest/gtest.h>

namespace {

// Expected values are written out by the desktop-entry rules: the quoting rule first
// (backslash before '"', '`', '$' and '\' inside double quotes, '%' doubled), then the
// key-file string rule (every backslash doubled).
TEST(QuoteExecArgumentTest, QuotesByTheDesktopEntryRules) {
    struct Case {
        const char* argument;
        const char* expected;
    };
    // Worked example: "/a\\b/q" gains one backslash from quoting and then has both doubled by the
    // key-file rule, giving four. Shell characters such as ; & | < > are left alone because the
    // double quotes already protect them.
    const Case cases[] = {
        {"/usr/bin/quillvex", R"("/usr/bin/quillvex")"},
        {"/opt/Quillvex DX/quillvex", R"("/opt/Quillvex DX/quillvex")"},
        {"/home/ユーザー/quillvex", R"("/home/ユーザー/quillvex")"},
        {"/it's/q", R"("/it's/q")"},
        {"/a\"b/q", R"("/a\\"b/q")"},
        {"/a$HOME/q", R"("/a\\$HOME/q")"},
        {"/a`x`/q", R"("/a\\`x\\`/q")"},
        {"/a\\b/q", R"("/a\\\\b/q")"},
        {"/100%/q", R"("/100%%/q")"},
        {"/a;b&c|d<e>f~g*h?i#j(k)l/q", R"("/a;b&c|d<e>f~g*h?i#j(k)l/q")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteExecArgument(c.argument), c.expected) << c.argument;
    }
}

TEST(EscapeKeyFileValueTest, EscapesBackslashesLineBreaksAndALeadingSpace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only a leading space becomes \s and inner spaces stay as they are. Tab and CR become \t and
    // \r, and non-ASCII text passes through unchanged.
    const Case cases[] = {
        {"plain", "plain"},
        {"a\\b", R"(a\\b)"},
        {"two\nlines", R"(two\nlines)"},
        {"tab\there", R"(tab\there)"},
        {"cr\r", R"(cr\r)"},
        {" lead and inner space", R"(\slead and inner space)"},
        {"テキストを暗号化して保存します。", "テキストを暗号化して保存します。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeKeyFileValue(c.text), c.expected) << c.text;
    }
}

// The program path has a space and the type name has <, >, & and apostrophes, so both quoting and
// XML escaping are exercised.
AssociationRequest SampleRequest() {
    AssociationRequest request;
    request.vendorId = "quillvex.example";
    request.applicationId = "QuillvexDX";
    request.displayName = "QuillvexDX";
    request.description = "テキストを暗号化して保存します。";
    request.extension = ".atx2";
    request.programPath = "/opt/Quillvex DX/quillvex";
    request.typeName = "暗号テキストDX <ドキュメント> & 'more'";
    request.iconPath = request.programPath;
    return request;
}

TEST(DesktopEntryTextTest, DescribesTheProgramForItsType) {
    // Icon comes from the second argument, not from request.iconPath. MimeType is application/x-
    // followed by the lower-cased applicationId, with the trailing semicolon that list values
    // need.
    EXPECT_EQ(DesktopEntryText(SampleRequest(), "/opt/Quillvex DX/quillvex.svg"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Version=1.4\n"
              "Name=QuillvexDX\n"
              "Comment=テキストを暗号化して保存します。\n"
              "Exec=\"/opt/Quillvex DX/quillvex\" %f\n"
              "Icon=/opt/Quillvex DX/quillvex.svg\n"
              "MimeType=application/x-quillvexdx;\n"
              "Terminal=false\n"
              "Categories=Utility;TextEditor;\n");
}

TEST(MimePackageTextTest, GlobAndCommentForTheExtension) {
    // The comment holds the escaped type name, and the glob is '*' followed by the extension, dot
    // included.
    EXPECT_EQ(MimePackageText(SampleRequest()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-quillvexdx\">\n"
              "    <comment>暗号テキストDX &lt;ドキュメント&gt; &amp; &apos;more&apos;</comment>\n"
              "    <glob pattern=\"*.atx2\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
}

} // namespace
