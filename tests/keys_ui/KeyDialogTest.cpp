// The key dialog's behaviour: which pages it offers, how it reports a page that cannot be set
// up, OK and Cancel with their keyboard equivalents, focus, dropped files and the clearing of
// what was typed.
#include "tests/keys_ui/KeyDialogFixture.h"

#include "orlo/Error.h"
#include "orlo/FileReadStream.h"

#include <QLabel>
#include <QMimeData>
#include <QUrl>

using keys::FormatKind;
using keys::KeyDialog;

namespace qvxtest {
namespace {

// Every warning the dialog raises is expected to carry this caption, whether it reports a page
// that failed to set up or a failed validation.
const QString ErrorCaption = QStringLiteral("エラー [Quillvex DX]");

class KeyDialogTest : public KeyDialogFixture {};

// One row of the parameterised suite: name labels the test and its failures, titles lists the
// expected tab titles in order.
struct KindCase {
    const char* name;
    FormatKind kind;
    QStringList titles;
};

// Lets GoogleTest print a case by its name alone instead of dumping the struct's bytes in failure
// output.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class PagesByKind : public KeyDialogFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PagesByKind, OpenOnTheFirstTabWithTheKindsPages) {
    const KindCase& c = GetParam();
    auto dialog = Open(c.kind, false);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(TabTitles(*dialog), c.titles);
    EXPECT_EQ(Tabs(*dialog)->currentIndex(), 0);
    // One page per tab: the dialog's page list and its tab bar must have the same length.
    EXPECT_EQ(dialog->Pages().size(), static_cast<size_t>(c.titles.size()));
    EXPECT_TRUE(prompts.messages.empty());
}

// The generator turns each name into the test's suffix, so the names must stay unique and free of
// characters GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(
    KeyDialog, PagesByKind,
    ::testing::Values(KindCase{"DX", FormatKind::DX, {"パスワード", "ファイル", "USB"}},
                      KindCase{"V1", FormatKind::V1, {"パスワード"}},
                      KindCase{"A", FormatKind::A, {"パスワード"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyDialogTest, AnotherKindEndsAsCancelledWithoutBeingShown) {
    // A value cast to FormatKind that none of the cases above uses; the test expects the dialog to
    // have no pages for it.
    const FormatKind unknown = static_cast<FormatKind>(3);
    KeyDialog byExec(unknown, false, prompts, library, &owner);
    // Returns at once: a modal loop here would never end.
    EXPECT_EQ(byExec.exec(), QDialog::Rejected);
    EXPECT_FALSE(byExec.isVisible());
    keys::DocumentKey key;
    // CopyKey reports false when the dialog was never accepted.
    EXPECT_FALSE(byExec.CopyKey(key));

    // Open calls show(), yet the dialog must stay hidden and already rejected.
    auto byShow = Open(unknown, true);
    EXPECT_FALSE(byShow->isVisible());
    EXPECT_EQ(byShow->result(), QDialog::Rejected);
    // Refusing an unknown kind is silent: no message is recorded.
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(KeyDialogTest, TemplatesCarryTheirTextsAndControls) {
    auto dialog = Open(FormatKind::DX, true);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("暗号キー入力"));
    EXPECT_EQ(Control<QPushButton>(*dialog, "1")->text(), QStringLiteral("OK"));
    EXPECT_TRUE(Control<QPushButton>(*dialog, "1")->isDefault());
    EXPECT_EQ(Control<QPushButton>(*dialog, "2")->text(), QStringLiteral("キャンセル"));

    QLineEdit* password = Field(*dialog, "1034");
    QLineEdit* confirmation = Field(*dialog, "1035");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(confirmation->echoMode(), QLineEdit::Password);
    // Maps each label's text to its buddy so mnemonics can be checked; a text with no label gives
    // a null pointer and fails the comparison.
    std::map<QString, QWidget*> buddies;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        buddies[label->text()] = label->buddy();
    EXPECT_EQ(buddies[QStringLiteral("パスワード(&P)")], password);
    EXPECT_EQ(buddies[QStringLiteral("確認用(&R)")], confirmation);
    // Open was given confirmationRequired true, so the confirmation field is shown.
    EXPECT_FALSE(confirmation->isHidden());

    EXPECT_EQ(Control<QPushButton>(*dialog, "1052")->text(), QStringLiteral("参照"));
    EXPECT_EQ(Field(*dialog, "1051")->echoMode(), QLineEdit::Normal);

    QTreeWidget* list = DeviceList(*dialog);
    EXPECT_EQ(list->columnCount(), 1);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("名前"));
    EXPECT_EQ(list->columnWidth(0), 300);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list->isSortingEnabled());
}

TEST_F(KeyDialogTest, PageThatCannotBeSetUpShowsItsMessageOnceAndLosesItsTab) {
    struct Case {
        std::string library;
        const char* message;
    } cases[] = {
        {dir / "absent/libplugmap.so", "libplugmap.so が見つかりません。"},
        {FAKE_PLUGMAP_BROKEN, "libplugmap.so が正しくありません。"},
    };
    for (const Case& c : cases) {
        // The scripted prompts outlive each dialog, so messages from the previous case are cleared
        // first.
        prompts.messages.clear();
        auto dialog = Open(FormatKind::DX, false, c.library);
        // ASSERT ends the case before messages[0] is read when nothing was reported.
        ASSERT_EQ(prompts.messages.size(), 1u) << c.message;
        EXPECT_EQ(Utf8(prompts.messages[0].text), c.message);
        EXPECT_EQ(prompts.messages[0].caption, ErrorCaption);
        EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Warning);
        // Shown before the dialog is, over the window that asked for the key.
        EXPECT_EQ(prompts.messages[0].owner, &owner);
        // Only the USB tab is dropped; the password and file pages stay usable.
        EXPECT_EQ(TabTitles(*dialog), QStringList({"パスワード", "ファイル"}));
        EXPECT_TRUE(dialog->isVisible());
        // Device changes find no page to refresh worth a message either.
        dialog->OnDeviceChange();
        // The count stays at one: the dropped page raises no further message on a device change.
        EXPECT_EQ(prompts.messages.size(), 1u);
    }
}

TEST_F(KeyDialogTest, HiddenConfirmationPlaysNoPart) {
    auto dialog = Open(FormatKind::DX, false);
    // With confirmationRequired false, both the field and its label 1036 are hidden.
    EXPECT_TRUE(Field(*dialog, "1035")->isHidden());
    EXPECT_TRUE(Control<QLabel>(*dialog, "1036")->isHidden());
    Field(*dialog, "1034")->setText(QStringLiteral("one"));
    // The hidden field holds different text, yet no mismatch is reported, so it is ignored during
    // validation.
    Field(*dialog, "1035")->setText(QStringLiteral("other"));
    PressOk(*dialog);
    EXPECT_TRUE(prompts.messages.empty());
    // The key equals the one derived from the visible password alone.
    EXPECT_EQ(AcceptedKey(*dialog), keys::DerivePasswordKey(FormatKind::DX, u"one"));
}

TEST_F(KeyDialogTest, EnterAndEscapeInsideAPageActAsOkAndCancel) {
    auto dialog = Open(FormatKind::V1, false);
    QLineEdit* password = Field(*dialog, "1034");
    QTest::keyClicks(password, QStringLiteral("typed"));
    // Return inside the line edit activates the default OK button; processEvents lets the dialog
    // finish closing before it is checked.
    QTest::keyClick(password, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(AcceptedKey(*dialog), keys::DerivePasswordKey(FormatKind::V1, u"typed"));

    auto cancelled = Open(FormatKind::V1, false);
    QTest::keyClicks(Field(*cancelled, "1034"), QStringLiteral("typed"));
    QTest::keyClick(Field(*cancelled, "1034"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    keys::DocumentKey untouched;
    // Sentinel byte: after a cancel, CopyKey must leave the caller's key unwritten as well as
    // return false.
    untouched.Data()[0] = 0x5A;
    EXPECT_FALSE(cancelled->CopyKey(untouched));
    EXPECT_EQ(untouched.Data()[0], 0x5A);
}

TEST_F(KeyDialogTest, EnterOnTheKeyFilePageValidatesThatPage) {
    auto dialog = Open(FormatKind::DX, false);
    SelectTab(*dialog, 1);
    // The keypad Enter key, unlike Return above, so both Enter keys are covered.
    QTest::keyClick(Field(*dialog, "1051"), Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompts.Texts(),
              std::vector<QString>{QStringLiteral("ファイルが指定されていません。")});
    // A failed check on the file page keeps the dialog open.
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(KeyDialogTest, FailedValidationKeepsTheTextAndOkValidatesAgain) {
    auto dialog = Open(FormatKind::DX, true);
    QLineEdit* password = Field(*dialog, "1034");
    QLineEdit* confirmation = Field(*dialog, "1035");
    QTest::keyClicks(password, QStringLiteral("Secret"));
    // The two texts differ only in case, so the comparison must be case-sensitive to report a
    // mismatch.
    QTest::keyClicks(confirmation, QStringLiteral("secret"));
    PressOk(*dialog);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Utf8(prompts.messages[0].text), "パスワードが確認用と一致しません。");
    EXPECT_EQ(prompts.messages[0].caption, ErrorCaption);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Warning);
    // Validation messages belong to the dialog itself, whereas set-up messages go to the window
    // that asked for the key.
    EXPECT_EQ(prompts.messages[0].owner, dialog.get());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(password->text(), QStringLiteral("Secret"));
    EXPECT_EQ(confirmation->text(), QStringLiteral("secret"));

    PressOk(*dialog); // nothing changed: the same message again
    EXPECT_EQ(prompts.messages.size(), 2u);

    confirmation->setText(QStringLiteral("Secret"));
    PressOk(*dialog);
    // Matching fields add no message, and the dialog closes accepted.
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(AcceptedKey(*dialog), keys::DerivePasswordKey(FormatKind::DX, u"Secret"));
}

TEST_F(KeyDialogTest, EmptyPasswordIsRefusedOnlyForKindA) {
    auto a = Open(FormatKind::A, false);
    PressOk(*a);
    // Kind A with an empty password field is refused with this one message.
    EXPECT_EQ(prompts.Texts(),
              std::vector<QString>{QStringLiteral("パスワードが入力されていません。")});
    EXPECT_TRUE(a->isVisible());

    // Two empty fields match: this machine stands in for the password.
    auto dx = Open(FormatKind::DX, true);
    PressOk(*dx);
    EXPECT_EQ(prompts.messages.size(), 1u);
    // The single message came from the kind A dialog; DX accepts two empty fields and derives the
    // key from the empty string.
    EXPECT_EQ(AcceptedKey(*dx), keys::DerivePasswordKey(FormatKind::DX, u""));
}

TEST_F(KeyDialogTest, OnlyTheShownPageIsValidatedAndTheOthersKeepTheirText) {
    auto dialog = Open(FormatKind::DX, false);
    Field(*dialog, "1034")->setText(QStringLiteral("pw"));
    // This path is never created, so the file page would fail if it were validated.
    Field(*dialog, "1051")->setText(QString::fromStdString(dir / "no such file"));
    // Tab 2 is the USB page, which has no devices and so no selection.
    SelectTab(*dialog, 2);
    PressOk(*dialog);
    EXPECT_EQ(prompts.Texts(),
              std::vector<QString>{QStringLiteral("USB機器が選択されていません。")});
    SelectTab(*dialog, 1);
    PressOk(*dialog);
    // back() is the second message, from the file page now in front.
    EXPECT_EQ(Utf8(prompts.messages.back().text), "指定ファイルが存在しません。");
    EXPECT_EQ(Field(*dialog, "1034")->text(), QStringLiteral("pw"));

    SelectTab(*dialog, 0);
    PressOk(*dialog);
    // Still two messages: the password page passes without touching the other pages' failures.
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(AcceptedKey(*dialog), keys::DerivePasswordKey(FormatKind::DX, u"pw"));
}

TEST_F(KeyDialogTest, FocusGoesToThePagesMainControl) {
    auto dialog = Open(FormatKind::DX, false);
    // Focus is only reported once the window is really active, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    EXPECT_EQ(QApplication::focusWidget(), Field(*dialog, "1034"));

    SelectTab(*dialog, 1);
    // Selecting a tab moves the focus to that page's main field.
    EXPECT_EQ(QApplication::focusWidget(), Field(*dialog, "1051"));

    // Coming back to the dialog puts the focus on the main control, not where it was.
    Control<QPushButton>(*dialog, "1052")->setFocus();
    // A second window takes activation away from the dialog so that returning to it can be tested.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // The focus lands on the path field, not on the browse button that held it before.
    EXPECT_EQ(QApplication::focusWidget(), Field(*dialog, "1051"));

    SelectTab(*dialog, 0);
    EXPECT_EQ(QApplication::focusWidget(), Field(*dialog, "1034"));
}

TEST_F(KeyDialogTest, BrowseWritesTheChosenFileIntoTheField) {
    auto dialog = Open(FormatKind::DX, false);
    SelectTab(*dialog, 1);
    QLineEdit* path = Field(*dialog, "1051");
    path->setText(QStringLiteral("typed"));
    // The first press gets a cancel (nullopt), the second gets a chosen path.
    prompts.openFileAnswers = {std::nullopt, QStringLiteral("/chosen/key.bin")};

    QTest::mouseClick(Control<QPushButton>(*dialog, "1052"), Qt::LeftButton);
    EXPECT_EQ(path->text(), QStringLiteral("typed")); // cancelled
    QTest::mouseClick(Control<QPushButton>(*dialog, "1052"), Qt::LeftButton);
    EXPECT_EQ(path->text(), QStringLiteral("/chosen/key.bin"));

    ASSERT_EQ(prompts.openFileRequests.size(), 2u);
    EXPECT_EQ(prompts.openFileRequests[0].owner, dialog.get());
    // The file chooser is offered this one filter, which matches every file.
    EXPECT_EQ(prompts.openFileRequests[0].filter, QStringLiteral("全てのファイル(*.*) (*)"));
}

// Drops a list of local paths on the dialog, as the desktop does.
void DropPaths(QWidget& target, const std::vector<std::string>& paths) {
    // The URLs are built from local paths, as a desktop drag would provide them.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(p)));
    data.setUrls(urls);
    // A point inside the dialog, centred horizontally and four pixels above its bottom edge.
    const QPointF where(target.width() / 2.0, target.height() - 4.0);
    // The enter event must be accepted before the drop is sent, as the test checks just below.
    QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
}

TEST_F(KeyDialogTest, DropsFillTheKeyFileFieldOnlyWithAnExistingFile) {
    // The files are made under the fixture's temporary folder, which is removed with it.
    const std::string file = dir / "key.bin";
    const std::string second = dir / "second.bin";
    const std::string vanished = dir / "vanished.bin";
    WriteWholeFile(file, "key");
    WriteWholeFile(second, "other");
    WriteWholeFile(vanished, "gone");
    // The file is written and then removed, so its path is well formed but no longer names
    // anything.
    std::filesystem::remove(vanished);
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::string expected; // empty: the field keeps "before"
    } cases[] = {
        {"file", {file}, file},
        {"directory", {dir.Path()}, ""},
        {"vanished path", {vanished}, ""},
        {"several files: the first", {second, file}, second},
        {"a directory first", {dir.Path(), file}, ""},
    };
    for (const Case& c : cases) {
        auto dialog = Open(FormatKind::DX, false);
        QLineEdit* field = Field(*dialog, "1051");
        field->setText(QStringLiteral("before"));
        DropPaths(*dialog, c.paths);
        // An empty expected value means the drop is ignored and the field still reads "before".
        EXPECT_EQ(Utf8(field->text()), c.expected.empty() ? "before" : c.expected) << c.name;
        // The password page stays in front; the key-file field filled in the background.
        EXPECT_EQ(Tabs(*dialog)->currentIndex(), 0) << c.name;
    }
}

TEST_F(KeyDialogTest, DropsAndDeviceChangesDoNothingForAPasswordOnlyKind) {
    const std::string file = dir / "key.bin";
    WriteWholeFile(file, "key");
    for (FormatKind kind : {FormatKind::V1, FormatKind::A}) {
        auto dialog = Open(kind, false);
        DropPaths(*dialog, {file});
        dialog->OnDeviceChange();
        // These kinds never create the file field or the device list, so nothing can be filled in.
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("1051")), nullptr);
        EXPECT_EQ(dialog->findChild<QTreeWidget*>(QStringLiteral("1053")), nullptr);
        EXPECT_EQ(TabTitles(*dialog), QStringList({"パスワード"}));
        // A drop never lands in the password field.
        EXPECT_EQ(Field(*dialog, "1034")->text(), QString());
        EXPECT_TRUE(prompts.messages.empty());
    }
}

TEST_F(KeyDialogTest, DroppedFileIsTheKeyFile) {
    const std::string file = dir / "dropped.key";
    WriteWholeFile(file, "dropped key material");
    auto dialog = Open(FormatKind::DX, false);
    DropPaths(*dialog, {file});
    SelectTab(*dialog, 1);
    PressOk(*dialog);
    // The key comes from the file's digest, not from the path text.
    EXPECT_EQ(AcceptedKey(*dialog), keys::DigestKeyFile(file));
}

TEST_F(KeyDialogTest, KeyFileThatCannotBeReadAfterValidationKeepsTheDialogOpen) {
    const std::string file = dir / "key.bin";
    WriteWholeFile(file, "key");
    auto dialog = Open(FormatKind::DX, false);
    SelectTab(*dialog, 1);
    Field(*dialog, "1051")->setText(QString::fromStdString(file));

    // The file goes away between the check and the reading.
    auto removal = QObject::connect(dialog.get(), &KeyDialog::Validated,
                                    [&] { std::filesystem::remove(file); });
    PressOk(*dialog);
    // Disconnecting keeps later presses of OK from deleting the file again.
    QObject::disconnect(removal);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Utf8(prompts.messages[0].text),
              orlo::StreamError(orlo::StreamError::NotFound, file).message);
    EXPECT_EQ(prompts.messages[0].caption, ErrorCaption);
    EXPECT_TRUE(dialog->isVisible());
    // The path stays in the field, so the user can press OK again.
    EXPECT_EQ(Utf8(Field(*dialog, "1051")->text()), file);

    // Held open by another stream, which takes the file for itself.
    WriteWholeFile(file, "key");
    {
        // The holder stays open only until the closing brace; while it is open, the dialog's read
        // fails.
        orlo::FileReadStream holder(file);
        PressOk(*dialog);
    }
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(Utf8(prompts.messages[1].text),
              orlo::StreamError(orlo::StreamError::OpenFailed, file).message);
    EXPECT_TRUE(dialog->isVisible());
    keys::DocumentKey key;
    // After a read failure the dialog holds no key.
    EXPECT_FALSE(dialog->CopyKey(key));

    // With the holder gone, the same path is read and the dialog is accepted without a new
    // message.
    PressOk(*dialog);
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(AcceptedKey(*dialog), keys::DigestKeyFile(file));
}

TEST_F(KeyDialogTest, ClosingWipesAndEmptiesThePasswordFields) {
    // Wiping happens whether the dialog ends with OK or with Cancel.
    for (bool accept : {true, false}) {
        auto dialog = Open(FormatKind::DX, true);
        QLineEdit* password = Field(*dialog, "1034");
        QLineEdit* confirmation = Field(*dialog, "1035");
        QTest::keyClicks(password, QStringLiteral("hunter2"));
        QTest::keyClicks(confirmation, QStringLiteral("hunter2"));
        // These copies share the fields' buffers, so they show what is left in them.
        const QString heldPassword = password->text();
        const QString heldConfirmation = confirmation->text();
        if (accept)
            PressOk(*dialog);
        else
            QTest::mouseClick(Control<QPushButton>(*dialog, "2"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), accept ? QDialog::Accepted : QDialog::Rejected);
        // Besides being wiped, the fields are left empty.
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_TRUE(confirmation->text().isEmpty());
        // "hunter2" has seven characters, so the shared buffer holds seven zero characters: it was
        // overwritten in place, not just released.
        EXPECT_EQ(heldPassword, QString(7, QChar(0)));
        EXPECT_EQ(heldConfirmation, QString(7, QChar(0)));
    }
}

} // namespace
} // namespace qvxtest
