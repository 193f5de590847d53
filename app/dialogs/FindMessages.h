// How find and replace tells the user that a text was not found: the window shows it in a
// message box, tests record it.
#pragma once

#include <QString>

class FindMessages {
public:
    virtual ~FindMessages() = default;
    // Shows text in an information box with an OK button, captioned "確認 [Quillvex DX]" and
    // owned by the main window.
    virtual void ShowNotFound(const QString& text) = 0;
};
