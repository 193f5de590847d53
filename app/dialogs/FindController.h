// Find and replace in one editor: owns the editor's find state and its find or replace
// dialog, answers the dialog's requests and runs the searches on the editor's text. The editor
// owns one and forwards its find operations and commands to it.
#pragma once

#include "app/dialogs/FindState.h"

#include <QObject>
#include <cstdint>
#include <limits>

class FindMessages;
class QTextEdit;

class FindController : public QObject {
    Q_OBJECT
public:
    FindController(QTextEdit& editor, FindMessages& messages);
    // Closes an open dialog without giving it a say in the editor any more.
    ~FindController() override;

    // Replacements that would make the text longer than this are refused, as typing is.
    void SetTextLimit(int limit) { textLimit = limit; }

    FindState& State() { return state; }
    const FindState& State() const { return state; }

    // Shows the dialog of kind (FindReplaceDialog::kFindOnly or kFindReplace), closing one of
    // the other kind first; the same kind again only comes to the front.
    void OpenFindDialog(int kind);
    // Next-find command: repeats the last search, or opens the find dialog before any.
    void RepeatFind();
    // One search in the stored direction; the not-found message when it fails.
    void FindNext();
    // One search in the stored direction that selects the match; false leaves the selection.
    bool SearchOnce();
    // Replaces every match from the start of the text, then puts the caret at 0.
    void ReplaceAll();
    bool SelectionIsFindText() const;
    void ReadFindDialogState();
    // The selection's first line: leading line breaks skipped, cut at the next one.
    QString InitialFindText() const;
    // The dialog's requests; only the first flag of FR_DIALOGTERM, FR_FINDNEXT, FR_REPLACE,
    // FR_REPLACEALL that is set is acted on.
    void OnFindReplace(uint32_t flags);

private:
    uint32_t SearchFlags() const;
    void ReportNotFound();
    // Replaces the selection as one undoable step, in the format of its first character.
    void ReplaceSelection(const QString& text);
    bool Fits(int textLength, int replaced, qsizetype inserted) const;

    QTextEdit& editor;
    FindMessages& messages;
    FindState state;
    int textLimit = std::numeric_limits<int>::max();
};
