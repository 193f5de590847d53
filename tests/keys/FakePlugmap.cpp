// A stand-in device library with a fixed set of awkward devices, for the loader's tests.
// Built twice: complete, and with FAKE_PLUGMAP_BROKEN lacking one export.
#include "plugmap/PlugmapApi.h"

#include <string>

namespace {

// One device row; a null pointer makes the matching getter report ResultNoValue.
struct FakeDevice {
    const char16_t* id; // null: the identifier cannot be read
    const char16_t* friendly;
    const char16_t* description;
    const char16_t* className;
};

// There are six rows. One has no readable identifier. One has only an identifier and a class name,
// and one has an identifier alone. One has an empty friendly name next to a description, and one
// has a friendly name in non-ASCII text.
const FakeDevice devices[] = {
    {u"USB\\VID_0781&PID_5567\\A1", u"SanDisk Cruzer", u"Cruzer", u"USB Mass Storage"},
    {nullptr, u"Unreadable", u"Unreadable", u"Unreadable"},
    {u"USB\\VID_1111&PID_2222\\B2", nullptr, nullptr, u"USB Mass Storage"},
    {u"USB\\VID_3333&PID_4444\\C3", nullptr, nullptr, nullptr},
    {u"USB\\VID_5555&PID_6666\\D4", u"", u"Only a description", u"Hub"},
    {u"USB\\VID_7777&PID_8888\\E5", u"フラッシュメモリ", nullptr, nullptr},
};
// Derived from the array, so a new row also changes what PlgmGetDeviceData reports.
constexpr int32_t deviceCount = sizeof(devices) / sizeof(devices[0]);

// Copies at most size-1 code units and then a NUL, so a long value is cut short but still reports
// ResultOk. For example, size 3 with "Hub" writes 'H', 'u' and NUL.
int32_t Copy(const char16_t* value, char16_t* buffer, int32_t size) {
    if (value == nullptr) {
        return plugmap::ResultNoValue;
    }
    std::u16string s(value);
    int32_t n = 0;
    for (; n < size - 1 && n < static_cast<int32_t>(s.size()); ++n) {
        buffer[n] = s[n];
    }
    buffer[n] = u'\0';
    return plugmap::ResultOk;
}

// A pointer-to-member template lets one function serve every getter; an index outside 0 to
// deviceCount-1 gives ResultNoValue.
template <const char16_t* FakeDevice::*Field>
int32_t Get(int32_t index, char16_t* buffer, int32_t size) {
    if (index < 0 || index >= deviceCount) {
        return plugmap::ResultNoValue;
    }
    return Copy(devices[index].*Field, buffer, size);
}

} // namespace

extern "C" {

// The argument is ignored; the table is fixed, so this only returns its size.
PLUGMAP_EXPORT int32_t PlgmGetDeviceData(int32_t) {
    return deviceCount;
}
PLUGMAP_EXPORT int32_t PlgmGetDeviceIdW(int32_t i, char16_t* b, int32_t n) {
    return Get<&FakeDevice::id>(i, b, n);
}
PLUGMAP_EXPORT int32_t PlgmGetFriendlyNameW(int32_t i, char16_t* b, int32_t n) {
    return Get<&FakeDevice::friendly>(i, b, n);
}
PLUGMAP_EXPORT int32_t PlgmGetDescriptionW(int32_t i, char16_t* b, int32_t n) {
    return Get<&FakeDevice::description>(i, b, n);
}
#ifndef FAKE_PLUGMAP_BROKEN
// Left out when FAKE_PLUGMAP_BROKEN is defined, which makes the library lack this export.
PLUGMAP_EXPORT int32_t PlgmGetClassNameW(int32_t i, char16_t* b, int32_t n) {
    return Get<&FakeDevice::className>(i, b, n);
}
#endif
// Nothing is held between calls, so release only reports success.
PLUGMAP_EXPORT int32_t PlgmReleaseDeviceData() {
    return plugmap::ResultOk;
}

} // extern "C"
