// Lists the USB devices of a sysfs tree (/sys/bus/usb/devices, or a fake copy in tests) with
// the four strings the library hands out.
#pragma once

#include <string>
#include <vector>

namespace plugmap {

struct UsbDeviceInfo {
    // "USB\VID_vvvv&PID_pppp\serial" in upper-case hex; the sysfs port name ("1-4.2") stands
    // in for a missing serial. Empty when the vendor or product number cannot be read.
    std::u16string deviceId;
    std::u16string friendlyName; // manufacturer and product
    std::u16string description;  // product
    std::u16string className;    // device class, else the first interface's class
};

// The devices under `devicesFolder` in natural order of their sysfs names ("1-2" before
// "1-10"); interface entries ("1-1:1.0") are skipped. A missing folder gives no devices.
std::vector<UsbDeviceInfo> ScanUsbDevices(const std::string& devicesFolder);

// Compares names by runs: digits by number, everything else byte by byte.
bool NaturalLess(const std::string& a, const std::string& b);

} // namespace plugmap
