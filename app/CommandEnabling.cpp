/*
 * Answers the idle pass for each command: EvaluateCommand maps a command number to its enabled
 * flag and mark, drawing on an EnablingFacts snapshot. The snapshot passes the modified, undo,
 * redo and paste questions straight to the editor on every call. It caches the selection flag, the
 * text length and both formats in optionals, so a pass over many commands queries each of those
 * once. Nothing here resets a cached value, so a snapshot reflects the editor as it was when first
 * asked.
 */
#include "app/CommandEnabling.h"

#include "app/CommandIds.h"
#include "app/RtfCtrl.h"
#include "app/dialogs/FormatTables.h"

using namespace richtext;

EnablingFacts::EnablingFacts(const RtfCtrl& e, bool isViewOnly, bool remember)
    : editor(e), viewOnly(isViewOnly), rememberFont(remember) {}

bool EnablingFacts::Modified() {
    return editor.GetModify();
}

bool EnablingFacts::CanUndo() {
    return editor.CanUndo();
}

bool EnablingFacts::CanRedo() {
    return editor.CanRedo();
}

bool EnablingFacts::CanPaste() {
    return editor.CanPasteAny();
}

bool EnablingFacts::SelectionEmpty() {
    // The value is filled on the first call, and later calls on the same snapshot reuse it.
    if (!selectionEmpty)
        selectionEmpty = editor.SelectionEmpty();
    return *selectionEmpty;
}

int EnablingFacts::TextLength() {
    if (!textLength)
        textLength = editor.TextLength();
    return *textLength;
}

const CharFormat& EnablingFacts::CharFormat() {
    if (!charFormat)
        charFormat = editor.GetSelectionCharFormat();
    return *charFormat;
}

const ParaFormat& EnablingFacts::ParaFormat() {
    if (!paraFormat)
        paraFormat = editor.GetParaFormat();
    return *paraFormat;
}

namespace {

// Marked when the attribute is the same over the selection and on; half-marked when mixed.
Mark MarkFor(bool same, bool on) {
    if (!same)
        return Mark::Indeterminate;
    return on ? Mark::On : Mark::Off;
}

} // namespace

CommandState EvaluateCommand(int id, EnablingFacts& facts) {
    const bool editable = !facts.ViewOnly();
    switch (id) {
    case cmd::ImportA:
    case cmd::ExportA:
        // These two are disabled whatever the editor's state.
        return {false, Mark::None};
    case cmd::Save:
        return {facts.Modified(), Mark::None};
    case cmd::Undo:
        return {facts.CanUndo(), Mark::None};
    case cmd::Redo:
        return {facts.CanRedo(), Mark::None};
    case cmd::Cut:
    case cmd::Clear:
        // Cut and Clear change the text, so they also need an editable document; Copy below needs
        // only a selection.
        return {!facts.SelectionEmpty() && editable, Mark::None};
    case cmd::Copy:
        return {!facts.SelectionEmpty(), Mark::None};
    case cmd::Paste:
        return {facts.CanPaste(), Mark::None};
    case cmd::SelectAll:
    case cmd::Find:
    case cmd::FindNext:
        return {facts.TextLength() > 0, Mark::None};
    case cmd::Replace:
        return {facts.TextLength() > 0 && editable, Mark::None};
    case cmd::FontDialog:
    case cmd::EffectsDialog:
    case cmd::ParagraphDialog:
    case cmd::ListDialog:
    case cmd::IndentLess:
    case cmd::IndentMore:
    case cmd::TextColor:
    case cmd::BackColor:
        return {editable, Mark::None};
    case cmd::Bold:
    case cmd::Italic:
    case cmd::Underline:
    case cmd::Strikeout: {
        // The effect table is indexed by the offset from Bold, so Bold through Strikeout must stay
        // consecutive and in the table's order; for example, Underline gives 40031 - 40029 = row
        // 2.
        const EffectRow& row = EffectTable[id - cmd::Bold];
        const auto& format = facts.CharFormat();
        // The mask bit is set only when the attribute is uniform over the selection; when it is
        // clear, the button is half-marked whatever dwEffects holds.
        return {editable, MarkFor(format.dwMask & row.mask, format.dwEffects & row.effect)};
    }
    case cmd::AlignLeft:
    case cmd::AlignCenter:
    case cmd::AlignRight: {
        const auto& format = facts.ParaFormat();
        return {editable, MarkFor(format.dwMask & PFM_ALIGNMENT,
                                  format.wAlignment == AlignmentTable[id - cmd::AlignLeft])};
    }
    case cmd::Bullets:
    case cmd::Numbering: {
        const auto& format = facts.ParaFormat();
        // Bullets is compared with PFN_BULLET and Numbering with PFN_ARABIC, so numbering of any
        // other style leaves the Numbering button released.
        const uint16_t numbering = id == cmd::Bullets ? PFN_BULLET : PFN_ARABIC;
        return {editable, MarkFor(format.dwMask & PFM_NUMBERING, format.wNumbering == numbering)};
    }
    case cmd::ViewOnly:
        // This stays enabled in view-only mode, so the mode can be switched off again.
        return {true, facts.ViewOnly() ? Mark::On : Mark::Off};
    case cmd::RememberFont:
        return {true, facts.RememberFont() ? Mark::On : Mark::Off};
    // Any other number, such as New or Open, comes out enabled and unmarked.
    default:
        return {true, Mark::None};
    }
}
