/*
 * Runs find and replace for one QTextEdit with the Windows control's flags. The modeless
 * FindReplaceDialog reports each button through Notify to OnFindReplace, which copies the dialog's
 * fields into state with ReadFindDialogState before acting. SearchOnce selects the next match from
 * the current selection, and ReplaceSelection and ReplaceAll replace within the text limit.
 * state.findDialog is cleared when the dialog reports its end, so OpenFindDialog builds a new one.
 */
#include "app/dialogs/FindController.h"

#include "app/dialogs/FindMessages.h"
#include "app/dialogs/TextMatch.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The document keeps paragraph ends as U+2029 and line breaks as U+2028 where the Windows
// control has CR and LF.
bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

int TextLength(const QTextDocument& document) {
    // characterCount includes the final paragraph end, which is left out here: the text "ab" gives
    // 3, and so 2.
    return document.characterCount() - 1;
}

QTextCharFormat FormatOfFirstChar(QTextDocument& document, int start) {
    QTextCursor probe(&document);
    // charFormat reports the character before the cursor, so one past start yields the format of
    // the character at start.
    probe.setPosition(start + 1);
    return probe.charFormat();
}

} // namespace

FindController::FindController(QTextEdit& editor, FindMessages& messages)
    : editor(editor), messages(messages) {}

FindController::~FindController() {
    if (FindReplaceDialog* dialog = state.findDialog) {
        // Disconnecting first keeps anything the closing dialog sends from reaching this
        // controller while it is being destroyed.
        dialog->disconnect(this);
        dialog->close();
    }
}

void FindController::OpenFindDialog(int kind) {
    // A dialog of the other kind is closed and replaced rather than reused.
    if (state.findDialog && state.findDialogKind != kind) {
        state.findDialog->close();
        state.findDialog = nullptr;
    }
    if (!state.findDialog) {
        QString initial = InitialFindText();
        // When the selection gives no text, the last search text is offered again.
        if (initial.isEmpty())
            initial = state.findText;
        uint32_t flags = 0;
        if (state.searchDown)
            flags |= FR_DOWN;
        if (!state.ignoreCase)
            flags |= FR_MATCHCASE;
        if (state.wholeWord)
            flags |= FR_WHOLEWORD;
        // The new dialog starts from the stored direction, case and whole-word choices.
        auto* dialog = new FindReplaceDialog(kind, initial, state.replaceText, flags, &editor);
        connect(dialog, &FindReplaceDialog::Notify, this, &FindController::OnFindReplace);
        state.findDialog = dialog;
        state.findDialogKind = kind;
    }
    state.findDialog->show();
    state.findDialog->raise();
    state.findDialog->activateWindow();
}

void FindController::RepeatFind() {
    // With nothing to repeat yet, the find-only dialog asks for a text.
    if (state.findText.isEmpty())
        OpenFindDialog(FindReplaceDialog::kFindOnly);
    else
        FindNext();
}

void FindController::OnFindReplace(uint32_t flags) {
    if (flags & FR_DIALOGTERM) {
        // The dialog has ended, so the next OpenFindDialog builds a fresh one; focus returns to
        // the editor.
        state.findDialog = nullptr;
        editor.activateWindow();
        editor.setFocus();
        return;
    }
    // The wait cursor stays off the not-found message.
    bool found = true;
    if (flags & FR_FINDNEXT) {
        WaitCursor wait;
        ReadFindDialogState();
        found = SearchOnce();
    } else if (flags & FR_REPLACE) {
        WaitCursor wait;
        ReadFindDialogState();
        // The selection is replaced only when it is the current find text; the search then moves
        // on either way.
        if (SelectionIsFindText())
            ReplaceSelection(state.replaceText);
        found = SearchOnce();
    } else if (flags & FR_REPLACEALL) {
        WaitCursor wait;
        ReadFindDialogState();
        ReplaceAll();
    }
    if (!found)
        ReportNotFound();
}

void FindController::ReadFindDialogState() {
    const FindReplaceDialog* dialog = state.findDialog;
    if (!dialog)
        return;
    const uint32_t flags = dialog->Flags();
    state.findText = dialog->FindWhat();
    // A find-only dialog has no replace field, so the earlier replacement text is kept.
    if (state.findDialogKind == FindReplaceDialog::kFindReplace)
        state.replaceText = dialog->ReplaceWith();
    state.searchDown = flags & FR_DOWN;
    state.ignoreCase = !(flags & FR_MATCHCASE);
    state.wholeWord = flags & FR_WHOLEWORD;
}

QString FindController::InitialFindText() const {
    const QString selected = editor.textCursor().selectedText();
    qsizetype begin = 0;
    // Leading line breaks are skipped and the text stops at the next one: a paragraph end, "foo",
    // a paragraph end and "bar" give "foo".
    while (begin < selected.size() && IsLineBreak(selected[begin]))
        ++begin;
    qsizetype end = begin;
    while (end < selected.size() && !IsLineBreak(selected[end]))
        ++end;
    return selected.mid(begin, end - begin);
}

bool FindController::SelectionIsFindText() const {
    const QTextCursor cursor = editor.textCursor();
    // A length mismatch rules out a match before any text is compared.
    if (cursor.selectionEnd() - cursor.selectionStart() != state.findText.size())
        return false;
    return SameText(cursor.selectedText(), state.findText, !state.ignoreCase);
}

uint32_t FindController::SearchFlags() const {
    uint32_t flags = 0;
    if (!state.ignoreCase)
        flags |= FR_MATCHCASE;
    if (state.wholeWord)
        flags |= FR_WHOLEWORD;
    return flags;
}

bool FindController::SearchOnce() {
    QTextCursor cursor = editor.textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    uint32_t flags = SearchFlags();
    TextRange range;
    // A selection from 4 to 7 searches from 5; an empty selection at 4 searches from 4.
    if (state.searchDown) {
        // One past the start of a selection, so that repeated searches move on and overlapping
        // matches are found.
        range = {start + (end != start ? 1 : 0), TextLength(*editor.document())};
        flags |= FR_DOWN;
    } else {
        // Upwards, the range's first bound is the selection start and its second is 0.
        range = {std::max(start, 0), 0};
    }
    const TextRange match =
        FindInText(editor.document()->toRawText(), state.findText, range, flags);
    if (!match.Found())
        return false;
    cursor.setPosition(match.cpMin);
    cursor.setPosition(match.cpMax, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    return true;
}

void FindController::FindNext() {
    if (!SearchOnce())
        ReportNotFound();
}

void FindController::ReportNotFound() {
    messages.ShowNotFound(QStringLiteral("“") + state.findText +
                          QStringLiteral("”が見つかりません。"));
}

bool FindController::Fits(int textLength, int replaced, qsizetype inserted) const {
    // Values are widened to qsizetype before adding: a length of 10 with 3 characters replaced by
    // 5 gives 12, which must not exceed the limit.
    return qsizetype(textLength) - replaced + inserted <= textLimit;
}

void FindController::ReplaceSelection(const QString& text) {
    QTextCursor cursor = editor.textCursor();
    if (editor.isReadOnly() || !Fits(TextLength(*editor.document()),
                                     cursor.selectionEnd() - cursor.selectionStart(), text.size()))
        return;
    // The replacement takes the format of the first character it replaces.
    cursor.insertText(text, FormatOfFirstChar(*editor.document(), cursor.selectionStart()));
    editor.setTextCursor(cursor);
}

void FindController::ReplaceAll() {
    QTextDocument& document = *editor.document();
    QTextCursor caret = editor.textCursor();
    caret.setPosition(0);
    editor.setTextCursor(caret);

    // Searching upwards from position 0 finds nothing; a read-only editor takes no replacement.
    if (state.searchDown && !editor.isReadOnly()) {
        // Each search starts where the last replacement ended, so a replacement that contains
        // the search text is not searched again. The text is kept in step with the document
        // instead of being read again for every match.
        QString text = document.toRawText();
        const uint32_t flags = SearchFlags() | FR_DOWN;
        QTextCursor edit(&document);
        edit.beginEditBlock(); // one undo step and one layout for the whole run
        for (int from = 0;;) {
            const TextRange match =
                FindInText(text, state.findText, {from, int(text.size())}, flags);
            if (!match.Found() ||
                !Fits(int(text.size()), match.cpMax - match.cpMin, state.replaceText.size()))
                break;
            const QTextCharFormat format = FormatOfFirstChar(document, match.cpMin);
            edit.setPosition(match.cpMin);
            edit.setPosition(match.cpMax, QTextCursor::KeepAnchor);
            edit.insertText(state.replaceText, format);
            text.replace(match.cpMin, match.cpMax - match.cpMin, state.replaceText);
            // Finding "a" and replacing it with "aa" in "a" replaces 0 to 1, then searches from 2
            // and stops.
            from = match.cpMin + int(state.replaceText.size());
        }
        edit.endEditBlock();
    }

    // The caret ends at position 0, whatever was replaced.
    caret = editor.textCursor();
    caret.setPosition(0);
    editor.setTextCursor(caret);
}
