// What the editor remembers about searching: the open find or replace dialog, the last search
// and replacement texts and the options. A new document starts with a fresh one.
#pragma once

#include "app/dialogs/FindReplaceDialog.h"

#include <QPointer>
#include <QString>

struct FindState {
    QPointer<FindReplaceDialog> findDialog;            // none while no dialog is open
    int findDialogKind = FindReplaceDialog::kFindOnly; // set when a dialog is created
    QString findText;
    QString replaceText;
    bool searchDown = true;
    bool ignoreCase = true;
    bool wholeWord = false;
};
