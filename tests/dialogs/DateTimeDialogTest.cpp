// The date-and-time dialog: its entries for one moment, OK and double click, and the insertion
// that undo does not take back.
#include "app/dialogs/DateTimeDialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// 5 March 2024, 14:07:09, a Tuesday.
QDateTime Moment() {
    // A fixed offset of nine hours from UTC keeps the moment the same whatever the local time zone
    // is.
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(9 * 3600));
}

// Texts of every row, top to bottom.
QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// Six patterns give four entries: the repeated pattern and "AP", whose text differs from "ap" only
// in letter case, add nothing, and the spaces round the long date are trimmed. Order follows first
// appearance.
TEST(DateTimeEntriesTest, EachTextOnceTrimmedInPatternOrder) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QStringList patterns{
        QStringLiteral("yyyy/MM/dd"), QStringLiteral("  d MMMM yyyy "),
        QStringLiteral("yyyy/MM/dd"),                       // the same text again
        QStringLiteral("ap"),         QStringLiteral("AP"), // differ only in letter case
        QStringLiteral("H:mm"),
    };
    EXPECT_EQ(DateTimeDialog::Entries(Moment(), english, patterns),
              (QStringList{QStringLiteral("2024/03/05"), QStringLiteral("5 March 2024"),
                           QStringLiteral("pm"), QStringLiteral("14:07")}));
}

TEST(DateTimeEntriesTest, EntriesAreCutAt255Characters) {
    const QString pattern(300, u'd'); // "dddd" 75 times: the day's name, 525 characters
    const QStringList entries = DateTimeDialog::Entries(Moment(), QLocale::c(), {pattern});
    ASSERT_EQ(entries.size(), 1);
    // Only the first 255 characters are kept.
    EXPECT_EQ(entries[0].size(), 255);
}

TEST(DateTimeEntriesTest, JapaneseFormatsInOrderShortDateLongDateTime) {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const QStringList patterns = DateTimeDialog::LocalePatterns(japanese);
    // Four patterns taken from the locale, in the order short date, long date, long time, short
    // time.
    ASSERT_EQ(patterns.size(), 4);
    EXPECT_EQ(patterns[0], japanese.dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(patterns[1], japanese.dateFormat(QLocale::LongFormat));
    EXPECT_EQ(patterns[2], japanese.timeFormat(QLocale::LongFormat));
    EXPECT_EQ(patterns[3], japanese.timeFormat(QLocale::ShortFormat));

    DateTimeDialog dialog(nullptr, Moment(), japanese);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("日付と時刻"));
    // The entry list is found by its object name.
    const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("1054"));
    const QStringList items = Items(*list);
    // At least three rows are needed: two are checked by position, and the short time may sit
    // anywhere.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0], QStringLiteral("2024/03/05"));
    EXPECT_EQ(items[1], QStringLiteral("2024年3月5日火曜日"));
    EXPECT_TRUE(items.contains(QStringLiteral("14:07")));
    // The first row starts out current and selected.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
}

class DateTimeDialogTest : public ::testing::Test {
protected:
    // dialog is declared before list, so it is built first and list can search its children;
    // members are initialized in declaration order.
    DateTimeDialog dialog{nullptr, Moment(), QLocale(QLocale::Japanese, QLocale::Japan)};
    QListWidget* list = dialog.findChild<QListWidget*>(QStringLiteral("1054"));

    void Press(const char* button) {
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
};

TEST_F(DateTimeDialogTest, OkTakesTheSelectedEntry) {
    // Row 1 holds the long date.
    list->setCurrentRow(1);
    Press("1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result(), QStringLiteral("2024年3月5日火曜日"));
}

TEST_F(DateTimeDialogTest, DoubleClickTakesTheEntry) {
    dialog.show();
    // Waits until the window is exposed, so the item rectangle used below is its laid-out
    // position.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidgetItem* item = list->item(1);
    const QPoint centre = list->visualItemRect(item).center();
    // A real double click starts with a click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result(), item->text());
}

TEST_F(DateTimeDialogTest, OkWithNothingSelectedStaysOpen) {
    list->clearSelection();
    Press("1");
    // OK with no row selected neither closes the dialog nor sets a result.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Result().isEmpty());
    list->item(0)->setSelected(true);
    Press("1");
    // With row 0 selected, the same OK closes the dialog and returns the short date.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Result(), QStringLiteral("2024/03/05"));
}

TEST_F(DateTimeDialogTest, CancelGivesNoText) {
    Press("2");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Result().isEmpty());
}

TEST(DateTimeInsertTest, InsertionReplacesTheSelectionAndCannotBeUndone) {
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("date: XX."));
    editor.document()->setModified(false);
    QTextCursor cursor = editor.textCursor();
    // Selects characters 6 to 8, the "XX".
    cursor.setPosition(6);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);

    DateTimeDialog::InsertText(editor, QStringLiteral("2024/03/05"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("date: 2024/03/05."));
    // The cursor ends after the inserted text: 6 + 10 characters = 16.
    EXPECT_EQ(editor.textCursor().position(), 16);
    EXPECT_TRUE(editor.document()->isModified());
    // Undo leaves the inserted date in place.
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("date: 2024/03/05."));

    // Typing afterwards is undoable again.
    QTest::keyClicks(&editor, QStringLiteral("!"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("date: 2024/03/05!."));
    // This undo removes only the "!", not the date.
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("date: 2024/03/05."));
}

TEST(DateTimeInsertTest, ReadOnlyEditorRefusesTheInsertion) {
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("kept"));
    editor.setReadOnly(true);
    // In a read-only editor the call changes nothing.
    DateTimeDialog::InsertText(editor, QStringLiteral("2024/03/05"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("kept"));
}

} // namespace
