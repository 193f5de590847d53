// The rules that enable and mark the commands while the program is idle, over one snapshot of
// the editor that reads each fact at most once per pass.
#pragma once

#include "app/CommandState.h"
#include "richtext/CharFormat.h"
#include "richtext/ParaFormat.h"

#include <optional>

class RtfCtrl;

class EnablingFacts {
public:
    EnablingFacts(const RtfCtrl& editor, bool viewOnly, bool rememberFont);

    bool ViewOnly() const { return viewOnly; }
    bool RememberFont() const { return rememberFont; }
    bool Modified();
    bool CanUndo();
    bool CanRedo();
    bool CanPaste();
    bool SelectionEmpty();
    int TextLength();
    const richtext::CharFormat& CharFormat();
    const richtext::ParaFormat& ParaFormat();

private:
    const RtfCtrl& editor;
    bool viewOnly;
    bool rememberFont;
    std::optional<bool> selectionEmpty;
    std::optional<int> textLength;
    std::optional<richtext::CharFormat> charFormat;
    std::optional<richtext::ParaFormat> paraFormat;
};

// The state of a command that has a handler. (Commands without one are disabled by the window.)
CommandState EvaluateCommand(int id, EnablingFacts& facts);
