// Display names for the class codes the USB Implementers Forum defines for devices and
// interfaces ("USB Mass Storage" for 08h).
#pragma once

#include <string>

namespace plugmap {

// Class 00h means "given per interface" and has no name: empty. A code without an entry of
// its own gives "USB Class xx" (two upper-case hex digits), so the device still has a name.
std::u16string UsbClassName(unsigned classCode);

} // namespace plugmap
