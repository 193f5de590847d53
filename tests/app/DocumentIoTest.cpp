/*
 * Drives the window through saving, opening, importing and exporting encrypted documents. Each
 * test queues answers for the scripted file dialog and key provider and lets the document
 * functions consume them. It then checks the requests they recorded, the message boxes, the
 * window's document state and the bytes on disk. Files are also made and read with an independent
 * reference codec, so the stored format is checked from outside the program's own code.
 * FailedSaveTest makes a save fail and checks that the old file and state survive.
 */
#include "app/DocumentIo.h"
#include "formats/V1Format.h"
#include "orlo/Error.h"
#include "richtext/RtfWriter.h"
#include "tests/app/DocumentFixture.h"
#include "tests/formats/ReferenceCodec.h"

#include <QTextBlock>
#include <QTextList>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace apptest {
namespace {

// One message covers both a wrong key and a file that is not a DX document at all.
const char* const kWrongKey = "暗号キーが間違っています。";

// Japanese text with a bold word, a centred paragraph, a bulleted one and a red word.
const char* const kFormattedRtf =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS PGothic;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}"
    "\\pard\\qc\\f0\\fs20 \\u26085?\\u26412?\\b \\u35486?\\b0\\par"
    "\\pard \\cf1 red\\cf0  text\\par}";

class DocumentIoTest : public DocumentFixture {
protected:
    // Saves the current editor as a DX file at path under key through Save As.
    void SaveAs(const std::string& path, const keys::DocumentKey& key) {
        fileDialogs.answers.push_back(path);
        keyProvider.answers.push_back(key);
        ASSERT_TRUE(SaveDocumentAs(*window, fileDialogs, keyProvider));
    }
    // Its return value is not used; tests judge the outcome by the text, the document state and
    // the boxes.
    void Read(const std::string& path) { ReadDxDocument(*window, keyProvider, path); }
    bool BoldAt(int position) const {
        QTextCursor c(Editor().document());
        // A cursor reports the format of the character before it, so position + 1 reads the
        // character at position.
        c.setPosition(position + 1);
        return c.charFormat().fontWeight() >= QFont::Bold;
    }
};

TEST_F(DocumentIoTest, SaveAsThenReopenKeepsTextAndFormats) {
    LoadRtf(kFormattedRtf);
    // Position 5 lies in "red text", the second paragraph, because "日本語" and its newline take 0 to
    // 3. The bullet lands there.
    Select(5, 5);
    Editor().SwitchNumbering(richtext::PFN_BULLET);
    // Captured after the bullet is set, so the stored document and the reloaded one must both
    // carry the list.
    const QByteArray before = richtext::RtfWriter::Write(*Editor().document());
    const std::string path = dir / "doc.atx2";
    SaveAs(path, KeyOf("pw"));

    ASSERT_EQ(fileDialogs.shown.size(), 1u);
    EXPECT_TRUE(fileDialogs.shown[0].saving);
    EXPECT_EQ(fileDialogs.shown[0].defaultExtension, ".atx2");
    // An untitled document proposes no path.
    EXPECT_EQ(fileDialogs.shown[0].initialPath, "");
    EXPECT_EQ(fileDialogs.shown[0].filter,
              QString::fromUtf8("暗号テキストファイル|*.atx2|全てのファイル(*.*)|*.*||"));
    ASSERT_EQ(keyProvider.requests.size(), 1u);
    EXPECT_EQ(keyProvider.requests[0].kind, keys::FormatKind::DX);
    EXPECT_TRUE(keyProvider.requests[0].confirmationRequired);
    EXPECT_EQ(window->Document().path, path);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("doc.atx2 - Quillvex DX"));
    EXPECT_FALSE(Editor().GetModify());

    // The file is the RTF under AES-256-CBC and zlib, as an independent implementation reads it.
    const std::string stored = reference::ZlibInflate(
        reference::DecryptDx(reference::KeyBytes(KeyOf("pw")), qvxtest::ReadWholeFile(path)));
    EXPECT_EQ(QByteArray::fromStdString(stored), before);

    OpenWindow();
    keyProvider.answers.push_back(KeyOf("pw"));
    Read(path);
    EXPECT_EQ(window->Document().path, path);
    EXPECT_TRUE(window->Document().key == KeyOf("pw"));
    EXPECT_FALSE(Editor().GetModify());
    EXPECT_EQ(Text(), QString::fromUtf8("日本語\nred text"));
    // Index 2 is the third character, the bold word; index 1 before it is plain.
    EXPECT_TRUE(BoldAt(2));
    EXPECT_FALSE(BoldAt(1));
    EXPECT_EQ(Editor().document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter,
              Qt::AlignHCenter);
    EXPECT_NE(Editor().document()->lastBlock().textList(), nullptr);
    // Writing the reloaded document gives the same RTF as before saving, so no formatting was lost
    // on the way.
    EXPECT_EQ(richtext::RtfWriter::Write(*Editor().document()), before);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(DocumentIoTest, FileFromAnotherWriterOpens) {
    const std::string path = dir / "outside.atx2";
    const std::string rtf = "{\\rtf1\\ansi Hello {\\b bold}\\par}";
    qvxtest::WriteWholeFile(
        path, reference::EncryptDx(reference::KeyBytes(KeyOf("k")),
                                   reference::ZeroFill(reference::ZlibCompress(rtf))));
    keyProvider.answers.push_back(KeyOf("k"));
    Read(path);
    EXPECT_EQ(Text(), "Hello bold");
    // In "Hello bold", index 7 is the o of "bold".
    EXPECT_TRUE(BoldAt(7));
}

TEST_F(DocumentIoTest, WrongKeyAsksAgainAndCancelKeepsOldDocument) {
    const std::string path = dir / "doc.atx2";
    LoadRtf("{\\rtf1 saved\\par}");
    SaveAs(path, KeyOf("right"));
    LoadRtf("{\\rtf1 open now\\par}");
    Editor().SetModify(true);

    // The wrong key brings the box and a second request, which is cancelled.
    keyProvider.answers = {KeyOf("wrong"), std::nullopt};
    Read(path);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, QString::fromUtf8(kWrongKey));
    EXPECT_EQ(prompts.boxes[0].caption, QString::fromUtf8("エラー [Quillvex DX]"));
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts.boxes[0].buttons, PromptButtons::Ok);
    EXPECT_TRUE(prompts.boxes[0].hasOwner);
    EXPECT_EQ(keyProvider.requests.size(), 3u); // Save As, the wrong one, the cancelled one
    EXPECT_EQ(Text(), "open now");
    EXPECT_TRUE(Editor().GetModify());
    // The cancelled open keeps even the path of the document saved above.
    EXPECT_EQ(window->Document().path, path);
}

TEST_F(DocumentIoTest, WrongKeyThenRightKeyOpens) {
    const std::string path = dir / "doc.atx2";
    LoadRtf("{\\rtf1 saved\\par}");
    SaveAs(path, KeyOf("right"));
    OpenWindow();
    // One box for the wrong key, then the right key opens without another.
    keyProvider.answers = {KeyOf("wrong"), KeyOf("right")};
    Read(path);
    EXPECT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(Text(), "saved");
}

TEST_F(DocumentIoTest, FilesThatAreNoDxDocumentGiveTheWrongKeyMessage) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty.atx2", ""},
        {"notes.txt", "just some plain text\nover two lines\n"},
        {"noextension", std::string(48, 'x')},
        // Decrypts and inflates, but holds no RTF.
        {"plain.atx2",
         reference::EncryptDx(reference::KeyBytes(KeyOf("k")),
                              reference::ZeroFill(reference::ZlibCompress("no rtf here")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.boxes.clear();
        const std::string path = dir / c.name;
        qvxtest::WriteWholeFile(path, c.bytes);
        // Each case queues a key and then a cancel, so exactly one wrong-key box appears before
        // the retry is cancelled.
        keyProvider.answers = {KeyOf("k"), std::nullopt};
        Read(path);
        EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8(kWrongKey)});
        // No case may adopt the file's path, not even the one that decrypts.
        EXPECT_TRUE(window->Document().path.empty());
    }
}

TEST_F(DocumentIoTest, MissingFileAsksForTheKeyOnceThenFails) {
    const std::string path = dir / "missing.atx2";
    keyProvider.answers = {KeyOf("k")};
    // The key request comes first, so a missing file still costs one request, made without
    // confirmation.
    try {
        Read(path);
        FAIL() << "no error";
    } catch (const orlo::StreamError& e) {
        EXPECT_EQ(e.code, orlo::StreamError::NotFound);
        // The error is thrown with the path for the caller to show, and no box appears here.
        EXPECT_EQ(e.message, "ファイルが見つかりません。\n\n" + path);
    }
    EXPECT_EQ(keyProvider.requests.size(), 1u);
    EXPECT_FALSE(keyProvider.requests[0].confirmationRequired);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(DocumentIoTest, CancelledDialogsWriteNothing) {
    // A cancelled file dialog stops before any key is asked for. A cancelled key leaves the chosen
    // path uncreated.
    fileDialogs.answers = {std::nullopt};
    EXPECT_FALSE(SaveDocumentAs(*window, fileDialogs, keyProvider));
    EXPECT_TRUE(keyProvider.requests.empty());

    fileDialogs.answers = {dir / "a.atx2"};
    keyProvider.answers = {std::nullopt};
    EXPECT_FALSE(SaveDocumentAs(*window, fileDialogs, keyProvider));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.atx2"));
}

TEST_F(DocumentIoTest, SaveAsProposesTheCurrentPath) {
    const std::string path = dir / "first.atx2";
    SaveAs(path, KeyOf("k"));
    fileDialogs.answers = {std::nullopt};
    EXPECT_FALSE(SaveDocumentAs(*window, fileDialogs, keyProvider));
    // The second dialog is offered the path the first Save As chose.
    EXPECT_EQ(fileDialogs.shown.back().initialPath, path);
}

TEST_F(DocumentIoTest, SavingTwiceGivesIdenticalBytesAndKeepsDotFiles) {
    // A name starting with a dot must be saved like any other.
    const std::string path = dir / ".hidden.atx2";
    LoadRtf(kFormattedRtf);
    SaveAs(path, KeyOf("k"));
    const std::string first = qvxtest::ReadWholeFile(path);
    Editor().SetModify(true);
    ASSERT_TRUE(SaveDocument(*window, window->Document()));
    // The same content and key give the same file bytes.
    EXPECT_EQ(qvxtest::ReadWholeFile(path), first);
    EXPECT_FALSE(Editor().GetModify());
    // Only the document is left in the folder: no temporary file beside it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename() != "QUILLVEX.sqlite3")
            ++files;
    }
    EXPECT_EQ(files, 1u);
}

// A save that fails leaves the old file, the document state and the modified flag as they were.
class FailedSaveTest : public DocumentIoTest {
protected:
    void SetUp() override {
        DocumentIoTest::SetUp();
        path = dir / "doc.atx2";
        LoadRtf("{\\rtf1 old\\par}");
        // The old file is saved under its own key. The whole text is then replaced, so the editor
        // is modified and differs from the file.
        SaveAs(path, KeyOf("old"));
        oldBytes = qvxtest::ReadWholeFile(path);
        Editor().selectAll();
        Editor().insertPlainText(QString(20000, QLatin1Char('n')));
        ASSERT_TRUE(Editor().GetModify());
    }
    void ExpectNothingChanged() {
        EXPECT_EQ(qvxtest::ReadWholeFile(path), oldBytes);
        EXPECT_EQ(window->Document().path, path);
        EXPECT_TRUE(window->Document().key == KeyOf("old"));
        EXPECT_TRUE(Editor().GetModify());
    }

    std::string path;
    std::string oldBytes;
};

TEST_F(FailedSaveTest, WriteErrorMidwayLeavesTheOldFile) {
    // The file size limit makes the write fail after a few bytes, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // 64 bytes is the most any file may grow to while this limit holds.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    DocumentState other = window->Document();
    // A different key, so a failed save that adopted it anyway would show in the key check.
    other.key = KeyOf("new");
    bool threw = false;
    try {
        SaveDocument(*window, other);
    } catch (const orlo::Error&) {
        threw = true;
    }
    // The old limit is restored before any check, so later tests write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(threw);
    ExpectNothingChanged();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2); // the document and the settings database
}

TEST_F(FailedSaveTest, FailedRenameLeavesTheTarget) {
    // A folder in the target's place cannot be replaced by a file.
    const std::string blocked = dir / "blocked.atx2";
    // A folder holding a file cannot be replaced by a file, so the save fails when it puts the
    // file in place.
    std::filesystem::create_directory(blocked);
    qvxtest::WriteWholeFile(blocked + "/inside", "x");
    DocumentState other = window->Document();
    other.path = blocked;
    EXPECT_THROW(SaveDocument(*window, other), orlo::Error);
    ExpectNothingChanged();
    // The folder's content must survive the failed save.
    EXPECT_EQ(qvxtest::ReadWholeFile(blocked + "/inside"), "x");
}

TEST_F(DocumentIoTest, ImportV1ShowsTheFixedFaceAndLeavesUntitled) {
    const std::string path = dir / "old.atxt";
    formats::WriteV1Text(path, KeyOf("v1"), u"一行目\r\n二行目");
    // The window first gets a named document, so the import can be seen to leave it untitled.
    SaveAs(dir / "named.atx2", KeyOf("k"));
    keyProvider.answers = {KeyOf("v1")};
    ImportV1Document(*window, keyProvider, path);
    EXPECT_EQ(keyProvider.requests.back().kind, keys::FormatKind::V1);
    EXPECT_FALSE(keyProvider.requests.back().confirmationRequired);
    // The CRLF line break of the old text becomes a paragraph break.
    EXPECT_EQ(Text(), QString::fromUtf8("一行目\n二行目"));
    EXPECT_TRUE(window->Document().path.empty());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題 - Quillvex DX"));
    EXPECT_FALSE(Editor().GetModify());
    EXPECT_EQ(Editor().GetSelectionCharFormat().szFaceName, QString::fromUtf8("ＭＳ ゴシック"));
    // The imported text carries a fixed face and a height of 200.
    EXPECT_EQ(Editor().GetSelectionCharFormat().yHeight, 200);
}

TEST_F(DocumentIoTest, ImportsAskAgainOnAWrongKey) {
    const std::string v1 = dir / "old.atxt";
    formats::WriteV1Text(v1, KeyOf("v1"), u"text");
    // A bad key and then a cancel give one box, and then the import stops.
    keyProvider.answers = {KeyOf("bad"), std::nullopt};
    ImportV1Document(*window, keyProvider, v1);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8(kWrongKey)});

    const std::string a = dir / "old.atxa";
    // The A file is made by the reference codec: UTF-16LE text, compressed, zero-padded and
    // encrypted.
    qvxtest::WriteWholeFile(a, reference::EncryptA(reference::KeyBytes(KeyOf("a")),
                                                   reference::ZeroFill(reference::ZlibCompress(
                                                       reference::Utf16Le(u"A の本文")))));
    prompts.boxes.clear();
    keyProvider.answers = {KeyOf("bad"), KeyOf("a")};
    ImportADocument(*window, keyProvider, a);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8(kWrongKey)});
    // The last request, the one that succeeded, asked for an A key.
    EXPECT_EQ(keyProvider.requests.back().kind, keys::FormatKind::A);
    EXPECT_EQ(Text(), QString::fromUtf8("A の本文"));
    EXPECT_TRUE(window->Document().path.empty());
}

TEST_F(DocumentIoTest, ExportV1WritesPlainTextAndLeavesTheDocument) {
    LoadRtf(kFormattedRtf);
    SaveAs(dir / "doc.atx2", KeyOf("k"));
    Editor().SetModify(true);
    const std::string path = dir / "doc.atxt";
    keyProvider.answers = {KeyOf("v1")};
    ExportV1Document(*window, keyProvider, path);
    EXPECT_EQ(keyProvider.requests.back().kind, keys::FormatKind::V1);
    EXPECT_TRUE(keyProvider.requests.back().confirmationRequired);
    // The export writes the paragraphs as plain text joined by CRLF, without formatting.
    EXPECT_EQ(formats::ReadV1Text(path, KeyOf("v1")), u"日本語\r\nred text");
    // The open document keeps its path and its modified flag, so exporting does not count as
    // saving.
    EXPECT_EQ(window->Document().path, dir / "doc.atx2");
    EXPECT_TRUE(Editor().GetModify());

    // Cancelling the key leaves an existing file untouched.
    const std::string before = qvxtest::ReadWholeFile(path);
    keyProvider.answers = {std::nullopt};
    Editor().setPlainText("changed");
    ExportV1Document(*window, keyProvider, path);
    EXPECT_EQ(qvxtest::ReadWholeFile(path), before);
}

} // namespace
} // namespace apptest
