/*
 * Tests cover FileCommands, which is installed on a window and runs its New, Open, Save, Save As,
 * import, export, drop and close-question flows. They also cover the path and filter helpers those
 * flows use. File dialogs, key requests and message boxes are all scripted: each consumes its
 * queued answers in order and records what it was asked, so a test can check both the resulting
 * document and which questions came up. Files are written to the fixture's directory, and each key
 * comes from KeyOf with a name.
 */
#include "app/FileCommands.h"
#include "app/CMyApp.h"
#include "app/CommandIds.h"
#include "app/DocumentIo.h"
#include "app/DocumentPaths.h"
#include "app/FileDialogs.h"
#include "app/RtfCtrl.h"
#include "formats/V1Format.h"
#include "richtext/RtfWriter.h"
#include "tests/app/DocumentFixture.h"
#include "tests/formats/ReferenceCodec.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextList>
#include <QUrl>
#include <filesystem>

namespace apptest {
namespace {

// The box text expected when a plain text file is read as a DX document.
const char* const kWrongKey = "暗号キーが間違っています。";

class FileCommandsTest : public DocumentFixture {
protected:
    // Install puts the file command handlers onto the window, so the tests can send them through
    // OnCommand.
    void SetUp() override {
        DocumentFixture::SetUp();
        commands = std::make_unique<FileCommands>(*window, fileDialogs, keyProvider);
        commands->Install();
    }
    void TearDown() override {
        // The commands object is released before the fixture's own teardown, so it does not
        // outlive the window it was built on.
        commands.reset();
        DocumentFixture::TearDown();
    }
    // A saved DX document at name holding text, the current document afterwards.
    std::string SaveNamed(const std::string& name, const char* text) {
        Editor().setPlainText(QString::fromUtf8(text));
        const std::string path = dir / name;
        fileDialogs.answers.push_back(path);
        keyProvider.answers.push_back(KeyOf(name));
        commands->SaveAs();
        return path;
    }
    void Type(const char* text) {
        // Appends at the end of the text, which also marks the document modified.
        Editor().moveCursor(QTextCursor::End);
        Editor().insertPlainText(QString::fromUtf8(text));
    }
    // Builds an A-format file with the reference codec. The text is encoded as UTF-16LE,
    // compressed with zlib, zero-filled and encrypted under KeyOf("a"), so opening the file needs
    // that key.
    std::string WriteAFile(const std::string& name, const std::u16string& text) {
        const std::string path = dir / name;
        qvxtest::WriteWholeFile(
            path, reference::EncryptA(
                      reference::KeyBytes(KeyOf("a")),
                      reference::ZeroFill(reference::ZlibCompress(reference::Utf16Le(text)))));
        return path;
    }

    std::unique_ptr<FileCommands> commands;
};

// The extension is matched without regard to case, and only on the last path component.
// "/d.atxt/a" therefore counts as Other, a trailing ".bak" hides the known extension, and a file
// named just ".atxt" counts as V1.
TEST(DocumentPathsTest, FormatFromExtension) {
    struct Case {
        const char* path;
        DocumentFormat format;
    };
    const Case cases[] = {
        {"/d/a.atx2", DocumentFormat::DX},    {"/d/A.ATX2", DocumentFormat::DX},
        {"/d/a.atxt", DocumentFormat::V1},    {"/d/OLD.AtXt", DocumentFormat::V1},
        {"/d/a.atxa", DocumentFormat::A},     {"/d/a.ATXA", DocumentFormat::A},
        {"/d/a.txt", DocumentFormat::Other},  {"/d/noextension", DocumentFormat::Other},
        {"/d.atxt/a", DocumentFormat::Other}, {"/d/a.atxt.bak", DocumentFormat::Other},
        {"/d/.atxt", DocumentFormat::V1},     {"a.atx2", DocumentFormat::DX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFromExtension(c.path), c.format) << c.path;
}

TEST(FileDialogsTest, ClassicFiltersBecomeQtFilters) {
    // Each name and pattern pair separated by "|" becomes "name (patterns)". Pairs are joined with
    // ";;", ";" between patterns becomes a space, and "*.*" becomes "*".
    EXPECT_EQ(FileDialogs::ToQtFilters(QString::fromUtf8(
                  "暗号テキストファイル|*.atx2;*.atxt;*.atxa|全てのファイル(*.*)|*.*||")),
              QString::fromUtf8("暗号テキストファイル (*.atx2 *.atxt *.atxa);;"
                                "全てのファイル(*.*) (*)"));
    EXPECT_EQ(FileDialogs::ToQtFilters(QStringLiteral("A|*.atxt||")), "A (*.atxt)");
}

TEST(DocumentPathsTest, ReplaceExtension) {
    // Only the final extension of the file name is replaced. A missing extension is appended, and
    // a dot inside a directory name is ignored.
    EXPECT_EQ(ReplaceExtension("/d/doc.atx2", ".atxt"), "/d/doc.atxt");
    EXPECT_EQ(ReplaceExtension("/d/doc", ".atxt"), "/d/doc.atxt");
    EXPECT_EQ(ReplaceExtension("/d.x/doc", ".atxt"), "/d.x/doc.atxt");
    EXPECT_EQ(ReplaceExtension("/d/a.b.c", ".atxt"), "/d/a.b.atxt");
}

// A document that already has a path saves without any dialog or key request, reusing the key it
// was saved with. A fresh window then reads back the full text.
TEST_F(FileCommandsTest, SaveWithAPathAsksNothing) {
    const std::string path = SaveNamed("doc.atx2", "first");
    Type(" more");
    const size_t dialogsBefore = fileDialogs.shown.size();
    const size_t keysBefore = keyProvider.requests.size();
    window->OnCommand(cmd::Save);
    EXPECT_EQ(fileDialogs.shown.size(), dialogsBefore);
    EXPECT_EQ(keyProvider.requests.size(), keysBefore);
    EXPECT_FALSE(Editor().GetModify());
    OpenWindow();
    keyProvider.answers = {KeyOf("doc.atx2")};
    ReadDxDocument(*window, keyProvider, path);
    EXPECT_EQ(Text(), "first more");
}

// For an untitled document, Save opens the save dialog first. It then asks for the key with
// confirmation required, and the title takes the new file name.
TEST_F(FileCommandsTest, SaveOfAnUntitledDocumentAsksNameThenKeyTwice) {
    Type("text");
    fileDialogs.answers = {dir / "new.atx2"};
    keyProvider.answers = {KeyOf("k")};
    window->OnCommand(cmd::Save);
    ASSERT_EQ(fileDialogs.shown.size(), 1u);
    EXPECT_TRUE(fileDialogs.shown[0].saving);
    ASSERT_EQ(keyProvider.requests.size(), 1u);
    EXPECT_TRUE(keyProvider.requests[0].confirmationRequired);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("new.atx2 - Quillvex DX"));
}

// When the save fails, a warning box is shown and the document keeps its old path and its modified
// flag. The bytes of the file already on disk stay the same.
TEST_F(FileCommandsTest, FailedSaveIsReportedAndChangesNothing) {
    const std::string path = SaveNamed("doc.atx2", "saved");
    const std::string bytes = qvxtest::ReadWholeFile(path);
    Type(" changed");
    // A folder in the way of the new name: the rename fails.
    std::filesystem::create_directory(dir / "taken.atx2");
    qvxtest::WriteWholeFile(dir / "taken.atx2/x", "x");
    fileDialogs.answers = {dir / "taken.atx2"};
    keyProvider.answers = {KeyOf("k")};
    window->OnCommand(cmd::SaveAs);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, QString::fromUtf8("エラー [Quillvex DX]"));
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Warning);
    EXPECT_EQ(window->Document().path, path);
    EXPECT_TRUE(Editor().GetModify());
    EXPECT_EQ(qvxtest::ReadWholeFile(path), bytes);
}

TEST_F(FileCommandsTest, SavePromptTextNamesTheFile) {
    // With an unmodified document, QuerySaveModified returns true without showing any box.
    EXPECT_TRUE(commands->QuerySaveModified()); // unchanged: no prompt
    EXPECT_TRUE(prompts.boxes.empty());

    Type("x");
    prompts.answers = {PromptAnswer::Cancel};
    // Cancel stops the caller. The box names an untitled document by a fixed placeholder, and a
    // named document by its file name.
    EXPECT_FALSE(commands->QuerySaveModified());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(
        prompts.boxes[0].text,
        QString::fromUtf8("ファイル「無題」の内容は変更されています。\n\n変更を保存しますか？"));
    EXPECT_EQ(prompts.boxes[0].caption, QString::fromUtf8("確認 [Quillvex DX]"));
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts.boxes[0].buttons, PromptButtons::YesNoCancel);

    SaveNamed("名前.atx2", "y");
    Type("z");
    prompts.answers = {PromptAnswer::No};
    // No lets the caller go on without saving.
    EXPECT_TRUE(commands->QuerySaveModified());
    EXPECT_EQ(prompts.boxes.back().text,
              QString::fromUtf8(
                  "ファイル「名前.atx2」の内容は変更されています。\n\n変更を保存しますか？"));
}

// Yes on an untitled document leads to Save As. Cancelling that dialog stops New, and the text and
// modified flag stay.
TEST_F(FileCommandsTest, YesWithoutAPathAndSaveAsCancelledStopsNew) {
    Type("keep me");
    prompts.answers = {PromptAnswer::Yes};
    fileDialogs.answers = {std::nullopt};
    window->OnCommand(cmd::New);
    EXPECT_EQ(Text(), "keep me");
    EXPECT_TRUE(Editor().GetModify());
}

// Yes on a named document saves with its remembered key and asks no new key. New then clears the
// window, and reopening the file shows the edits were written.
TEST_F(FileCommandsTest, YesWithAPathSavesWithTheRememberedKeyThenGoesOn) {
    const std::string path = SaveNamed("doc.atx2", "body");
    Type(" edited");
    const size_t keysBefore = keyProvider.requests.size();
    prompts.answers = {PromptAnswer::Yes};
    window->OnCommand(cmd::New);
    EXPECT_EQ(keyProvider.requests.size(), keysBefore);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(window->Document().path.empty());
    keyProvider.answers = {KeyOf("doc.atx2")};
    commands->OpenPath(path);
    EXPECT_EQ(Text(), "body edited");
}

// Cancel keeps the draft, while No discards it and leaves a fresh, unmodified document.
TEST_F(FileCommandsTest, NoDiscardsAndCancelKeeps) {
    Type("draft");
    prompts.answers = {PromptAnswer::Cancel};
    window->OnCommand(cmd::New);
    EXPECT_EQ(Text(), "draft");
    prompts.answers = {PromptAnswer::No};
    window->OnCommand(cmd::New);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(Editor().GetModify());
}

// An upper-case V1 extension still opens as V1 and asks for a V1 key. Afterwards the document has
// no path, so a later Save has to ask for a name.
TEST_F(FileCommandsTest, OpenDispatchesByExtensionWhateverTheCase) {
    const std::string v1 = dir / "OLD.ATXT";
    formats::WriteV1Text(v1, KeyOf("v1"), u"v1 text");
    fileDialogs.answers = {v1};
    keyProvider.answers = {KeyOf("v1")};
    window->OnCommand(cmd::Open);
    ASSERT_EQ(fileDialogs.shown.size(), 1u);
    EXPECT_FALSE(fileDialogs.shown[0].saving);
    EXPECT_EQ(
        fileDialogs.shown[0].filter,
        QString::fromUtf8("暗号テキストファイル|*.atx2;*.atxt;*.atxa|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(keyProvider.requests.back().kind, keys::FormatKind::V1);
    EXPECT_EQ(Text(), "v1 text");
    EXPECT_TRUE(window->Document().path.empty());

    // A plain text file is read as a DX document, and is none.
    const std::string txt = dir / "notes.txt";
    qvxtest::WriteWholeFile(txt, "hello\n");
    keyProvider.answers = {KeyOf("x"), std::nullopt};
    commands->OpenPath(txt);
    EXPECT_EQ(keyProvider.requests.back().kind, keys::FormatKind::DX);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromUtf8(kWrongKey)});
}

// A missing file still goes through the key request first. Then a single box reports the file,
// with its full path.
TEST_F(FileCommandsTest, MissingFileIsReportedOnceAfterTheKeyDialog) {
    const std::string path = dir / "gone.atx2";
    keyProvider.answers = {KeyOf("k")};
    commands->OpenPath(path);
    EXPECT_EQ(keyProvider.requests.size(), 1u);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{
                              QString::fromStdString("ファイルが見つかりません。\n\n" + path)});
}

// A symbolic link and a desktop entry of type Link both lead to the A-format target, which is
// opened with an A key.
TEST_F(FileCommandsTest, LinksToAnAFileImportTheTarget) {
    const std::string target = WriteAFile("real.atxa", u"A text");
    const std::string symlink = dir / "link";
    std::filesystem::create_symlink(target, symlink);
    const std::string desktop = dir / "link.desktop";
    qvxtest::WriteWholeFile(desktop,
                            "[Desktop Entry]\nType=Link\nName=doc\nURL=file://" + target + "\n");
    for (const std::string& link : {symlink, desktop}) {
        SCOPED_TRACE(link);
        window->OnCommand(cmd::New);
        keyProvider.answers = {KeyOf("a")};
        commands->OpenPath(link);
        EXPECT_EQ(keyProvider.requests.back().kind, keys::FormatKind::A);
        EXPECT_EQ(Text(), "A text");
    }
    std::string resolved;
    // ResolveShortcut returns false for a plain file and for a desktop entry that is not of type
    // Link.
    EXPECT_FALSE(ResolveShortcut(target, resolved));
    qvxtest::WriteWholeFile(dir / "app.desktop", "[Desktop Entry]\nType=Application\nExec=x\n");
    EXPECT_FALSE(ResolveShortcut(dir / "app.desktop", resolved));
}

// ImportV1 reads V1 content regardless of the file's extension, and its dialog offers only the V1
// pattern.
TEST_F(FileCommandsTest, ImportV1ReadsV1WhateverTheExtension) {
    const std::string path = dir / "really-v1.atx2";
    formats::WriteV1Text(path, KeyOf("v1"), u"old text");
    fileDialogs.answers = {path};
    keyProvider.answers = {KeyOf("v1")};
    window->OnCommand(cmd::ImportV1);
    EXPECT_EQ(fileDialogs.shown.back().filter,
              QString::fromUtf8("暗号テキストファイル|*.atxt|全てのファイル(*.*)|*.*||"));
    EXPECT_EQ(keyProvider.requests.back().kind, keys::FormatKind::V1);
    EXPECT_EQ(Text(), "old text");

    // Its first Save asks for a name and a key.
    Type("!");
    fileDialogs.answers = {dir / "now-dx.atx2"};
    keyProvider.answers = {KeyOf("dx")};
    window->OnCommand(cmd::Save);
    EXPECT_TRUE(fileDialogs.shown.back().saving);
    EXPECT_EQ(window->Document().path, dir / "now-dx.atx2");
}

// Export proposes the current name with .atxt in place of the old extension, and an empty name
// when the document is untitled. It writes V1 text and leaves the document's path, title and
// modified flag as they were.
TEST_F(FileCommandsTest, ExportV1ProposesTheNameAndLeavesTheDocument) {
    // Untitled: the notice first, then the dialog with no name.
    fileDialogs.answers = {std::nullopt};
    window->OnCommand(cmd::ExportV1);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, QString::fromUtf8("書式情報は保存されません。"));
    EXPECT_EQ(prompts.boxes[0].caption, QString::fromUtf8("確認 [Quillvex DX]"));
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(fileDialogs.shown.back().initialPath, "");
    EXPECT_EQ(fileDialogs.shown.back().defaultExtension, ".atxt");

    const std::string path = SaveNamed("doc.atx2", "exported");
    Type("!");
    const QString title = window->windowTitle();
    fileDialogs.answers = {dir / "doc.atxt"};
    keyProvider.answers = {KeyOf("v1")};
    window->OnCommand(cmd::ExportV1);
    EXPECT_EQ(fileDialogs.shown.back().initialPath, dir / "doc.atxt");
    EXPECT_EQ(formats::ReadV1Text(dir / "doc.atxt", KeyOf("v1")), u"exported!");
    EXPECT_EQ(window->Document().path, path);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_TRUE(Editor().GetModify());
}

TEST_F(FileCommandsTest, ViewOnlyMarksFollowTheDocumentsLeft) {
    const std::string path = SaveNamed("doc.atx2", "text");
    window->OnCommand(cmd::ViewOnly);
    // The view-only marks are kept in the settings, one per document path.
    ASSERT_TRUE(window->Document().viewOnly);
    // Open stores the mark before its dialog, also when the dialog is cancelled.
    fileDialogs.answers = {std::nullopt};
    window->OnCommand(cmd::Open);
    EXPECT_TRUE(window->Settings().LookUpViewOnlyMark(path));

    // The file opens view-only again; switching the mode off and leaving removes the mark.
    window->OnCommand(cmd::New);
    keyProvider.answers = {KeyOf("doc.atx2")};
    commands->OpenPath(path);
    EXPECT_TRUE(window->Document().viewOnly);
    window->OnCommand(cmd::ViewOnly);
    window->OnCommand(cmd::New);
    EXPECT_FALSE(window->Settings().LookUpViewOnlyMark(path));

    // The untitled document's mark lives under the empty path and carries over to the next New.
    window->OnCommand(cmd::ViewOnly);
    window->OnCommand(cmd::New);
    EXPECT_TRUE(window->Document().viewOnly);

    // Save As of a view-only document to a new name leaves it editable.
    fileDialogs.answers = {dir / "fresh.atx2"};
    keyProvider.answers = {KeyOf("k")};
    window->OnCommand(cmd::SaveAs);
    EXPECT_FALSE(window->Document().viewOnly);
}

// Only the first dropped path is opened, so there is a single key request and the third path,
// which does not exist, is never touched. A later drop onto a modified document, answered with
// Cancel, changes nothing.
TEST_F(FileCommandsTest, DroppingSeveralFilesOpensTheFirst) {
    const std::string first = WriteAFile("first.atxa", u"one");
    const std::string second = WriteAFile("second.atxa", u"two");
    keyProvider.answers = {KeyOf("a")};
    commands->DropFiles({first, second, dir / "third.atx2"});
    EXPECT_EQ(keyProvider.requests.size(), 1u);
    EXPECT_EQ(Text(), "one");

    Type("x");
    prompts.answers = {PromptAnswer::Cancel};
    commands->DropFiles({second});
    EXPECT_EQ(Text(), "onex");
}

// Linux paths may be far longer than the old 260-character limit; a drop must open the file it
// names, not a path cut short.
TEST_F(FileCommandsTest, DroppedLongPathOpensThatFile) {
    // Three nested directories of 100 characters each push the full path past 300 characters.
    std::string name;
    for (int i = 0; i < 3; ++i) {
        name += std::string(100, static_cast<char>('a' + i)) + "/";
        std::filesystem::create_directory(dir / name);
    }
    const std::string path = WriteAFile(name + "long.atxa", u"far away");
    ASSERT_GT(path.size(), 300u);
    keyProvider.answers = {KeyOf("a")};
    commands->DropFiles({path});
    EXPECT_EQ(Text(), "far away");
}

TEST_F(FileCommandsTest, FilesDroppedOnTheEditorAreOpened) {
    const std::string first = WriteAFile("first.atxa", u"one");
    const std::string second = WriteAFile("second.atxa", u"two");
    // Sends a drag-enter event followed by a drop carrying file URLs to the editor's viewport. The
    // enter must be accepted, or the drop is not delivered.
    const auto drop = [&](const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Editor().viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Editor().viewport(), &dropped);
    };
    keyProvider.answers = {KeyOf("a")};
    drop({first, second});
    EXPECT_EQ(Text(), "one");
    // The editor that took the first document's place is watched too.
    keyProvider.answers = {KeyOf("a")};
    drop({second});
    EXPECT_EQ(Text(), "two");
    // Each of the two drops opened one file and asked for one key.
    EXPECT_EQ(keyProvider.requests.size(), 2u);
}

TEST_F(FileCommandsTest, CancelInTheCloseQuestionKeepsTheWindowOpen) {
    window->OnCommand(cmd::ViewOnly);
    Type("unsaved");
    // Inserting text from code still works in view-only mode, and the flag is set explicitly so
    // that closing asks the question.
    Editor().SetModify(true);
    prompts.answers = {PromptAnswer::Cancel};
    // Cancel makes close() return false and keeps both the window and its text.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Text(), "unsaved");
    // Nothing of the close sequence ran: the untitled document's mark is not stored.
    EXPECT_FALSE(window->Settings().LookUpViewOnlyMark(""));

    // No lets the window close, and the untitled document's view-only mark is stored under the
    // empty path.
    prompts.answers = {PromptAnswer::No};
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(window->Settings().LookUpViewOnlyMark(""));
}

// Yes saves with the remembered key before closing, and a fresh window reads back the edited text.
TEST_F(FileCommandsTest, YesInTheCloseQuestionSavesThenCloses) {
    const std::string path = SaveNamed("doc.atx2", "before");
    Type(" after");
    prompts.answers = {PromptAnswer::Yes};
    EXPECT_TRUE(window->close());
    OpenWindow();
    keyProvider.answers = {KeyOf("doc.atx2")};
    ReadDxDocument(*window, keyProvider, path);
    EXPECT_EQ(Text(), "before after");
}

// As a user would: write, format, save under a password, close, start again with the path on the
// command line, give the password, and find the same text and formats.
TEST(DocumentLifeTest, SavedDocumentComesBackFromTheCommandLine) {
    qvxtest::TempDir dir;
    ScriptedPrompts prompts;
    ScriptedFileDialogs fileDialogs;
    qvxtest::ScriptedKeyProvider keyProvider;
    std::unique_ptr<FileCommands> commands;
    std::vector<std::string> openedPaths;
    // Called for each started window. It builds and installs a FileCommands, records the path it
    // was given, and opens that path when the path is not empty.
    const auto attach = [&](CMainWnd& window, const std::string& documentPath) {
        commands = std::make_unique<FileCommands>(window, fileDialogs, keyProvider);
        commands->Install();
        openedPaths.push_back(documentPath);
        if (!documentPath.empty())
            commands->OpenPath(documentPath);
    };
    const auto settings = [&] { return dir / "QUILLVEX.sqlite3"; };
    // A key with only its first byte set.
    keys::DocumentKey password;
    password.Data()[0] = 0x5A;

    auto window = CMyApp::StartUp({}, settings, prompts, attach);
    ASSERT_NE(window, nullptr);
    RtfCtrl& editor = window->Editor();
    editor.insertPlainText(QString::fromUtf8("日本語の文章\n箇条書き"));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    window->OnCommand(cmd::Bold);
    window->OnCommand(cmd::AlignCenter);
    // 0x0000FF puts 255 in the low byte, and the check after restart reads it back as (255, 0, 0).
    prompts.colorAnswers = {richtext::ColorRef(0x0000FF)};
    window->OnCommand(cmd::TextColor);
    // The first block is six characters, with the separator at 6, so position 8 lies inside the
    // second paragraph. That is where Bullets applies.
    cursor.setPosition(8);
    editor.setTextCursor(cursor);
    window->OnCommand(cmd::Bullets);

    const std::string path = dir / "文書.atx2";
    fileDialogs.answers = {path};
    keyProvider.answers = {password};
    window->OnCommand(cmd::SaveAs);
    ASSERT_EQ(window->Document().path, path);
    // The RTF written before closing is kept, so the restarted window's RTF can be compared with
    // it byte for byte.
    const QByteArray saved = richtext::RtfWriter::Write(*editor.document());
    ASSERT_TRUE(window->close());
    commands.reset();
    window.reset();

    keyProvider.answers = {password};
    // Only the first command-line path is opened; the second path is never passed on.
    window = CMyApp::StartUp({path, dir / "second.atx2"}, settings, prompts, attach);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(openedPaths.back(), path);
    EXPECT_EQ(keyProvider.requests.back().kind, keys::FormatKind::DX);
    EXPECT_EQ(window->Document().path, path);
    const QTextDocument& doc = *window->Editor().document();
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("日本語の文章\n箇条書き"));
    EXPECT_EQ(richtext::RtfWriter::Write(doc), saved);
    QTextCursor probe(const_cast<QTextDocument*>(&doc));
    // Position 1 lies inside the first three characters, which were made bold and coloured.
    // Position 5 is past that span and stays plain.
    probe.setPosition(1);
    EXPECT_GE(probe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(255, 0, 0));
    probe.setPosition(5);
    EXPECT_LT(probe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(doc.firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_NE(doc.lastBlock().textList(), nullptr);
    // The whole run shows no message box.
    EXPECT_TRUE(prompts.boxes.empty());
    commands.reset();
}

} // namespace
} // namespace apptest
