#include "keys/ui/TabPage.h"

#include "keys/ui/DialogUnits.h"

#include <QKeyEvent>

namespace keys {

TabPage::TabPage() {
    setFont(KeyDialogFont());
}

TabPage::~TabPage() = default;

void TabPage::Create() {
    if (created)
        return;
    BuildControls(DialogUnits(font()));
    created = true;
}

void TabPage::keyPressEvent(QKeyEvent* event) {
    // A control that does not use Enter or Escape itself passes it on to its page; the dialog
    // acts on the request once this key press is over.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            emit OkRequested();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (event->modifiers() == Qt::NoModifier) {
            emit CancelRequested();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

} // namespace keys
