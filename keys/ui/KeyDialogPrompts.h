// The modal questions the key dialog asks: its message boxes and the open-file dialog of the
// key-file page. The dialog reaches them only through this interface, so tests answer them
// without a modal loop.
#pragma once

#include <QMessageBox>
#include <QString>
#include <optional>

class QWidget;

namespace keys {

class KeyDialogPrompts {
public:
    virtual ~KeyDialogPrompts() = default;

    // A message box with an OK button; owner may be null (a box of its own on the screen).
    virtual void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                             QMessageBox::Icon icon) = 0;

    // The open-file dialog with a Qt name filter; the chosen file, which exists, as a full path;
    // nothing when cancelled.
    virtual std::optional<QString> ChooseOpenFile(QWidget* owner, const QString& filter) = 0;
};

} // namespace keys
