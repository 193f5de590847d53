// Prompts that answer from a script instead of the user, and record what was asked. A prompt
// the test did not script fails the test.
#pragma once

#include "app/UiPrompts.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace apptest {

struct ShownBox {
    QString text;
    QString caption;
    PromptIcon icon;
    PromptButtons buttons;
    bool hasOwner;
};

class ScriptedPrompts : public UiPrompts {
public:
    PromptAnswer MessageBox(QWidget* owner, const QString& text, const QString& caption,
                            PromptIcon icon, PromptButtons buttons) override;
    std::optional<richtext::ColorRef> ChooseColor(QWidget* owner,
                                                  richtext::ColorRef initial) override;
    std::optional<FontChoice> ChooseFont(QWidget* owner, const FontChoice& initial) override;
    int RunDialog(QDialog& dialog) override;

    // Message boxes: every box shown, answered in turn from answers (OK when none is left).
    std::vector<ShownBox> boxes;
    std::deque<PromptAnswer> answers;

    // Colour dialog: the colour each was started with; the answers in turn (nothing = cancel).
    std::vector<richtext::ColorRef> colorStarts;
    std::deque<std::optional<richtext::ColorRef>> colorAnswers;

    // Font dialog: what each was started with; the answer made from the start.
    std::vector<FontChoice> fontStarts;
    std::function<std::optional<FontChoice>(const FontChoice&)> fontAnswer;

    // The program's own dialogs: inspected, then ended with dialogResult.
    std::function<void(QDialog&)> inspectDialog;
    int dialogResult = 0;
    int dialogsRun = 0;
};

} // namespace apptest
