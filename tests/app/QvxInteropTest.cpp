/*
 * Checks that documents pass between the editor and the command-line tool in both directions.
 * SetUp writes the password to a file for the tool and derives the matching DX key for the editor.
 * A round trip passes only if both sides reach the same key from that password. One test saves
 * from the editor, decrypts with the tool, and inspects the tool's JSON dump of the RTF. The other
 * encrypts with the tool and opens the result in the editor.
 */
#include "app/DocumentIo.h"
#include "app/RtfCtrl.h"
#include "keys/KeyDerivation.h"
#include "tests/app/DocumentFixture.h"
#include "tests/cli/QvxProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace apptest {
namespace {

// The editor's files and the command-line tool's files are the same files.
class QvxInteropTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        passwordFile = dir / "password.txt";
        qvxtest::WriteWholeFile(passwordFile, "パスワード\n");
        // The same password as the file, without its newline; the key goes to the editor through
        // keyProvider.
        key = keys::DerivePasswordKey(keys::FormatKind::DX, u"パスワード");
    }
    qvxcli::Outcome Qvx(const std::vector<std::string>& args) {
        // The tool runs with the test directory as its working directory.
        return qvxcli::RunQvx(args, dir.Path());
    }

    std::string passwordFile;
    keys::DocumentKey key;
};

TEST_F(QvxInteropTest, SavedDocumentDecryptsToRtfWithItsFormats) {
    LoadRtf("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS PGothic;}}"
            "{\\colortbl ;\\red255\\green0\\blue0;}"
            "\\pard\\qc\\f0\\fs20\\b \\u26085?\\u26412?\\u35486?\\b0\\cf1 \\u12398?\\cf0\\par"
            "\\pard \\u25991?\\u31456?\\par}");
    // The first paragraph's four characters and its break take positions 0 to 4, so position 6
    // lies inside the second paragraph. Only that paragraph gets the bullet.
    Select(6, 6);
    Editor().SwitchNumbering(richtext::PFN_BULLET);
    const std::string path = dir / "doc.atx2";
    // Each scripted answer is used once: the save dialog returns this path, and the key prompt
    // returns the derived key.
    fileDialogs.answers = {path};
    keyProvider.answers = {key};
    ASSERT_TRUE(SaveDocumentAs(*window, fileDialogs, keyProvider));

    const std::string rtf = dir / "out.rtf";
    const qvxcli::Outcome decrypted =
        Qvx({"decrypt", "--format", "dx", "--password-file", passwordFile, path, rtf});
    ASSERT_EQ(decrypted.status, 0) << decrypted.err;
    const qvxcli::Outcome dumped = Qvx({"rtf-dump", rtf});
    ASSERT_EQ(dumped.status, 0) << dumped.err;

    const QJsonArray paragraphs =
        QJsonDocument::fromJson(QByteArray::fromStdString(dumped.out))["paragraphs"].toArray();
    ASSERT_EQ(paragraphs.size(), 2);
    const QJsonObject first = paragraphs[0].toObject();
    EXPECT_EQ(first["alignment"].toInt(), 3);
    const QJsonArray runs = first["runs"].toArray();
    // The bold change and the colour change split the first paragraph into exactly two runs.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0]["text"].toString(), QString::fromUtf8("日本語"));
    EXPECT_TRUE(runs[0]["bold"].toBool());
    EXPECT_EQ(runs[1]["text"].toString(), QString::fromUtf8("の"));
    EXPECT_FALSE(runs[1]["bold"].toBool());
    EXPECT_EQ(runs[1]["color"].toString(), "#ff0000");
    const QJsonObject second = paragraphs[1].toObject();
    EXPECT_EQ(second["numbering"].toInt(), 1);
    EXPECT_EQ(second["runs"][0]["text"].toString(), QString::fromUtf8("文章"));
}

TEST_F(QvxInteropTest, FileEncryptedByTheToolOpens) {
    const std::string rtf = dir / "in.rtf";
    // The space after \ansi ends the control word, so the loaded text is "plain italic".
    qvxtest::WriteWholeFile(rtf, "{\\rtf1\\ansi plain {\\i italic}\\par}");
    const std::string path = dir / "made-by-qvx.atx2";
    const qvxcli::Outcome encrypted =
        Qvx({"encrypt", "--format", "dx", "--password-file", passwordFile, rtf, path});
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    keyProvider.answers = {key};
    // The key prompt is answered with the same derived key the tool reached from the password
    // file.
    ReadDxDocument(*window, keyProvider, path);
    EXPECT_EQ(Text(), "plain italic");
    // Opening sets the document's path to the file read, and no message box appears.
    EXPECT_EQ(window->Document().path, path);
    EXPECT_TRUE(prompts.boxes.empty());
}

} // namespace
} // namespace apptest
