/*
 * Describes the menu bar as one flat table in which kPopup and kEnd entries open and close nested
 * menus. BuildMenuBar walks the table with a stack of open menus. MenuText searches the same table
 * for a command's text. AcceleratorTable exposes a separate list of keys and commands.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace {

constexpr int kPopup = -1; // opens a popup or submenu with the entry's text
constexpr int kEnd = -2;   // closes the innermost open popup or submenu
constexpr int kSeparator = 0;

struct MenuEntry {
    int id;
    const char* text;
};

// Every kPopup needs a matching kEnd, and every item and separator must sit inside an open popup,
// because BuildMenuBar relies on it. Five top-level popups and three submenus give eight menus.
constexpr MenuEntry kMenuBar[] = {
    {kPopup, "ファイル(&F)"},
    {40001, "新規(&N)\tCtrl+N"},
    {40002, "開く(&O)...\tCtrl+O"},
    {40003, "上書き保存(&S)\tCtrl+S"},
    {40004, "名前をつけて保存(&A)...\tCtrl+Shift+S"},
    {kSeparator, nullptr},
    {kPopup, "インポート(&I)"},
    {40005, "Quillvex V1形式(&1)"},
    {40006, "Quillvex A形式(&2)"},
    {kEnd, nullptr},
    {kPopup, "エクスポート(&E)"},
    {40007, "Quillvex V1形式(&1)"},
    {40008, "Quillvex A形式(&2)"},
    {kEnd, nullptr},
    {kSeparator, nullptr},
    {40009, "終了(&X)"},
    {kEnd, nullptr},

    {kPopup, "編集(&E)"},
    {40010, "元に戻す(&U)\tCtrl+Z"},
    {40011, "やり直す(&Y)\tCtrl+Y"},
    {kSeparator, nullptr},
    {40012, "切り取り(&T)\tCtrl+X"},
    {40013, "コピー(&C)\tCtrl+C"},
    {40015, "貼り付け(&P)\tCtrl+V"},
    {40014, "クリア(&L)\tDEL"},
    {40016, "すべて選択(&A)\tCtrl+A"},
    {kSeparator, nullptr},
    {40017, "検索(&F)...\tCtrl+F"},
    {40018, "次を検索(&N)\tF3"},
    {40019, "置換(&R)...\tCtrl+H"},
    {kSeparator, nullptr},
    {40038, "表示専用(&O)"},
    {40043, "フォントを記憶(&S)"},
    {kEnd, nullptr},

    {kPopup, "書式(&O)"},
    {40021, "フォント(&F)..."},
    {40022, "文字飾り(&E)..."},
    {40023, "段落(&P)..."},
    {40024, "箇条書きと段落番号(&N)..."},
    {kEnd, nullptr},

    {kPopup, "挿入(&I)"},
    {40020, "日付と時刻(&D)..."},
    {kEnd, nullptr},

    {kPopup, "ヘルプ(&H)"},
    {40039, "目次の表示(&H)...\tF1"},
    {kSeparator, nullptr},
    {40040, "バージョン情報(&A)..."},
    {kSeparator, nullptr},
    {kPopup, "関連付け(&F)"},
    {40041, "ファイルの関連付け(&A)"},
    {40042, "関連付けの解除(&U)"},
    {kEnd, nullptr},
    {kEnd, nullptr},
};

// 40029, 40030 and 40031 have keys here but no menu entry, so MenuText returns empty for them.
constexpr Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_A, 40016},
    {Qt::CTRL | Qt::Key_B, 40029},
    {Qt::CTRL | Qt::Key_F, 40017},
    {Qt::CTRL | Qt::Key_H, 40019},
    {Qt::CTRL | Qt::Key_I, 40030},
    {Qt::CTRL | Qt::Key_N, 40001},
    {Qt::CTRL | Qt::Key_O, 40002},
    {Qt::CTRL | Qt::Key_S, 40003},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_S, 40004},
    {Qt::CTRL | Qt::Key_U, 40031},
    {Qt::CTRL | Qt::Key_Y, 40011},
    {Qt::CTRL | Qt::Key_Z, 40010},
    {QKeyCombination(Qt::Key_F3), 40018},
};

} // namespace

std::span<const Accelerator> AcceleratorTable() {
    return kAccelerators;
}

// A linear search that returns the first entry with this id; the tab and key part stays in the
// returned text.
QString MenuText(int id) {
    for (const MenuEntry& e : kMenuBar)
        if (e.id == id)
            return QString::fromUtf8(e.text);
    return {};
}

std::vector<QMenu*> BuildMenuBar(QMenuBar& bar, const std::function<QAction*(int)>& actionFor) {
    std::vector<QMenu*> made;
    // The stack of menus still taking entries: its top receives each item, and when it is empty a
    // popup goes onto the bar itself.
    std::vector<QMenu*> open;
    for (const MenuEntry& e : kMenuBar) {
        if (e.id == kPopup) {
            const QString title = QString::fromUtf8(e.text);
            QMenu* menu = open.empty() ? bar.addMenu(title) : open.back()->addMenu(title);
            made.push_back(menu);
            open.push_back(menu);
        } else if (e.id == kEnd) {
            // Returns to the enclosing menu; after the table's last kEnd the stack is empty again.
            open.pop_back();
        } else if (e.id == kSeparator) {
            open.back()->addSeparator();
        } else {
            // actionFor is called once per item in table order, and its action is added as it is,
            // so one command keeps one shared action.
            open.back()->addAction(actionFor(e.id));
        }
    }
    // Popups come back in table order, each parent before its submenus: the file menu, then its
    // import and export submenus.
    return made;
}
