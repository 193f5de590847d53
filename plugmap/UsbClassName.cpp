/*
 * Maps a USB class code to a display name by a linear search of a fixed 24-entry table. Code 00h
 * gives empty text, and any code without an entry gives "USB Class" followed by two upper-case hex
 * digits.
 */
#include "plugmap/UsbClassName.h"

#include <array>
#include <utility>

namespace plugmap {

namespace {

// Base class codes from the public USB class code list, with short names in our own wording.
constexpr std::array<std::pair<unsigned, const char16_t*>, 24> ClassNames{{
    {0x01, u"USB Audio"},
    {0x02, u"USB Communications"},
    {0x03, u"USB Human Interface Device"},
    {0x05, u"USB Physical Interface Device"},
    {0x06, u"USB Imaging"},
    {0x07, u"USB Printer"},
    {0x08, u"USB Mass Storage"},
    {0x09, u"USB Hub"},
    {0x0A, u"USB Communications Data"},
    {0x0B, u"USB Smart Card"},
    {0x0D, u"USB Content Security"},
    {0x0E, u"USB Video"},
    {0x0F, u"USB Personal Healthcare"},
    {0x10, u"USB Audio/Video"},
    {0x11, u"USB Billboard"},
    {0x12, u"USB Type-C Bridge"},
    {0x13, u"USB Bulk Display"},
    {0x14, u"USB MCTP"},
    {0x3C, u"USB I3C"},
    {0xDC, u"USB Diagnostic Device"},
    {0xE0, u"USB Wireless Controller"},
    {0xEF, u"USB Miscellaneous Device"},
    {0xFE, u"USB Application Specific"},
    {0xFF, u"USB Vendor Specific"},
}};

} // namespace

std::u16string UsbClassName(unsigned classCode) {
    if (classCode == 0x00) {
        return std::u16string();
    }
    // The table is small, so each call just scans it from the start.
    for (const auto& [code, name] : ClassNames) {
        if (code == classCode) {
            return name;
        }
    }
    const char16_t* digits = u"0123456789ABCDEF";
    std::u16string name = u"USB Class ";
    // Only the low eight bits are printed: 0x3D gives "USB Class 3D", and a value above 0xFF shows
    // only its low byte.
    name.push_back(digits[(classCode >> 4) & 0xF]);
    name.push_back(digits[classCode & 0xF]);
    return name;
}

} // namespace plugmap
