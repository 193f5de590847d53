/*
 * Builds the list of USB devices from a sysfs devices folder. ScanUsbDevices picks the device
 * folders (no colon, not hidden, directories) and sorts them with NaturalLess. For each folder it
 * reads the attributes into a UsbDeviceInfo. The ID comes from idVendor, idProduct and serial,
 * with the folder name when there is no serial. The description is the product string, the
 * friendly name joins manufacturer and product, and the class comes from bDeviceClass or the first
 * interface. A missing attribute leaves its field empty, and a folder that cannot be listed gives
 * an empty list.
 */
#include "plugmap/UsbDeviceScan.h"

#include "plugmap/SysfsAttribute.h"
#include "plugmap/UsbClassName.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace plugmap {

namespace {

namespace fs = std::filesystem;

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A hexadecimal attribute of at most `maxDigits` digits ("0781\n"), surrounding spaces allowed.
std::optional<unsigned> ReadHex(const std::string& path, std::size_t maxDigits) {
    auto bytes = ReadAttributeBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    // Spaces, tabs, carriage returns and newlines around the digits are ignored.
    std::size_t first = bytes->find_first_not_of(" \t\r\n");
    std::size_t last = bytes->find_last_not_of(" \t\r\n");
    // The digit limit also bounds the value (at most 0xFFFF for 4 digits), so the unsigned sum
    // cannot overflow. Empty or all-blank content is rejected.
    if (first == std::string::npos || last - first + 1 > maxDigits) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        char c = (*bytes)[i];
        unsigned digit;
        if (IsAsciiDigit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // "0781" gives 0x781, which is 1921.
        value = value * 16 + digit;
    }
    return value;
}

void AppendHex4(std::u16string& out, unsigned value) {
    const char16_t* digits = u"0123456789ABCDEF";
    // Writes four digits, high nibble first, with leading zeros: 0x781 becomes "0781".
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.push_back(digits[(value >> shift) & 0xF]);
    }
}

std::u16string DeviceIdOf(const std::string& folder, const std::string& portName) {
    auto vendor = ReadHex(folder + "/idVendor", 4);
    auto product = ReadHex(folder + "/idProduct", 4);
    if (!vendor || !product) {
        return std::u16string();
    }
    // Vendor 0x0781, product 0x5567 and serial "ABC123" give "USB\VID_0781&PID_5567\ABC123".
    // Without a serial, the folder name such as "1-4.2" ends the ID.
    std::u16string id = u"USB\\VID_";
    AppendHex4(id, *vendor);
    id += u"&PID_";
    AppendHex4(id, *product);
    id += u"\\";
    std::u16string serial = ReadAttributeText(folder + "/serial");
    // Sysfs names are ASCII ("1-4.2", "usb1"); decoding keeps any odd byte visible as U+FFFD.
    id += serial.empty() ? DecodeAttributeText(portName) : serial;
    return id;
}

// Compares case-insensitively for ASCII letters only. The match must end at a space or at the end
// of the text, so "Kingston" matches "Kingston DataTraveler" but not "KingstonX".
bool StartsWithWord(const std::u16string& text, const std::u16string& word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        char16_t a = text[i], b = word[i];
        if (a >= u'a' && a <= u'z') {
            a = static_cast<char16_t>(a - 32);
        }
        if (b >= u'a' && b <= u'z') {
            b = static_cast<char16_t>(b - 32);
        }
        if (a != b) {
            return false;
        }
    }
    return text.size() == word.size() || text[word.size()] == u' ';
}

// "SanDisk" and "Cruzer Blade" give "SanDisk Cruzer Blade"; a product that already starts with
// the manufacturer's name ("Kingston DataTraveler") is not given it twice.
std::u16string FriendlyNameOf(const std::u16string& manufacturer, const std::u16string& product) {
    // An empty manufacturer gives the product as it is, which may itself be empty.
    if (manufacturer.empty() || StartsWithWord(product, manufacturer)) {
        return product;
    }
    if (product.empty()) {
        return manufacturer;
    }
    return manufacturer + u" " + product;
}

// The class of the interface with the lowest name ("1-1:1.0" before "1-1:1.1"); interfaces
// are the subfolders whose names hold a colon.
std::optional<unsigned> FirstInterfaceClass(const std::string& folder) {
    std::vector<std::string> interfaces;
    std::error_code ec;
    // The error_code overloads keep exceptions out; any listing error just ends the loop with what
    // was found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.find(':') != std::string::npos && it->is_directory(ec)) {
            interfaces.push_back(std::move(name));
        }
    }
    // Natural order puts "1-1:1.2" before "1-1:1.10".
    std::sort(interfaces.begin(), interfaces.end(), NaturalLess);
    for (const auto& name : interfaces) {
        // An interface whose class file cannot be read is skipped in favour of the next one.
        if (auto code = ReadHex(folder + "/" + name + "/bInterfaceClass", 2)) {
            return code;
        }
    }
    return std::nullopt;
}

std::u16string ClassNameOf(const std::string& folder) {
    auto deviceClass = ReadHex(folder + "/bDeviceClass", 2);
    // 00h leaves the class to the interfaces; EFh (composite devices such as webcams) says
    // little, so the first interface names it better.
    if (deviceClass && *deviceClass != 0x00 && *deviceClass != 0xEF) {
        return UsbClassName(*deviceClass);
    }
    if (auto interfaceClass = FirstInterfaceClass(folder)) {
        return UsbClassName(*interfaceClass);
    }
    // When no interface class is found, 00h gives empty text, EFh gives "USB Miscellaneous
    // Device", and an unreadable bDeviceClass gives empty text.
    return deviceClass ? UsbClassName(*deviceClass) : std::u16string();
}

} // namespace

// Compares runs of digits by numeric value and other bytes one by one, so "usb2" sorts before
// "usb10" and "1-9" before "1-10".
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
            std::size_t i0 = i, j0 = j;
            while (i0 < a.size() && a[i0] == '0') {
                ++i0;
            }
            while (j0 < b.size() && b[j0] == '0') {
                ++j0;
            }
            std::size_t i1 = i0, j1 = j0;
            while (i1 < a.size() && IsAsciiDigit(a[i1])) {
                ++i1;
            }
            while (j1 < b.size() && IsAsciiDigit(b[j1])) {
                ++j1;
            }
            // Without leading zeros, the longer run is the larger number.
            if (i1 - i0 != j1 - j0) {
                return i1 - i0 < j1 - j0;
            }
            int order = a.compare(i0, i1 - i0, b, j0, j1 - j0);
            if (order != 0) {
                return order < 0;
            }
            // With equal values, fewer leading zeros comes first: "1-1" before "1-01".
            if (i1 - i != j1 - j) {
                return i1 - i < j1 - j;
            }
            i = i1, j = j1;
        } else {
            if (a[i] != b[j]) {
                // Casting to unsigned char makes bytes of 0x80 and above sort after ASCII whether
                // char is signed or not.
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            }
            ++i, ++j;
        }
    }
    // When one name is a prefix of the other, the shorter sorts first; two equal names compare as
    // not less.
    return a.size() - i < b.size() - j;
}

std::vector<UsbDeviceInfo> ScanUsbDevices(const std::string& devicesFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(devicesFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        // Interface folders (with a colon) and hidden entries are skipped. is_directory follows
        // symbolic links, so links to device folders count as directories.
        if (name.empty() || name[0] == '.' || name.find(':') != std::string::npos ||
            !it->is_directory(typeError)) {
            continue;
        }
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), NaturalLess);

    std::vector<UsbDeviceInfo> devices;
    devices.reserve(names.size());
    for (const auto& name : names) {
        std::string folder = devicesFolder + "/" + name;
        UsbDeviceInfo device;
        // The description keeps the product string alone, while the friendly name prefixes the
        // manufacturer when the product lacks it.
        device.deviceId = DeviceIdOf(folder, name);
        std::u16string manufacturer = ReadAttributeText(folder + "/manufacturer");
        device.description = ReadAttributeText(folder + "/product");
        device.friendlyName = FriendlyNameOf(manufacturer, device.description);
        device.className = ClassNameOf(folder);
        devices.push_back(std::move(device));
    }
    return devices;
}

} // namespace plugmap
