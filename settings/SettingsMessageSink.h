// Where the settings store sends the one message box it can show; the application puts it
// on screen, tests record it.
#pragma once

#include <string>

enum class MessageIcon {
    Exclamation,
};

class SettingsMessageSink {
public:
    virtual ~SettingsMessageSink() = default;

    // A modal box with an OK button; all texts are UTF-8.
    virtual void ShowMessage(const std::string& text, MessageIcon icon,
                             const std::string& caption) = 0;
};
