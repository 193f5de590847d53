// The one modal dialog through which every key is obtained: a tab per key source the format kind
// offers (password; for DX also key file and USB device). OK validates the shown page and
// derives its key; the caller copies the key out after the dialog ended with OK.
#pragma once

#include "keys/DocumentKey.h"
#include "keys/FormatKind.h"
#include "keys/ui/TabFile.h"
#include "keys/ui/TabUsb.h"
#include "keys/ui/TabWord.h"

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QTabWidget;

namespace keys {

class KeyDialogPrompts;
class UsbDeviceMonitor;

class KeyDialog : public QDialog {
    Q_OBJECT
public:
    // usbLibraryPath: the USB device library to load; empty for libplugmap.so beside the
    // executable. Messages go through prompts, which must outlive the dialog.
    KeyDialog(FormatKind kind, bool confirmationRequired, KeyDialogPrompts& prompts,
              std::string usbLibraryPath = {}, QWidget* parent = nullptr);
    ~KeyDialog() override;

    // Sets the pages up and runs the dialog; when no page could be set up it ends as cancelled
    // without being shown.
    int exec() override;
    // Showing the dialog without exec sets the pages up the same way.
    void setVisible(bool visible) override;

    // Copies the key into out when the dialog ended with OK; false (out untouched) otherwise.
    bool CopyKey(DocumentKey& out) const;

    // The pages taking part, index i on tab i.
    const std::vector<TabPage*>& Pages() const { return pages; }

public slots:
    // A USB device was plugged in or removed: the device list is built again. When the library
    // fails now, the list stays as it was.
    void OnDeviceChange();

signals:
    // The shown page accepted its input; its key is derived next.
    void Validated();

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void done(int result) override;

private:
    void InitDialog();
    void OnOk();
    void OnTabSelected(int index);
    TabPage* CurrentPage() const;
    void ShowError(QWidget* owner, const QString& text);

    const FormatKind kind;
    const bool confirmationRequired;
    KeyDialogPrompts& prompts;

    QTabWidget* tabs = nullptr;    // 1033
    QPushButton* ok = nullptr;     // 1
    QPushButton* cancel = nullptr; // 2

    bool initialised = false;
    bool keyReady = false;
    DocumentKey key;
    std::vector<TabPage*> pages;
    TabWord word;
    TabFile file;
    TabUsb usb;
    std::unique_ptr<UsbDeviceMonitor> deviceMonitor;
};

} // namespace keys
