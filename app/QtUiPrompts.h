// The real prompts: Qt's message box, colour dialog and font dialog, and modal dialogs run with
// their own event loop.
#pragma once

#include "app/UiPrompts.h"

class QtUiPrompts : public UiPrompts {
public:
    PromptAnswer MessageBox(QWidget* owner, const QString& text, const QString& caption,
                            PromptIcon icon, PromptButtons buttons) override;
    std::optional<richtext::ColorRef> ChooseColor(QWidget* owner,
                                                  richtext::ColorRef initial) override;
    std::optional<FontChoice> ChooseFont(QWidget* owner, const FontChoice& initial) override;
    int RunDialog(QDialog& dialog) override;
};
