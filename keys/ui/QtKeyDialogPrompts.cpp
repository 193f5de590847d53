#include "keys/ui/QtKeyDialogPrompts.h"

#include <QFileDialog>

namespace keys {

void QtKeyDialogPrompts::ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                     QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

std::optional<QString> QtKeyDialogPrompts::ChooseOpenFile(QWidget* owner, const QString& filter) {
    // The filter's text names the pattern the user knows; the pattern Qt matches follows it.
    const QString path = QFileDialog::getOpenFileName(owner, QString(), QString(), filter, nullptr,
                                                      QFileDialog::HideNameFilterDetails);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace keys
