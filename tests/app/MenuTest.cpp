/*
 * Checks the main window's menus, key bindings, status-bar prompts, tooltips, toolbars, version
 * box and help command against fixed expectations. The MenuTest fixture, built on WindowFixture,
 * adds IdOf and Dump. IdOf maps an action back to its command number by scanning the window's
 * whole command range. Dump flattens a menu tree into indented strings, so an entire menu bar
 * compares in a single EXPECT_EQ. Tests drive the window through its actions, simulated keys and
 * events, or OnCommand. They then read the status bar, the widgets, or what the scripted prompts
 * recorded.
 */
#include "app/CommandIds.h"
#include "app/EditToolBar.h"
#include "app/HelpViewer.h"
#include "app/TriStateToolButton.h"
#include "tests/app/WindowFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <set>

namespace apptest {
namespace {

// Fixture that adds lookup and dump helpers over the window built by WindowFixture.
class MenuTest : public WindowFixture {
protected:
    // The command of an action of the window, or 0.
    int IdOf(const QAction* action) const {
        // Linear scan over every command number, so the cost is one Action lookup per id in the
        // range.
        for (int id = cmd::First; id <= cmd::Last; ++id)
            if (window->Action(id) == action)
                return id;
        // Separators, submenu entries and any action the window does not register under an id all
        // come back as 0.
        return 0;
    }

    // One line per entry, two spaces of indent per level: "text #id", "---", or a submenu's
    // title followed by its entries.
    void Dump(const QList<QAction*>& entries, int depth, std::vector<std::string>& out) const {
        // For example, depth 2 gives four spaces, which matches the nested import and export
        // entries in the expected list.
        const std::string indent(size_t(depth) * 2, ' ');
        for (const QAction* a : entries) {
            if (a->isSeparator())
                out.push_back(indent + "---");
            else if (a->menu()) {
                // A submenu's title line carries no id; its entries follow one level deeper.
                out.push_back(indent + a->text().toStdString());
                Dump(a->menu()->actions(), depth + 1, out);
            } else
                out.push_back(indent + a->text().toStdString() + " #" + std::to_string(IdOf(a)));
        }
    }
};

TEST_F(MenuTest, MenuBarHoldsEveryTextInOrder) {
    // Entries are in menu order, not id order: paste (40015) comes before clear (40014), and
    // insert date (40020) sits in its own menu after the format commands.
    const std::vector<std::string> expected = {
        "ファイル(&F)",
        "  新規(&N)\tCtrl+N #40001",
        "  開く(&O)...\tCtrl+O #40002",
        "  上書き保存(&S)\tCtrl+S #40003",
        "  名前をつけて保存(&A)...\tCtrl+Shift+S #40004",
        "  ---",
        "  インポート(&I)",
        "    Quillvex V1形式(&1) #40005",
        "    Quillvex A形式(&2) #40006",
        "  エクスポート(&E)",
        "    Quillvex V1形式(&1) #40007",
        "    Quillvex A形式(&2) #40008",
        "  ---",
        "  終了(&X) #40009",
        "編集(&E)",
        "  元に戻す(&U)\tCtrl+Z #40010",
        "  やり直す(&Y)\tCtrl+Y #40011",
        "  ---",
        "  切り取り(&T)\tCtrl+X #40012",
        "  コピー(&C)\tCtrl+C #40013",
        "  貼り付け(&P)\tCtrl+V #40015",
        "  クリア(&L)\tDEL #40014",
        "  すべて選択(&A)\tCtrl+A #40016",
        "  ---",
        "  検索(&F)...\tCtrl+F #40017",
        "  次を検索(&N)\tF3 #40018",
        "  置換(&R)...\tCtrl+H #40019",
        "  ---",
        "  表示専用(&O) #40038",
        "  フォントを記憶(&S) #40043",
        "書式(&O)",
        "  フォント(&F)... #40021",
        "  文字飾り(&E)... #40022",
        "  段落(&P)... #40023",
        "  箇条書きと段落番号(&N)... #40024",
        "挿入(&I)",
        "  日付と時刻(&D)... #40020",
        "ヘルプ(&H)",
        "  目次の表示(&H)...\tF1 #40039",
        "  ---",
        "  バージョン情報(&A)... #40040",
        "  ---",
        "  関連付け(&F)",
        "    ファイルの関連付け(&A) #40041",
        "    関連付けの解除(&U) #40042",
    };
    std::vector<std::string> actual;
    // Dumping starts at the top-level menu titles, which are submenu entries of the bar and so
    // carry no id.
    Dump(window->menuBar()->actions(), 0, actual);
    EXPECT_EQ(actual, expected);
}

TEST_F(MenuTest, ExactlyThirteenKeysAreBound) {
    const std::map<std::string, int> expected = {
        {"Ctrl+A", 40016},       {"Ctrl+B", 40029}, {"Ctrl+F", 40017}, {"Ctrl+H", 40019},
        {"Ctrl+I", 40030},       {"Ctrl+N", 40001}, {"Ctrl+O", 40002}, {"Ctrl+S", 40003},
        {"Ctrl+Shift+S", 40004}, {"Ctrl+U", 40031}, {"Ctrl+Y", 40011}, {"Ctrl+Z", 40010},
        {"F3", 40018},
    };
    std::map<std::string, int> bound;
    // findChildren reaches toolbar-only actions too. PortableText keeps the key names independent
    // of the system locale.
    for (QAction* a : window->findChildren<QAction*>())
        for (const QKeySequence& key : a->shortcuts())
            bound[key.toString(QKeySequence::PortableText).toStdString()] = IdOf(a);
    EXPECT_EQ(bound, expected);
}

TEST_F(MenuTest, KeysReachTheirCommandsFromTheEditor) {
    Editor().setPlainText("abc def");
    // Positions 0 to 3 cover "abc".
    Select(0, 3);
    Editor().setFocus();
    Idle();
    QTest::keyClick(&Editor(), Qt::Key_B, Qt::ControlModifier);
    Idle();
    // Ctrl+B is a window shortcut, yet it fires with focus in the editor, and the bold button then
    // shows as on.
    EXPECT_EQ(ShownMark(cmd::Bold), Mark::On);
    // Ctrl+X is the editor's own key: the selection goes to the clipboard all the same.
    QTest::keyClick(&Editor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Editor().toPlainText(), QString(" def"));
    // DEL deletes through the editor's keyboard handling.
    Select(0, 1);
    QTest::keyClick(&Editor(), Qt::Key_Delete);
    EXPECT_EQ(Editor().toPlainText(), QString("def"));
}

TEST_F(MenuTest, PromptsAndTooltipsComeFromTheStringTable) {
    struct Text {
        int id;
        const char* prompt;
        const char* tooltip;
    };
    const Text texts[] = {
        {40001, "新しいドキュメントを作成します。", "新規"},
        {40004, "現在のドキュメントを新しい名前で保存します。", "名前を付けて保存"},
        {40009, "ドキュメントの保存を確認し、アプリケーションを終了します。", ""},
        {40011, "直前の取り消しをやり直す。", "やり直し"},
        {40019, "指定された文字列を、ほかの文字列に置き換えます。", "置換"},
        {40020, "今日の日付と現在の時刻を挿入します。", "日付/時刻"},
        {40024, "行頭文字を挿入します。", "箇条書き"},
        {40035, "右に揃えます。", "右寄せ"},
        {40039, "ヘルプ トピックを表示します。", "目次"},
        {40043, "終了時にフォント情報を記憶します。", ""},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.id);
        EXPECT_EQ(Action(t.id).statusTip(), QString::fromUtf8(t.prompt));
        // An empty tooltip string skips the tooltip check for that id, and only its prompt is
        // compared.
        if (*t.tooltip) {
            EXPECT_EQ(Action(t.id).toolTip(), QString::fromUtf8(t.tooltip));
        }
    }
    EXPECT_EQ(window->FormatToolBar().NameBox().statusTip(),
              QString::fromUtf8("選択範囲のフォントを変更します。"));
    EXPECT_EQ(window->FormatToolBar().SizeBox().statusTip(),
              QString::fromUtf8("選択範囲のフォント サイズを変更します。"));
    // Tooltips on toolbar buttons only: not in menus, not on the boxes.
    for (const QMenu* menu : window->menuBar()->findChildren<QMenu*>())
        EXPECT_FALSE(menu->toolTipsVisible());
    EXPECT_TRUE(window->FormatToolBar().NameBox().toolTip().isEmpty());
    EXPECT_TRUE(window->FormatToolBar().SizeBox().toolTip().isEmpty());
}

TEST_F(MenuTest, PointerOverAButtonOrBoxShowsItsPromptInPaneZero) {
    QToolBar& bar = window->StandardToolBar();
    QWidget* button = nullptr;
    for (auto* b : bar.findChildren<TriStateToolButton*>())
        if (b->defaultAction() == &Action(cmd::Find))
            button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8("検索"));
    // The event is sent straight to the button, so the real pointer position plays no part.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QString::fromUtf8("指定された文字列を検索します。"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    // Leaving the button clears the prompt it set.
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());

    // The same enter event is reused for the size box, which shows its own prompt although it has
    // no tooltip.
    QApplication::sendEvent(&window->FormatToolBar().SizeBox(), &enter);
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QString::fromUtf8("選択範囲のフォント サイズを変更します。"));
}

TEST_F(MenuTest, AHighlightedMenuItemShowsItsPrompt) {
    // showStatusText sends the action's status tip to the window, which is what a highlighted menu
    // item does.
    Action(cmd::About).showStatusText(window.get());
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QString::fromUtf8("プログラム情報、バージョン、著作権を表示します。"));
}

TEST_F(MenuTest, ToolbarsHoldTheirButtonsInOrder) {
    // Separators become 0, and the two combo boxes get the markers 1001 and 1002. Tool buttons map
    // to their command id, and any other widget is skipped.
    auto entries = [this](const QToolBar& bar) {
        std::vector<int> ids;
        for (QAction* a : bar.actions()) {
            if (a->isSeparator()) {
                ids.push_back(0);
                continue;
            }
            QWidget* w = bar.widgetForAction(a);
            if (w == &window->FormatToolBar().NameBox())
                ids.push_back(1001);
            else if (w == &window->FormatToolBar().SizeBox())
                ids.push_back(1002);
            else if (auto* b = qobject_cast<QToolButton*>(w))
                ids.push_back(IdOf(b->defaultAction()));
        }
        return ids;
    };
    EXPECT_EQ(entries(window->StandardToolBar()),
              (std::vector<int>{40001, 40002, 40003, 0, 40017, 0, 40038, 0, 40012, 40013, 40015,
                                40010, 40011, 0, 40020}));
    EXPECT_EQ(entries(window->FormatToolBar()),
              (std::vector<int>{1001, 1002, 0, 40029, 40030, 40031, 40032, 0, 40033, 40034, 40035,
                                0, 40037, 40036, 40025, 40026, 0, 40027, 40028}));
    // Every button shows an image, from the theme or from the program.
    for (const QToolBar* bar : {static_cast<const QToolBar*>(&window->StandardToolBar()),
                                static_cast<const QToolBar*>(&window->FormatToolBar())})
        for (auto* b : bar->findChildren<TriStateToolButton*>()) {
            SCOPED_TRACE(IdOf(b->defaultAction()));
            // Each button must give a non-null 16x16 pixmap from its icon.
            EXPECT_FALSE(b->icon().pixmap(16, 16).isNull());
        }
}

TEST_F(MenuTest, VersionBoxShowsItsTexts) {
    // Runs when the box is shown through prompts. A failing ASSERT here returns only from this
    // lambda, so dialogsRun is still counted.
    prompts.inspectDialog = [](QDialog& box) {
        EXPECT_EQ(box.windowTitle(), QString::fromUtf8("バージョン情報 [Quillvex DX]"));
        std::set<QString> texts;
        for (const QLabel* l : box.findChildren<QLabel*>())
            if (!l->text().isEmpty())
                texts.insert(l->text());
        // The set keeps each distinct non-empty label text once, so only presence is tested.
        EXPECT_TRUE(texts.count("Quillvex DX v.2.02+"));
        bool hasIcon = false;
        for (const QLabel* l : box.findChildren<QLabel*>())
            hasIcon |= !l->pixmap().isNull();
        EXPECT_TRUE(hasIcon);
        const auto buttons = box.findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), QString("&OK"));
        EXPECT_TRUE(buttons[0]->isDefault());
    };
    Idle();
    window->OnCommand(cmd::About);
    EXPECT_EQ(prompts.dialogsRun, 1);
}

TEST_F(MenuTest, HelpWithoutItsFileSaysSo) {
    Idle();
    // The fixture provides no help file, so the command must report it with a warning box instead
    // of opening a window.
    window->OnCommand(cmd::HelpContents);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, QString::fromUtf8("ヘルプファイルが見つかりません。"));
    EXPECT_EQ(prompts.boxes[0].icon, PromptIcon::Warning);
    // Focus returns to the editor, or nothing holds focus at all.
    EXPECT_TRUE(Editor().hasFocus() || !QApplication::focusWidget());
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

TEST_F(MenuTest, HelpFileOpensInItsOwnWindowOnce) {
    const std::string path = dir / "quillvex.html";
    qvxtest::WriteWholeFile(path, "<html><body><h1>目次</h1><p>使い方</p></body></html>");
    ShowHelpFile(*window, path, prompts);
    // The second call for the same file must reuse the browser rather than create another.
    ShowHelpFile(*window, path, prompts);
    const auto browsers = window->findChildren<QTextBrowser*>();
    ASSERT_EQ(browsers.size(), 1);
    EXPECT_TRUE(browsers[0]->isVisible());
    EXPECT_TRUE(browsers[0]->isWindow());
    EXPECT_TRUE(browsers[0]->toPlainText().contains(QString::fromUtf8("目次")));
    EXPECT_TRUE(prompts.boxes.empty());
    // The help path is the given path with ".html" appended.
    EXPECT_EQ(HelpFilePath("/opt/q/quillvex"), "/opt/q/quillvex.html");
}

} // namespace
} // namespace apptest
