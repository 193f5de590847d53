// The dialog, find and association commands driven through the real window: each reaches its
// dialog or tool, and what the user chose there lands in the editor or in a message box.
#include "app/CommandIds.h"
#include "app/dialogs/DateTimeDialog.h"
#include "app/dialogs/FindReplaceDialog.h"
#include "settings/AssociationMessages.h"
#include "tests/app/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <sys/stat.h>

using namespace richtext;

namespace apptest {
namespace {

// The captions the message boxes must carry: the first on information boxes, the second on
// warnings.
const QString kConfirm = QString::fromUtf8("確認 [Quillvex DX]");
const QString kError = QString::fromUtf8("エラー [Quillvex DX]");

// Returns the first child of type T whose text matches exactly, accelerator marks included. When
// none matches, it records a non-fatal failure naming the text and returns null.
template <typename T> T* ChildWithText(QWidget& parent, const QString& text) {
    for (T* child : parent.findChildren<T*>())
        if (child->text() == text)
            return child;
    ADD_FAILURE() << "no control " << text.toStdString();
    return nullptr;
}

class CommandWiringTest : public WindowFixture {
protected:
    // The next own dialog is answered by act and then ends with result.
    void AnswerDialog(std::function<void(QDialog&)> act, int result = QDialog::Accepted) {
        // act is copied into the hook because the caller's lambda is usually a temporary, gone
        // before the window runs its dialog. Each dialog's title is recorded before act runs.
        prompts.inspectDialog = [this, act](QDialog& d) {
            shownTitles << d.windowTitle();
            act(d);
        };
        prompts.dialogResult = result;
    }

    // Read from the editor's find state, which the tests expect to be null once the dialog has
    // closed.
    FindReplaceDialog* OpenDialog() const { return Editor().Find().State().findDialog; }

    QStringList shownTitles;
};

TEST_F(CommandWiringTest, EffectsDialogWritesWhatWasCheckedToTheSelection) {
    Editor().setPlainText("abc def");
    // Only "abc" (0 to 3) is selected, so "def" (4 to 7) later shows the effect did not spread
    // past the selection.
    Select(0, 3);
    AnswerDialog([](QDialog& d) {
        d.findChild<QCheckBox*>("1003")->setChecked(true); // bold
        d.accept();
    });
    window->OnCommand(cmd::EffectsDialog);
    EXPECT_EQ(shownTitles, QStringList{QString::fromUtf8("文字飾り")});
    const CharFormat bold = Editor().GetSelectionCharFormat();
    // The mask bit and the effect bit must both be set for the selection to read as bold.
    EXPECT_TRUE(bold.dwMask & CFM_BOLD);
    EXPECT_TRUE(bold.dwEffects & CFE_BOLD);
    Select(4, 7);
    EXPECT_FALSE(Editor().GetSelectionCharFormat().dwEffects & CFE_BOLD);
}

TEST_F(CommandWiringTest, ParagraphDialogWritesTheAlignment) {
    Editor().setPlainText("one\ntwo");
    // The cursor sits in "one". Position 4, just after "one" and its newline, starts "two", which
    // must keep the default left alignment.
    Select(0, 0);
    AnswerDialog([](QDialog& d) {
        d.findChild<QComboBox*>("1017")->setCurrentText(QString::fromUtf8("中央揃え"));
        d.accept();
    });
    window->OnCommand(cmd::ParagraphDialog);
    EXPECT_EQ(shownTitles, QStringList{QString::fromUtf8("段落設定")});
    EXPECT_EQ(Editor().GetParaFormat().wAlignment, PFA_CENTER);
    Select(4, 4);
    EXPECT_EQ(Editor().GetParaFormat().wAlignment, PFA_LEFT);
}

TEST_F(CommandWiringTest, ListDialogFromTheContextMenuSetsBullets) {
    Editor().setPlainText("item");
    Select(0, 2);
    AnswerDialog([](QDialog& d) {
        ChildWithText<QRadioButton>(d, QString::fromUtf8("箇条書き"))->setChecked(true);
        d.accept();
    });
    Idle();
    std::unique_ptr<QMenu> menu = Editor().CreateContextMenu();
    // Index 7 is the eighth action of the context menu. Inserting or removing an entry above it
    // sends this trigger to another command.
    menu->actions()[7]->trigger(); // "箇条書きと段落番号(&N)..."
    EXPECT_EQ(shownTitles, QStringList{QString::fromUtf8("箇条書き")});
    EXPECT_EQ(Editor().GetParaFormat().wNumbering, PFN_BULLET);
}

// A cancelled dialog changes nothing, even after its controls were changed.
TEST_F(CommandWiringTest, CancelledFormattingDialogsChangeNothing) {
    struct Case {
        int command;
        std::function<void(QDialog&)> act;
    };
    const Case cases[] = {
        {cmd::EffectsDialog, [](QDialog& d) { d.findChild<QCheckBox*>("1003")->setChecked(true); }},
        {cmd::ParagraphDialog,
         [](QDialog& d) { d.findChild<QComboBox*>("1017")->setCurrentIndex(2); }},
        {cmd::ListDialog,
         [](QDialog& d) {
             ChildWithText<QRadioButton>(d, QString::fromUtf8("箇条書き"))->setChecked(true);
         }},
    };
    // Each case resets the text to "plain" and selects all five letters, so nothing from an
    // earlier case carries over.
    for (const Case& c : cases) {
        Editor().setPlainText("plain");
        Select(0, 5);
        AnswerDialog(c.act, QDialog::Rejected);
        const int runs = prompts.dialogsRun;
        window->OnCommand(c.command);
        // The count rising by exactly one proves the dialog really opened, so the checks below
        // test a cancellation, not a command that did nothing.
        EXPECT_EQ(prompts.dialogsRun, runs + 1) << c.command;
        EXPECT_FALSE(Editor().GetSelectionCharFormat().dwEffects & CFE_BOLD) << c.command;
        EXPECT_EQ(Editor().GetParaFormat().wAlignment, PFA_LEFT) << c.command;
        EXPECT_EQ(Editor().GetParaFormat().wNumbering, 0) << c.command;
        EXPECT_FALSE(Editor().GetModify()) << c.command;
    }
}

TEST_F(CommandWiringTest, DateAndTimeInsertsTheChosenEntryForGood) {
    Editor().setPlainText("[]");
    Select(1, 1);
    QString chosen;
    // Result() is read inside the hook, the only place the test can reach the dialog.
    AnswerDialog([&chosen](QDialog& d) {
        d.accept();
        chosen = static_cast<DateTimeDialog&>(d).Result();
    });
    window->OnCommand(cmd::DateTime);
    ASSERT_FALSE(chosen.isEmpty());
    // The entry lands at the caret between the brackets, position 1.
    EXPECT_EQ(Editor().toPlainText(), "[" + chosen + "]");
    // No undo step is left, so the insertion cannot be taken back.
    EXPECT_FALSE(Editor().CanUndo());

    // A rejected second run must leave the text as the first run made it.
    AnswerDialog([](QDialog&) {}, QDialog::Rejected);
    window->OnCommand(cmd::DateTime);
    EXPECT_EQ(Editor().toPlainText(), "[" + chosen + "]");
}

TEST_F(CommandWiringTest, ViewOnlyKeepsTheFormattingDialogsShut) {
    Editor().setPlainText("text");
    Select(0, 4);
    window->OnCommand(cmd::ViewOnly);
    Idle();
    // These commands can all change the document, so view-only mode must disable them and also
    // ignore them when they are called directly.
    for (int id : {cmd::FontDialog, cmd::EffectsDialog, cmd::ParagraphDialog, cmd::ListDialog,
                   cmd::Replace}) {
        EXPECT_FALSE(Enabled(id)) << id;
        window->OnCommand(id); // as a stale key press would ask
    }
    EXPECT_EQ(prompts.dialogsRun, 0);
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_TRUE(Enabled(cmd::Find));
    EXPECT_TRUE(Enabled(cmd::FindNext));
}

TEST_F(CommandWiringTest, FindDialogReportsATextThatIsNotThere) {
    Editor().setPlainText("xyz xyz");
    // The caret at 2, inside the first "xyz", must not move when the text is missing.
    Select(2, 2);
    window->OnCommand(cmd::Find);
    FindReplaceDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Kind(), FindReplaceDialog::kFindOnly);
    dialog->findChild<QLineEdit*>()->setText("abc");
    ChildWithText<QPushButton>(*dialog, QString::fromUtf8("次を検索(&F)"))->click();

    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, QString::fromUtf8("“abc”が見つかりません。"));
    EXPECT_EQ(prompts.boxes[0].caption, kConfirm);
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompts.boxes[0].buttons, PromptButtons::Ok);
    EXPECT_TRUE(prompts.boxes[0].hasOwner);
    EXPECT_EQ(Editor().textCursor().selectionStart(), 2); // the selection stays
}

TEST_F(CommandWiringTest, FindNextOpensTheDialogFirstThenRepeatsTheSearch) {
    Editor().setPlainText("ab ab ab");
    // With no search text yet, Find Next opens the dialog. The search then starts at the caret, so
    // the match at 0 is found first.
    Select(0, 0);
    window->OnCommand(cmd::FindNext);
    FindReplaceDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>()->setText("ab");
    ChildWithText<QPushButton>(*dialog, QString::fromUtf8("次を検索(&F)"))->click();
    EXPECT_EQ(Editor().textCursor().selectionStart(), 0);
    dialog->close();
    // Closing must clear the editor's dialog pointer. The Find Next below then repeats the
    // remembered text without opening a dialog.
    ASSERT_EQ(OpenDialog(), nullptr);

    window->OnCommand(cmd::FindNext);
    EXPECT_EQ(OpenDialog(), nullptr);
    // In "ab ab ab" the matches are at 0, 3 and 6. Each Find Next searches on from the end of the
    // current selection.
    EXPECT_EQ(Editor().textCursor().selectionStart(), 3);
    EXPECT_EQ(Editor().textCursor().selectionEnd(), 5);
    window->OnCommand(cmd::FindNext);
    EXPECT_EQ(Editor().textCursor().selectionStart(), 6);
    // At the last match the search stops with one not-found box and keeps the selection at 6.
    window->OnCommand(cmd::FindNext); // no wrap-around
    EXPECT_EQ(Editor().textCursor().selectionStart(), 6);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, QString::fromUtf8("“ab”が見つかりません。"));
}

TEST_F(CommandWiringTest, ReplaceClosesTheFindDialogAndReplacesAll) {
    Editor().setPlainText("a-a-a");
    window->OnCommand(cmd::Find);
    QPointer<FindReplaceDialog> findDialog = OpenDialog();
    ASSERT_NE(findDialog, nullptr);
    window->OnCommand(cmd::Replace);
    // Runs pending deleteLater() calls, so a find dialog deleted on closing is really gone and the
    // QPointer reads null. A dialog that is only hidden passes as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(findDialog.isNull() || !findDialog->isVisible());
    FindReplaceDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Kind(), FindReplaceDialog::kFindReplace);

    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    // The first edit is the search text and the second its replacement, in the order findChildren
    // returns them.
    edits[0]->setText("a");
    edits[1]->setText("aa");
    ChildWithText<QPushButton>(*dialog, QString::fromUtf8("すべて置換(&A)"))->click();
    // Each of the three "a" is replaced once, and the "a" a replacement brings in is not searched
    // again. So "a-a-a" grows to eight characters and no further.
    EXPECT_EQ(Editor().toPlainText(), QString("aa-aa-aa"));
    EXPECT_EQ(Editor().textCursor().position(), 0);
}

TEST_F(CommandWiringTest, ANewDocumentStartsSearchingAfresh) {
    Editor().setPlainText("find me");
    // Both fields are moved off their defaults, so the checks below show that installing a new
    // editor resets them.
    Editor().Find().State().findText = "me";
    Editor().Find().State().ignoreCase = false;
    window->InstallDocument(window->CreateEditor(true), DocumentState{});
    EXPECT_TRUE(Editor().Find().State().findText.isEmpty());
    EXPECT_TRUE(Editor().Find().State().ignoreCase);
}

// The association commands with a stand-in tool in a temporary folder; the tool and the
// default step see only temporary XDG folders.
class AssociationWiringTest : public CommandWiringTest {
protected:
    void SetUp() override {
        CommandWiringTest::SetUp();
        for (const char* sub : {"tool", "data/applications", "config", "home"})
            std::filesystem::create_directories(xdg / sub);
        AssociationSetup setup;
        setup.launch.toolFolder = xdg / "tool";
        // The tool runs with HOME and both XDG variables pointing into the temporary folder and
        // with a fixed PATH, so it is aimed at the temporary folders rather than the user's.
        setup.launch.environment =
            std::vector<std::string>{"HOME=" + (xdg / "home"), "XDG_DATA_HOME=" + (xdg / "data"),
                                     "XDG_CONFIG_HOME=" + (xdg / "config"), "PATH=/usr/bin:/bin"};
        setup.executablePath = "/opt/quillvex/quillvex";
        // The window's own default step uses these folders, which is where mimeapps.list is looked
        // for afterwards.
        setup.folders = XdgFolders{xdg / "data", xdg / "config"};
        window->SetAssociationSetup(setup);
    }

    // A tool that only ends with the status.
    void PlaceTool(int status) {
        const std::string path = xdg / "tool/bindery";
        // A shell script that only exits with the given status, made executable so it can be
        // started.
        qvxtest::WriteWholeFile(path, "#!/bin/sh\nexit " + std::to_string(status) + "\n");
        ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    }

    qvxtest::TempDir xdg;
};

TEST_F(AssociationWiringTest, OutcomesReachTheirBoxes) {
    struct Case {
        int command;
        int toolStatus; // -1: no tool in the folder
        const char* text;
        bool success;
    };
    const Case cases[] = {
        {cmd::Associate, -1, AssociationMessages::ToolStartFailed, false},
        {cmd::Unassociate, -1, AssociationMessages::ToolStartFailed, false},
        {cmd::Associate, 1, AssociationMessages::RegistrationFailed, false},
        {cmd::Unassociate, 1, AssociationMessages::RemovalFailed, false},
        {cmd::Unassociate, 0, AssociationMessages::Removed, true},
    };
    for (const Case& c : cases) {
        // The previous case's tool is removed first. A status of -1 then leaves the folder empty,
        // so the start fails.
        std::filesystem::remove(xdg / "tool/bindery");
        if (c.toolStatus >= 0)
            PlaceTool(c.toolStatus);
        prompts.boxes.clear();
        Idle();
        ASSERT_TRUE(Enabled(c.command));
        window->OnCommand(c.command);
        ASSERT_EQ(prompts.boxes.size(), 1u) << c.text;
        EXPECT_EQ(prompts.boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(prompts.boxes[0].caption, c.success ? kConfirm : kError) << c.text;
        EXPECT_EQ(prompts.boxes[0].icon, c.success ? PromptIcon::Information : PromptIcon::Warning)
            << c.text;
        EXPECT_TRUE(prompts.boxes[0].hasOwner);
        // The window must be usable again after every outcome, failures included.
        EXPECT_TRUE(window->isEnabled()) << c.text;
    }
    // None of these outcomes, the successful removal included, may write mimeapps.list.
    EXPECT_FALSE(std::filesystem::exists(xdg / "config/mimeapps.list"));
}

TEST_F(AssociationWiringTest, RegistrationMakesTheProgramTheDefault) {
    PlaceTool(0);
    // The desktop entry as the tool leaves it.
    qvxtest::WriteWholeFile(xdg / "data/applications/QuillvexDX.desktop",
                            "[Desktop Entry]\nType=Application\nName=QuillvexDX\n"
                            "Exec=quillvex %f\nMimeType=application/x-quillvex-dx;\n");
    window->OnCommand(cmd::Associate);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, QString::fromUtf8(AssociationMessages::Registered));
    EXPECT_EQ(prompts.boxes[0].caption, kConfirm);
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Information);
    const std::string list = qvxtest::ReadWholeFile(xdg / "config/mimeapps.list");
    // The default step maps the entry's MIME type to the entry's file name in mimeapps.list.
    EXPECT_NE(list.find("application/x-quillvex-dx=QuillvexDX.desktop"), std::string::npos) << list;
    EXPECT_TRUE(window->isEnabled());
}

} // namespace
} // namespace apptest
