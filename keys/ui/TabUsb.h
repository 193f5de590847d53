// The USB page: the devices the USB device library reports, one row each; the selected device's
// identifier is the key.
#pragma once

#include "keys/UsbDeviceLibrary.h"
#include "keys/ui/TabPage.h"

#include <string>
#include <vector>

class QTreeWidget;

namespace keys {

class TabUsb : public TabPage {
    Q_OBJECT
public:
    // libraryPath: the library to load; empty for libplugmap.so beside the executable.
    explicit TabUsb(std::string libraryPath);
    ~TabUsb() override;

    void InitPage(FormatKind kind, bool confirmationRequired) override;
    void SetFirstFocus() override;
    int GetTemplateId() const override { return 113; }
    QString GetTitle() const override;
    std::optional<QString> Validate(FormatKind kind, bool confirmationRequired) override;
    void DeriveKey(FormatKind kind, DocumentKey& buffer) override;

    // Rebuilds the list from a fresh enumeration; nothing without a page window. An error of the
    // library leaves the list and the records as they were and propagates.
    void Refresh();

    const std::vector<UsbDeviceRecord>& Records() const { return records; }

protected:
    void BuildControls(const DialogUnits& units) override;

private:
    std::string LibraryPath() const;

    std::string libraryPath;
    QTreeWidget* list = nullptr; // 1053
    std::vector<UsbDeviceRecord> records;
};

} // namespace keys
