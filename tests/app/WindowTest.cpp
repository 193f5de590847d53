/*
 * Tests the main window through the fixture: the status pane's row and column, the title,
 * view-only marks, where the window stands and how big it is, what closing writes to the CONFIG
 * and FILE tables, and how the editor's default format is built from the stored settings.
 * StoreSettings writes a CONFIG row before a window opens and SqliteProbe reads the tables back
 * after one closes, so most tests open, act, close and then query.
 */
#include "app/CommandIds.h"
#include "settings/SettingsStore.h"
#include "tests/app/WindowFixture.h"
#include "tests/settings/SqliteProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <set>

using namespace richtext;

namespace apptest {
namespace {

class WindowTest : public WindowFixture {
protected:
    // Writes the window fields of the CONFIG row before the window opens.
    void StoreSettings(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags = 0,
                       const std::string& face = "ＭＳ Ｐゴシック", int32_t size = 10) {
        // The fixture's window is destroyed before the row is written; the test then calls
        // OpenWindow to read it.
        window.reset();
        settingstest::RecordingSink sink;
        SettingsStore store(SettingsPath(), sink);
        store.x = x;
        store.y = y;
        store.width = w;
        store.height = h;
        store.flags = flags;
        store.fontName = face;
        store.fontSize = size;
        ASSERT_TRUE(store.SaveSettings());
    }

    // The row and column a caret at position shows, found from where Qt draws the caret: the
    // lines of a paragraph are told apart by the caret's height on the screen.
    std::pair<int, int> RowAndColumnByGeometry(int position) const {
        // Each new caret top starts a line, so the row is the count of distinct tops and the
        // column counts from that line's first position. For "abc\ndef" at position 6 the top
        // changes at 0 and at 4, giving row 2 and column 6 - 4 + 1 = 3.
        std::set<int> lineTops;
        int lineStart = 0;
        int lastTop = INT_MIN;
        // Every position up to the caret is walked, since a line start can only be found by
        // comparing each caret's top with the one before.
        for (int p = 0; p <= position; ++p) {
            QTextCursor c(Editor().document());
            c.setPosition(p);
            const int top = Editor().cursorRect(c).top();
            if (top != lastTop) {
                lineTops.insert(top);
                lineStart = p;
                lastTop = top;
            }
        }
        return {int(lineTops.size()), position - lineStart + 1};
    }

    QString Pane() const { return window->PositionPane().text(); }
};

TEST_F(WindowTest, StatusPaneAtTheStartShowsRowOneColumnOne) {
    Idle();
    // At the start the pane shows row 1, column 1; after the caret moves to the end of the second
    // paragraph it shows row 2, column 3.
    EXPECT_EQ(Pane(), QString::fromUtf8("1行、1列"));
    Editor().setPlainText("abc\ndef");
    Select(6, 6);
    Idle();
    EXPECT_EQ(Pane(), QString::fromUtf8("2行、3列"));
}

TEST_F(WindowTest, StatusPaneCountsWrappedLines) {
    // A 420-pixel window makes each 40-phrase paragraph wrap; the expected row and column come
    // from caret geometry, so the check does not depend on where the font breaks the lines.
    window->resize(420, 300);
    QString paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += QString::fromUtf8("語句%1 ").arg(i);
    Editor().setPlainText(paragraph + "\n" + paragraph);
    QApplication::processEvents();
    // The first position of the second paragraph: the first paragraph's length plus its newline.
    const int second = int(paragraph.size()) + 1;
    for (int position : {0, 40, 90, int(paragraph.size()), second + 5, second + 70}) {
        SCOPED_TRACE(position);
        Select(position, position);
        Idle();
        const auto [row, column] = RowAndColumnByGeometry(position);
        // Positions past 60 must lie beyond the first line, so wrapping is really exercised;
        // smaller ones need only a row of at least 1.
        EXPECT_GT(row, position > 60 ? 1 : 0);
        EXPECT_EQ(Pane(), QString::fromUtf8("%1行、%2列").arg(row).arg(column));
    }
}

TEST_F(WindowTest, StatusPaneFollowsEditsAndWidthChanges) {
    window->resize(420, 300);
    Editor().setPlainText("short\nlast line");
    const int end = Editor().TextLength();
    Select(end, end);
    Idle();
    // "last line" has 9 characters, so the caret after it stands in row 2, column 10.
    EXPECT_EQ(Pane(), QString::fromUtf8("2行、10列"));
    // The first paragraph grows to several lines: the caret's row follows.
    Select(5, 5);
    // Forty copies of " word" after "short" make the first paragraph wrap onto several lines,
    // pushing the caret's row above 3.
    Editor().insertPlainText(QString(" word").repeated(40));
    const int moved = Editor().TextLength();
    Select(moved, moved);
    Idle();
    auto [row, column] = RowAndColumnByGeometry(moved);
    EXPECT_GT(row, 3);
    EXPECT_EQ(Pane(), QString::fromUtf8("%1行、%2列").arg(row).arg(column));
    // A wider window needs fewer lines.
    window->resize(900, 300);
    QApplication::processEvents();
    Idle();
    std::tie(row, column) = RowAndColumnByGeometry(moved);
    EXPECT_EQ(Pane(), QString::fromUtf8("%1行、%2列").arg(row).arg(column));
    // Undo takes the words away again.
    Editor().undo();
    const int back = Editor().TextLength();
    Select(back, back);
    Idle();
    // With the insertion undone the text is back to its first form, so the pane again shows row 2,
    // column 10.
    EXPECT_EQ(Pane(), QString::fromUtf8("2行、10列"));
}

// Only the file name of a path enters the title, and an empty path gives the untitled title;
// applying a document state clears the modified flag and records the path.
TEST_F(WindowTest, TitleRules) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("無題 - Quillvex DX"));
    EXPECT_EQ(CMainWnd::TitleFor("/home/user/文書/notes.atx2"),
              QString::fromUtf8("notes.atx2 - Quillvex DX"));
    EXPECT_EQ(CMainWnd::TitleFor(""), QString::fromUtf8("無題 - Quillvex DX"));
    Editor().insertPlainText("changed");
    EXPECT_TRUE(Editor().GetModify());
    DocumentState state;
    state.path = "/tmp/some folder/日記.atx2";
    window->ApplyDocumentState(state);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("日記.atx2 - Quillvex DX"));
    EXPECT_FALSE(Editor().GetModify());
    EXPECT_EQ(window->Document().path, state.path);
}

// The mark stored for a path wins over the state's viewOnly in both directions: on for the marked
// path, off for an unmarked one, and the editor, the menu mark and the boxes follow.
TEST_F(WindowTest, AppliedDocumentTakesItsStoredViewOnlyMark) {
    window->Settings().StoreViewOnlyMark("/docs/marked.atx2", true);
    DocumentState state;
    state.path = "/docs/marked.atx2";
    state.viewOnly = false;
    window->ApplyDocumentState(state);
    Idle();
    EXPECT_TRUE(window->Document().viewOnly);
    EXPECT_TRUE(Editor().isReadOnly());
    EXPECT_EQ(ShownMark(cmd::ViewOnly), Mark::On);
    EXPECT_FALSE(window->FormatToolBar().NameBox().isEnabled());

    state.path = "/docs/plain.atx2";
    state.viewOnly = true;
    window->ApplyDocumentState(state);
    Idle();
    EXPECT_FALSE(window->Document().viewOnly);
    EXPECT_FALSE(Editor().isReadOnly());
    EXPECT_TRUE(window->FormatToolBar().SizeBox().isEnabled());
}

TEST_F(WindowTest, FirstStartStandsAtTheCornerWithASizeOfItsOwn) {
    // With no stored rectangle the window stands at 0,0 with at least its minimum size.
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_GE(window->width(), CMainWnd::kMinWidth);
    EXPECT_GE(window->height(), CMainWnd::kMinHeight);
}

TEST_F(WindowTest, StoredRectangleIsUsed) {
    StoreSettings(40, 50, 500, 360);
    OpenWindow();
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(window->size(), QSize(500, 360));
}

// Each negative coordinate alone is raised to 0; the other keeps its stored value.
TEST_F(WindowTest, NegativeLeftOrTopIsRaisedToZero) {
    StoreSettings(-30, 70, 480, 320);
    OpenWindow();
    EXPECT_EQ(window->pos(), QPoint(0, 70));
    StoreSettings(90, -4, 480, 320);
    OpenWindow();
    EXPECT_EQ(window->pos(), QPoint(90, 0));
}

TEST_F(WindowTest, TheWindowCannotBeMadeSmallerThanItsMinimum) {
    window->resize(100, 50);
    // A smaller request is held at the minimum in both directions.
    EXPECT_EQ(window->size(), QSize(CMainWnd::kMinWidth, CMainWnd::kMinHeight));
}

// Face and size are set on characters 0 to 4 and the caret left at 2 inside them; the row must
// hold the moved and resized rectangle, and 360 twips stored as 18 points.
TEST_F(WindowTest, CloseWritesTheConfigRowWithTheBoxesValues) {
    window->move(33, 44);
    window->resize(600, 400);
    Editor().setPlainText("text");
    Select(0, 4);
    CharFormat face;
    face.dwMask = CFM_FACE | CFM_SIZE;
    face.szFaceName = "IPAMincho";
    face.yHeight = 360;
    Editor().SetSelectionCharFormat(face);
    Select(2, 2);
    CloseWindow(); // the pending idle pass brings the boxes in step first

    settingstest::SqliteProbe probe(SettingsPath());
    const auto rows = probe.Query("SELECT X, Y, W, H, FLAG, FNAME, FSIZE FROM CONFIG;");
    ASSERT_EQ(rows.size(), 1u);
    // FLAG stays 0, since nothing in this test changed the flags.
    EXPECT_EQ(rows[0], (settingstest::Row{"33", "44", "600", "400", "0", "IPAMincho", "18"}));
}

TEST_F(WindowTest, ExitRunsTheCloseSequence) {
    window->OnCommand(cmd::Exit);
    EXPECT_TRUE(window->isVisible()); // posted, as the close box does
    // QTRY_VERIFY keeps processing events until the posted close has hidden the window or the wait
    // runs out.
    QTRY_VERIFY(!window->isVisible());
    settingstest::SqliteProbe probe(SettingsPath());
    EXPECT_EQ(probe.Value("SELECT count(*) FROM CONFIG;"), "1");
}

TEST_F(WindowTest, CloseStoresTheViewOnlyMarkOfTheDocument) {
    DocumentState state;
    state.path = "/docs/a.atx2";
    window->ApplyDocumentState(state);
    window->OnCommand(cmd::ViewOnly);
    CloseWindow();
    settingstest::SqliteProbe probe(SettingsPath());
    // Turning view-only on for a document with a path makes close write one FILE row for that
    // path.
    EXPECT_EQ(probe.Value("SELECT count(*) FROM FILE WHERE PATH=?;", {"/docs/a.atx2"}), "1");
}

TEST_F(WindowTest, CloseWhileMaximisedStoresTheRestoredRectangle) {
    window->move(20, 30);
    window->resize(500, 350);
    // Maximising changes the geometry; the stored row must still hold the normal rectangle set
    // before it.
    window->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(window->isMaximized());
    CloseWindow();
    settingstest::SqliteProbe probe(SettingsPath());
    EXPECT_EQ(probe.Query("SELECT X, Y, W, H FROM CONFIG;").at(0),
              (settingstest::Row{"20", "30", "500", "350"}));
}

// One row of the default-font table: the stored settings given to CreateEditor and the face and
// twips the editor must start with.
struct FontCase {
    const char* name;
    // Chooses between the stored font and the fixed-pitch face.
    bool useStoredFont;
    uint32_t flags;
    const char* storedFace;
    int32_t storedSize;
    const char* wantFace;
    // Expected height in twips.
    int32_t wantHeight;
};

class CreateEditorTest : public WindowTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(CreateEditorTest, DefaultFormatFollowsTheTable) {
    const FontCase& c = GetParam();
    // The live store is changed just before CreateEditor reads it, so no reopen is needed.
    window->Settings().flags = c.flags;
    window->Settings().fontName = c.storedFace;
    window->Settings().fontSize = c.storedSize;
    const std::unique_ptr<RtfCtrl> created = window->CreateEditor(c.useStoredFont);
    const CharFormat f = created->GetDefaultCharFormat();
    EXPECT_EQ(f.szFaceName, QString::fromUtf8(c.wantFace));
    EXPECT_EQ(f.yHeight, c.wantHeight);
    EXPECT_FALSE(f.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT));
    EXPECT_TRUE(f.dwEffects & CFE_AUTOCOLOR);
    EXPECT_FALSE(created->isVisible());
    EXPECT_EQ(created->TextLimit(), 0xFFFFFE);
    EXPECT_FALSE(created->GetModify());
    EXPECT_FALSE(created->CanUndo());
}

// A stored 14 gives 280 twips; an empty face falls back to the default face; a size of 0 or below
// falls back to 200 twips; flags 0 or 6, or useStoredFont false, ignore the stored font; a
// 36-character face is cut to its first 31 characters.
INSTANTIATE_TEST_SUITE_P(
    FontTable, CreateEditorTest,
    ::testing::Values(
        FontCase{"rememberedFont", true, 1, "IPAMincho", 14, "IPAMincho", 280},
        FontCase{"rememberedEmptyFace", true, 1, "", 12, "ＭＳ Ｐゴシック", 240},
        FontCase{"rememberedNoSize", true, 1, "IPAMincho", 0, "IPAMincho", 200},
        FontCase{"rememberedNegativeSize", true, 1, "IPAMincho", -3, "IPAMincho", 200},
        FontCase{"notRemembered", true, 0, "IPAMincho", 14, "ＭＳ Ｐゴシック", 200},
        FontCase{"otherFlagBitsOnly", true, 6, "IPAMincho", 14, "ＭＳ Ｐゴシック", 200},
        FontCase{"fixedPitchEditor", false, 1, "IPAMincho", 14, "ＭＳ ゴシック", 200},
        FontCase{"longFaceCut", true, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij", 10,
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TypedTextTakesTheDefaultFormat) {
    window->Settings().flags = SettingsStore::RememberFont;
    window->Settings().fontName = "IPAMincho";
    window->Settings().fontSize = 16;
    // A new editor built from the stored font is installed, so text typed into it must take 16
    // points.
    window->InstallDocument(window->CreateEditor(true), DocumentState{});
    Editor().setFocus();
    QTest::keyClicks(&Editor(), "abc");
    QTextCursor c(Editor().document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "IPAMincho");
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 16.0);
}

TEST_F(WindowTest, RememberFontAcrossANewStart) {
    // On: the size at the caret at close is the next start's default.
    StoreSettings(0, 0, 500, 300, SettingsStore::RememberFont, "IPAGothic", 10);
    OpenWindow();
    CharFormat size;
    size.dwMask = CFM_SIZE;
    size.yHeight = 240;
    // With no selection the 240 twips apply at the caret; close stores that size, which becomes
    // the next start's default.
    Editor().SetSelectionCharFormat(size);
    CloseWindow();
    OpenWindow();
    EXPECT_EQ(Editor().GetDefaultCharFormat().yHeight, 240);
    EXPECT_EQ(Editor().GetDefaultCharFormat().szFaceName, "IPAGothic");

    // Off (switched by its command): the stored font no longer applies.
    window->OnCommand(cmd::RememberFont);
    EXPECT_FALSE(window->Settings().flags & SettingsStore::RememberFont);
    CloseWindow();
    OpenWindow();
    // 200 twips, 10 points, is the size used when the stored font is off.
    EXPECT_EQ(Editor().GetDefaultCharFormat().yHeight, 200);
    EXPECT_EQ(Editor().GetDefaultCharFormat().szFaceName, QString::fromUtf8("ＭＳ Ｐゴシック"));
}

TEST_F(WindowTest, ASizeBoxLeftEmptyGivesTenPointsNextTime) {
    StoreSettings(0, 0, 500, 300, SettingsStore::RememberFont, "IPAGothic", 14);
    OpenWindow();
    // A stored 14 points gives 280 twips.
    EXPECT_EQ(Editor().GetDefaultCharFormat().yHeight, 280);
    QComboBox& sizeBox = window->FormatToolBar().SizeBox();
    sizeBox.setFocus();
    sizeBox.lineEdit()->selectAll();
    // Emptying the field leaves no size to store.
    QTest::keyClick(sizeBox.lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(sizeBox.currentText().isEmpty());
    CloseWindow();
    settingstest::SqliteProbe probe(SettingsPath());
    // The empty box is stored as 0, which the next start treats as no size and turns into 200
    // twips.
    EXPECT_EQ(probe.Value("SELECT FSIZE FROM CONFIG;"), "0");
    OpenWindow();
    EXPECT_EQ(Editor().GetDefaultCharFormat().yHeight, 200);
}

TEST_F(WindowTest, InstalledEditorTakesTheOldRectangle) {
    window->resize(640, 420);
    QApplication::processEvents();
    const QRect old = Editor().geometry();
    // QPointer becomes null when the old editor is deleted, which shows InstallDocument destroys
    // it.
    QPointer<RtfCtrl> previous(&Editor());
    std::unique_ptr<RtfCtrl> next = window->CreateEditor(true);
    next->setPlainText("new document");
    RtfCtrl* installed = next.get();
    window->InstallDocument(std::move(next), DocumentState{});
    EXPECT_TRUE(previous.isNull());
    EXPECT_EQ(&Editor(), installed);
    EXPECT_EQ(Editor().geometry(), old);
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_FALSE(Editor().GetModify());
    // Focus can be checked only when some window has focus, which the offscreen platform may not
    // give.
    EXPECT_TRUE(Editor().hasFocus() || !QApplication::focusWindow());
}

} // namespace
} // namespace apptest
