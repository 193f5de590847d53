// The application's KeyProvider: runs one KeyDialog per request.
#pragma once

#include "keys/ui/KeyDialogPrompts.h"
#include "keys/ui/KeyProvider.h"

#include <string>

namespace keys {

class DialogKeyProvider : public KeyProvider {
public:
    // usbLibraryPath: the USB device library to load; empty for libplugmap.so beside the
    // executable.
    explicit DialogKeyProvider(KeyDialogPrompts& prompts, std::string usbLibraryPath = {});

    bool GetKey(QWidget* parent, FormatKind kind, bool confirmationRequired,
                DocumentKey& out) override;

private:
    KeyDialogPrompts& prompts;
    std::string usbLibraryPath;
};

} // namespace keys
