// The main window's menu bar and its accelerator keys, as tables.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

struct Accelerator {
    QKeyCombination key;
    int id;
};

// The only keys the window binds itself; the editor handles its own cut, copy, paste and delete.
std::span<const Accelerator> AcceleratorTable();

// The menu text of a command ("新規(&N)\tCtrl+N"), the part after the tab naming its key; empty
// for a command that is not in the menu bar.
QString MenuText(int id);

// Fills the menu bar: every item is the action actionFor gives for its command, so the menus,
// the keys and the toolbars share one action per command. Returns the popups and submenus made.
std::vector<QMenu*> BuildMenuBar(QMenuBar& bar, const std::function<QAction*(int)>& actionFor);
