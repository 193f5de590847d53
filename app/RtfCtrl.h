// The editor: a QTextEdit with the Windows rich-edit control's operations in its units (masked
// format records, twips, wrapped lines, a text limit) and the window's editing commands.
#pragma once

#include "app/CommandState.h"
#include "app/WrappedLines.h"
#include "app/dialogs/FindController.h"
#include "richtext/CharFormat.h"
#include "richtext/ParaFormat.h"

#include <QTextEdit>
#include <memory>

class FindMessages;
class QMenu;
class UiPrompts;

class RtfCtrl : public QTextEdit {
public:
    // The limit CreateEditor gives every editor (EM_EXLIMITTEXT).
    static constexpr int kDefaultTextLimit = 0xFFFFFE;

    // messages: where this editor's searches report a text that was not found.
    RtfCtrl(QWidget* parent, FindMessages& messages);
    ~RtfCtrl() override;

    // The window that handles the context menu's commands and decides their states.
    void SetCommandTarget(CommandTarget* target) { commandTarget = target; }

    // Format records over the selection (SCF_SELECTION, optionally SCF_WORD).
    richtext::CharFormat GetSelectionCharFormat(uint32_t flags = richtext::SCF_SELECTION) const;
    void SetSelectionCharFormat(const richtext::CharFormat& format,
                                uint32_t flags = richtext::SCF_SELECTION);
    richtext::ParaFormat GetParaFormat() const;
    void SetParaFormat(const richtext::ParaFormat& format);
    // The format of new text (SCF_DEFAULT).
    void SetDefaultCharFormat(const richtext::CharFormat& format);
    richtext::CharFormat GetDefaultCharFormat() const;

    // Typing and pasting that would make the text longer than the limit are refused.
    // Replacements are held to the same limit.
    void LimitText(int limit) {
        textLimit = limit;
        findController.SetTextLimit(limit);
    }
    int TextLimit() const { return textLimit; }
    // Characters in the text, paragraph ends included, the final one not.
    int TextLength() const;

    bool GetModify() const;
    void SetModify(bool modified);
    // Read-only still lets the user select with mouse and keyboard and copy.
    void SetReadOnly(bool readOnly);
    bool CanUndo() const;
    bool CanRedo() const;
    // Whether the clipboard holds something the editor can paste; read-only is not consulted.
    bool CanPasteAny() const;
    bool SelectionEmpty() const;

    // The line holding the start of the selection (wrapped lines count), from 0, and the
    // position of that line's first character.
    LinePlace CurrentLine() const;

    // The editing commands that go beyond QTextEdit's own.
    void ClearSelection(); // deletes the selection (WM_CLEAR)
    void SwitchEffect(int effectRow);
    void AlignParagraphs(int alignmentIndex);
    void SwitchNumbering(uint16_t numbering);
    void IncreaseIndent();
    void DecreaseIndent();
    void ChooseTextColor(UiPrompts& prompts, QWidget* owner);
    void ChooseBackColor(UiPrompts& prompts, QWidget* owner);
    void ChooseFont(UiPrompts& prompts, QWidget* owner);

    // Find and replace: this editor's own find state and dialog, so every new document starts
    // searching afresh.
    FindController& Find() { return findController; }
    void OpenFindDialog(int kind) { findController.OpenFindDialog(kind); }
    void FindNext() { findController.FindNext(); }
    bool SearchOnce() { return findController.SearchOnce(); }
    void ReplaceAll() { findController.ReplaceAll(); }
    bool SelectionIsFindText() const { return findController.SelectionIsFindText(); }
    void ReadFindDialogState() { findController.ReadFindDialogState(); }
    QString InitialFindText() const { return findController.InitialFindText(); }

    // The context menu with its items' states from the command target; shown by the editor on
    // a context-menu request and exposed for inspection.
    std::unique_ptr<QMenu> CreateContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    // The colour dialog started at the selection's colour field; OK writes that field alone.
    void ChooseColour(UiPrompts& prompts, QWidget* owner, uint32_t flags, uint32_t mask,
                      uint32_t autoEffect, richtext::ColorRef richtext::CharFormat::*colour);
    // Whether replacing the selection with count characters stays within the limit.
    bool Fits(qsizetype count) const;

    CommandTarget* commandTarget = nullptr;
    int textLimit = kDefaultTextLimit;
    WrappedLines* lines; // owned by the document
    // Declared last, so its dialog is closed before the rest of the editor goes.
    FindController findController;
};
