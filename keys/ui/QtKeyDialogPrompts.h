// The real prompts of the key dialog: Qt's message box and file dialog, each run modally.
#pragma once

#include "keys/ui/KeyDialogPrompts.h"

namespace keys {

class QtKeyDialogPrompts : public KeyDialogPrompts {
public:
    void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                     QMessageBox::Icon icon) override;
    std::optional<QString> ChooseOpenFile(QWidget* owner, const QString& filter) override;
};

} // namespace keys
