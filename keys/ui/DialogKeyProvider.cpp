/*
 * Builds a new KeyDialog for each request with the stored prompts and library path, and hands out
 * the key only when the dialog was accepted and holds one.
 */
#include "keys/ui/DialogKeyProvider.h"

#include "keys/ui/KeyDialog.h"

#include <utility>

namespace keys {

DialogKeyProvider::DialogKeyProvider(KeyDialogPrompts& prompts, std::string usbLibraryPath)
    : prompts(prompts), usbLibraryPath(std::move(usbLibraryPath)) {}

bool DialogKeyProvider::GetKey(QWidget* parent, FormatKind kind, bool confirmationRequired,
                               DocumentKey& out) {
    KeyDialog dialog(kind, confirmationRequired, prompts, usbLibraryPath, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return dialog.CopyKey(out);
}

} // namespace keys
