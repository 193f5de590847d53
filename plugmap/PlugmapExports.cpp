// The library's C exports over one process-wide DeviceTable of the system's sysfs tree.
#include "plugmap/DeviceTable.h"
#include "plugmap/PlugmapApi.h"

#include <type_traits>

// The definitions must keep the shapes the loader resolves them as.
static_assert(std::is_same_v<decltype(&PlgmGetDeviceData), PlgmGetDeviceDataFn>);
static_assert(std::is_same_v<decltype(&PlgmGetDeviceIdW), PlgmGetStringFn>);
static_assert(std::is_same_v<decltype(&PlgmGetFriendlyNameW), PlgmGetStringFn>);
static_assert(std::is_same_v<decltype(&PlgmGetDescriptionW), PlgmGetStringFn>);
static_assert(std::is_same_v<decltype(&PlgmGetClassNameW), PlgmGetStringFn>);
static_assert(std::is_same_v<decltype(&PlgmReleaseDeviceData), PlgmReleaseDeviceDataFn>);

namespace {

constexpr const char* SystemDevicesFolder = "/sys/bus/usb/devices";

plugmap::DeviceTable& Table() {
    static plugmap::DeviceTable table;
    return table;
}

// No C++ exception may cross the C boundary into the loading program.
int32_t CopyField(int32_t index, plugmap::DeviceField field, char16_t* buffer,
                  int32_t bufferSize) noexcept {
    try {
        return Table().Copy(index, field, buffer, bufferSize);
    } catch (...) {
        return plugmap::ResultNoValue;
    }
}

} // namespace

extern "C" {

int32_t PlgmGetDeviceData(int32_t /*reserved*/) {
    try {
        return Table().Refresh(SystemDevicesFolder);
    } catch (...) {
        return 0;
    }
}

int32_t PlgmGetDeviceIdW(int32_t index, char16_t* buffer, int32_t bufferSize) {
    return CopyField(index, plugmap::DeviceField::DeviceId, buffer, bufferSize);
}

int32_t PlgmGetFriendlyNameW(int32_t index, char16_t* buffer, int32_t bufferSize) {
    return CopyField(index, plugmap::DeviceField::FriendlyName, buffer, bufferSize);
}

int32_t PlgmGetDescriptionW(int32_t index, char16_t* buffer, int32_t bufferSize) {
    return CopyField(index, plugmap::DeviceField::Description, buffer, bufferSize);
}

int32_t PlgmGetClassNameW(int32_t index, char16_t* buffer, int32_t bufferSize) {
    return CopyField(index, plugmap::DeviceField::ClassName, buffer, bufferSize);
}

int32_t PlgmReleaseDeviceData() {
    Table().Release();
    return plugmap::ResultOk;
}

} // extern "C"
