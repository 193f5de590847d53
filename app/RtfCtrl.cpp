/*
 * Extends QTextEdit with the rich-edit operations that the window's commands call. Character and
 * paragraph formats are read and written through the richtext helpers, using dwMask for the
 * uniform attributes and dwEffects for on and off effects. It adds toggles for effects, alignment
 * and numbering, indent steps, colour and font dialogs through UiPrompts, and a context menu
 * driven by a CommandTarget. Typing, input-method commits and pastes are checked against textLimit
 * first, and the editor beeps instead when the result would be too long. WrappedLines is marked
 * stale whenever the default or widget font changes.
 */
#include "app/RtfCtrl.h"

#include "app/CommandIds.h"
#include "app/UiPrompts.h"
#include "app/WaitCursor.h"
#include "app/WrappedLines.h"
#include "app/dialogs/FormatTables.h"
#include "richtext/SelectionFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>

using namespace richtext;

namespace {

// 400 twips is 20 points per indent step.
constexpr int kIndentStep = 400; // twips

struct ContextItem {
    int id; // 0: separator
    const char* text;
};

// The paragraph item's mnemonic differs from the Format menu's on purpose.
constexpr ContextItem kContextMenu[] = {
    {cmd::Cut, "切り取り(&T)"},
    {cmd::Copy, "コピー(&C)"},
    {cmd::Paste, "貼り付け(&P)"},
    {0, nullptr},
    {cmd::FontDialog, "フォント(&F)..."},
    {cmd::EffectsDialog, "文字飾り(&E)..."},
    {cmd::ParagraphDialog, "段落(&A)..."},
    {cmd::ListDialog, "箇条書きと段落番号(&N)..."},
};

// Whether a key's text is typed into the text (printable characters, Enter, Tab).
bool InsertsText(const QString& text) {
    // Only the first character decides: carriage return from Enter, Tab, or anything from space
    // upward except DEL. Backspace and other control characters never count as inserting text.
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == u'\r' || c == u'\t' || (c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

} // namespace

// findController gets the same textLimit member that Fits checks typing and pastes against.
RtfCtrl::RtfCtrl(QWidget* parent, FindMessages& messages)
    : QTextEdit(parent), lines(new WrappedLines(*document())), findController(*this, messages) {
    findController.SetTextLimit(textLimit);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The editor always stands on white; text in the automatic colour is black on it.
    QPalette p = palette();
    // All three colour groups are set so that inactive, disabled and read-only states keep the
    // white page.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, Qt::white);
        p.setColor(g, QPalette::Text, Qt::black);
    }
    setPalette(p);
}

RtfCtrl::~RtfCtrl() = default;

CharFormat RtfCtrl::GetSelectionCharFormat(uint32_t flags) const {
    return GetCharFormat(textCursor(), flags);
}

void RtfCtrl::SetSelectionCharFormat(const CharFormat& format, uint32_t flags) {
    QTextCursor cursor = textCursor();
    SetCharFormat(cursor, format, flags);
    // With an empty selection the cursor carries the format for the text typed next.
    setTextCursor(cursor);
}

ParaFormat RtfCtrl::GetParaFormat() const {
    return richtext::GetParaFormat(textCursor());
}

// Unlike SetSelectionCharFormat, this cursor copy is not written back to the widget.
void RtfCtrl::SetParaFormat(const ParaFormat& format) {
    QTextCursor cursor = textCursor();
    richtext::SetParaFormat(cursor, format);
}

void RtfCtrl::SetDefaultCharFormat(const CharFormat& format) {
    richtext::SetDefaultCharFormat(*document(), format);
    // The cursor of an empty editor takes the new format for the first text typed.
    if (document()->isEmpty()) {
        QTextCursor cursor = textCursor();
        cursor.setCharFormat(document()->begin().charFormat());
        setTextCursor(cursor);
    }
    // Marks every wrapped line stale, as changeEvent does, since the default font has changed.
    lines->InvalidateAll();
}

CharFormat RtfCtrl::GetDefaultCharFormat() const {
    return richtext::GetDefaultCharFormat(*document());
}

int RtfCtrl::TextLength() const {
    // characterCount includes the closing paragraph separator, so an empty document gives 0.
    return document()->characterCount() - 1;
}

bool RtfCtrl::GetModify() const {
    return document()->isModified();
}

void RtfCtrl::SetModify(bool modified) {
    document()->setModified(modified);
}

void RtfCtrl::SetReadOnly(bool readOnly) {
    setReadOnly(readOnly);
    // Read-only still allows selecting with mouse and keyboard; clearing it restores full editing.
    setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                     : Qt::TextEditorInteraction);
}

bool RtfCtrl::CanUndo() const {
    return document()->isUndoAvailable();
}

bool RtfCtrl::CanRedo() const {
    return document()->isRedoAvailable();
}

bool RtfCtrl::CanPasteAny() const {
    // Only the formats offered are looked at: reading a large clipboard on every idle pass
    // would cost as much as the clipboard is big.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasHtml());
}

bool RtfCtrl::SelectionEmpty() const {
    return !textCursor().hasSelection();
}

LinePlace RtfCtrl::CurrentLine() const {
    // Measured from the selection start, so a selection made upward or downward reports the same
    // line.
    return lines->Locate(textCursor().selectionStart());
}

void RtfCtrl::ClearSelection() {
    // A read-only editor is left as it is; otherwise the selection is deleted (nothing when it is
    // empty) and the cursor written back.
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void RtfCtrl::SwitchEffect(int effectRow) {
    WaitCursor wait;
    const EffectRow& row = EffectTable[effectRow];
    CharFormat format = GetSelectionCharFormat();
    // Mixed becomes set throughout; uniform is flipped.
    if (format.dwMask & row.mask)
        format.dwEffects ^= row.effect;
    else
        format.dwEffects |= row.effect;
    // Only this effect's mask bit is written, so the selection's other attributes stay as they
    // are. For example, uniform non-bold text has its mask bit set and the effect clear, so XOR
    // sets bold.
    format.dwMask = row.mask;
    SetSelectionCharFormat(format);
}

void RtfCtrl::AlignParagraphs(int alignmentIndex) {
    WaitCursor wait;
    ParaFormat format;
    format.dwMask = PFM_ALIGNMENT;
    // Only alignment is written, taken from AlignmentTable at the given index.
    format.wAlignment = AlignmentTable[alignmentIndex];
    SetParaFormat(format);
}

void RtfCtrl::SwitchNumbering(uint16_t numbering) {
    WaitCursor wait;
    const ParaFormat current = GetParaFormat();
    ParaFormat format;
    format.dwMask = PFM_NUMBERING;
    // Asking again for the numbering already on throughout turns it off. A different style, or a
    // mixed selection (mask bit clear), gets the requested one.
    const bool alreadyOn = (current.dwMask & PFM_NUMBERING) && current.wNumbering == numbering;
    format.wNumbering = alreadyOn ? PFN_NONE : numbering;
    SetParaFormat(format);
}

void RtfCtrl::IncreaseIndent() {
    ParaFormat format = GetParaFormat();
    // With no uniform offset, the indent restarts at one step with zero offset. With a uniform
    // offset, a uniform start grows by one step (800 becomes 1200) and a mixed start resets to one
    // step.
    if (!(format.dwMask & PFM_OFFSET)) {
        format.dxStartIndent = kIndentStep;
        format.dxOffset = 0;
    } else if (format.dwMask & PFM_STARTINDENT) {
        format.dxStartIndent += kIndentStep;
    } else {
        format.dxStartIndent = kIndentStep;
    }
    // Start and offset are both written, so the chosen offset applies across the whole selection.
    format.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    SetParaFormat(format);
}

void RtfCtrl::DecreaseIndent() {
    ParaFormat format = GetParaFormat();
    int32_t s = format.dxStartIndent;
    int32_t o = format.dxOffset;
    if (!(format.dwMask & PFM_OFFSET)) {
        s = 0;
        o = 0;
    } else {
        // A mixed start counts as 0 and gives -400 here. For example, start 200 and offset 100
        // give t = -200, so the offset becomes 300 and the start 0, and later lines stay at 300.
        int32_t t = (format.dwMask & PFM_STARTINDENT) ? s - kIndentStep : -kIndentStep;
        if (t < 0) {
            // The later lines keep their place: the offset takes up what the start lost below 0.
            o -= t;
            t = 0;
        }
        s = t;
    }
    // Start plus offset never goes below 0: start 0 with offset -200 gets offset 0.
    if (s + o < 0)
        o = -s;
    format.dxStartIndent = s;
    format.dxOffset = o;
    format.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    SetParaFormat(format);
}

// Shared by both colour commands. flags choose the range read and written, mask the attribute
// written, autoEffect the effect bit cleared, and colour the member read and set.
void RtfCtrl::ChooseColour(UiPrompts& prompts, QWidget* owner, uint32_t flags, uint32_t mask,
                           uint32_t autoEffect, ColorRef CharFormat::*colour) {
    CharFormat format = GetSelectionCharFormat(flags);
    // The dialog starts from the current colour member even when the selection is mixed.
    const std::optional<ColorRef> chosen = prompts.ChooseColor(owner, format.*colour);
    if (!chosen)
        return;
    WaitCursor wait;
    // The automatic bit is cleared and only mask is written, so the chosen colour changes and
    // nothing else does.
    format.dwEffects &= ~autoEffect;
    format.dwMask = mask;
    format.*colour = *chosen;
    SetSelectionCharFormat(format, flags);
}

void RtfCtrl::ChooseTextColor(UiPrompts& prompts, QWidget* owner) {
    ChooseColour(prompts, owner, SCF_SELECTION, CFM_COLOR, CFE_AUTOCOLOR, &CharFormat::crTextColor);
}

void RtfCtrl::ChooseBackColor(UiPrompts& prompts, QWidget* owner) {
    // With SCF_WORD an empty selection inside a word stands for the whole word.
    ChooseColour(prompts, owner, SCF_SELECTION | SCF_WORD, CFM_BACKCOLOR, CFE_AUTOBACKCOLOR,
                 &CharFormat::crBackColor);
}

void RtfCtrl::ChooseFont(UiPrompts& prompts, QWidget* owner) {
    const CharFormat current = GetSelectionCharFormat();
    const uint32_t mask = current.dwMask;
    // Attributes whose mask bit is clear, meaning mixed across the selection, start the dialog
    // empty, zero or off. Style and effects are offered only when all of their bits are uniform.
    FontChoice start;
    start.face = (mask & CFM_FACE) ? current.szFaceName : QString();
    start.pitchAndFamily = current.bPitchAndFamily;
    start.heightTwips = (mask & CFM_SIZE) ? current.yHeight : 0;
    start.styleOffered = (mask & CFM_BOLD) && (mask & CFM_ITALIC);
    start.bold = (mask & CFM_BOLD) && (current.dwEffects & CFE_BOLD);
    start.italic = (mask & CFM_ITALIC) && (current.dwEffects & CFE_ITALIC);
    start.effectsOffered = (mask & CFM_UNDERLINE) && (mask & CFM_STRIKEOUT) && (mask & CFM_COLOR);
    start.underline = (mask & CFM_UNDERLINE) && (current.dwEffects & CFE_UNDERLINE);
    start.strikeout = (mask & CFM_STRIKEOUT) && (current.dwEffects & CFE_STRIKEOUT);
    start.color = current.crTextColor;
    start.autoColor = current.dwEffects & CFE_AUTOCOLOR;
    start.charSetKnown = mask & CFM_CHARSET;
    start.charSet = current.bCharSet;

    const std::optional<FontChoice> chosen = prompts.ChooseFont(owner, start);
    if (!chosen)
        return;
    WaitCursor wait;
    // Only what the dialog offered is written.
    CharFormat format;
    format.dwMask = 0;
    format.dwEffects = 0;
    // An empty face or a zero height from the dialog leaves those attributes of the selection
    // untouched.
    if (!chosen->face.isEmpty()) {
        format.dwMask |= CFM_FACE;
        // The face name is cut to kFaceNameMax characters.
        format.szFaceName = chosen->face.left(kFaceNameMax);
        format.bPitchAndFamily = chosen->pitchAndFamily;
    }
    if (chosen->heightTwips > 0) {
        format.dwMask |= CFM_SIZE;
        format.yHeight = chosen->heightTwips;
    }
    // The offered flags, not the dialog's answer, decide which groups are written, so a mixed bold
    // and italic selection keeps its mix.
    if (start.styleOffered) {
        format.dwMask |= CFM_BOLD | CFM_ITALIC;
        format.dwEffects |= (chosen->bold ? CFE_BOLD : 0) | (chosen->italic ? CFE_ITALIC : 0);
    }
    if (start.effectsOffered) {
        format.dwMask |= CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
        format.dwEffects |= (chosen->underline ? CFE_UNDERLINE : 0) |
                            (chosen->strikeout ? CFE_STRIKEOUT : 0) |
                            (chosen->autoColor ? CFE_AUTOCOLOR : 0);
        format.crTextColor = chosen->color;
    }
    if (chosen->charSetKnown) {
        format.dwMask |= CFM_CHARSET;
        format.bCharSet = chosen->charSet;
    }
    SetSelectionCharFormat(format);
}

std::unique_ptr<QMenu> RtfCtrl::CreateContextMenu() {
    // Parented to the editor and returned as unique_ptr, so the menu is deleted when the caller's
    // pointer goes.
    auto menu = std::make_unique<QMenu>(this);
    for (const ContextItem& item : kContextMenu) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        const int id = item.id;
        if (commandTarget) {
            // Enabled states are read once, when the menu is built. Each action calls OnCommand
            // with its id, and the connection ends with the menu.
            action->setEnabled(commandTarget->QueryCommandState(id).enabled);
            CommandTarget* target = commandTarget;
            connect(action, &QAction::triggered, menu.get(),
                    [target, id] { target->OnCommand(id); });
        } else {
            // Without a command target every item is shown, but disabled.
            action->setEnabled(false);
        }
    }
    return menu;
}

void RtfCtrl::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    // exec blocks until the menu closes, and the menu is deleted on return.
    menu->exec(event->globalPos());
}

bool RtfCtrl::Fits(qsizetype count) const {
    const QTextCursor cursor = textCursor();
    // The input replaces the selection, so the selection's length is subtracted: length 100, a
    // selection of 10 and 3 typed characters give 93.
    const qsizetype after =
        qsizetype(TextLength()) - (cursor.selectionEnd() - cursor.selectionStart()) + count;
    return after <= textLimit;
}

void RtfCtrl::keyPressEvent(QKeyEvent* event) {
    // Ctrl combinations pass unchecked even when they carry text, and only printable input, Enter
    // and Tab are measured. A read-only editor skips the check.
    if (!isReadOnly() && !(event->modifiers() & Qt::ControlModifier) &&
        InsertsText(event->text()) && !Fits(event->text().size())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RtfCtrl::inputMethodEvent(QInputMethodEvent* event) {
    // Only the committed string is measured; preedit text is not in the document.
    if (!isReadOnly() && !event->commitString().isEmpty() && !Fits(event->commitString().size())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void RtfCtrl::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source)
        return;
    qsizetype incoming = 0;
    // Rich pastes are measured after converting the HTML to plain text; other pastes by their
    // plain text.
    if (source->hasHtml() && acceptRichText())
        incoming = QTextDocumentFragment::fromHtml(source->html()).toPlainText().size();
    else
        incoming = source->text().size();
    // A paste that would not fit is refused whole, not cut short.
    if (!Fits(incoming)) {
        QApplication::beep();
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void RtfCtrl::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    // The base class runs first, so the new font is in effect before the wrapped lines are marked
    // stale.
    if (event->type() == QEvent::FontChange)
        lines->InvalidateAll();
}
