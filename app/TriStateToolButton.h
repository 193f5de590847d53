// A toolbar button for one command action that shows three marks: released, pressed, and the
// half-pressed look of a selection that is mixed. The mark lives on the action.
#pragma once

#include "app/CommandState.h"

#include <QToolButton>

class QAction;
class QToolBar;

class TriStateToolButton : public QToolButton {
public:
    TriStateToolButton(QAction* action, QToolBar* bar);

    // Sets the action's check state and its indeterminate flag; buttons showing it repaint.
    static void SetMark(QAction* action, Mark mark);
    static bool IsIndeterminate(const QAction* action);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Adds a TriStateToolButton for the action to the toolbar.
TriStateToolButton* AddCommandButton(QToolBar& bar, QAction* action);
