// Lists the USB devices reported by libplugmap.so, the device library beside the executable,
// which is loaded only while the list is built.
#pragma once

#include <string>
#include <vector>

namespace keys {

// What the library reports of one device; a field stays empty when the library gave nothing.
struct UsbDeviceRecord {
    std::u16string FriendlyName;
    std::u16string ClassName;
    std::u16string Description;
    std::u16string DeviceId;
};

// One row of the USB page's list: the text shown and the index of its record.
struct UsbListRow {
    std::u16string text;
    int recordIndex;
};

// The library's full path: libplugmap.so in the folder of the given executable.
std::string UsbDeviceLibraryPath(const std::string& executablePath);

// Loads the library at the path, enumerates its devices (those whose identifier cannot be read
// are skipped) and unloads it. Error code 2 "libplugmap.so が見つかりません。" when it cannot be
// loaded, "libplugmap.so が正しくありません。" when an export is missing.
std::vector<UsbDeviceRecord> EnumerateUsbDevices(const std::string& libraryPath);

// The rows the list shows: the first non-empty of FriendlyName, Description, ClassName; a record
// with none of them gets no row.
std::vector<UsbListRow> UsbListRows(const std::vector<UsbDeviceRecord>& records);

} // namespace keys
