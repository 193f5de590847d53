/*
 * Holds the device snapshot shared by the C exports. Refresh scans outside the lock and only swaps
 * the vector in under it, so readers wait only for the swap. Copy reads one field under the lock
 * and writes it out through CopyBounded. Release empties the snapshot, and later copies report no
 * value until the next Refresh.
 */
#include "plugmap/DeviceTable.h"

#include "plugmap/PlugmapApi.h"

#include <algorithm>
#include <limits>

namespace plugmap {

bool CopyBounded(const std::u16string& text, char16_t* buffer, int32_t bufferSize) {
    if (buffer == nullptr || bufferSize < 1) {
        return false;
    }
    // bufferSize is at least 1 here, so room is at least 0 and one slot always remains for the
    // terminator.
    std::size_t room = static_cast<std::size_t>(bufferSize) - 1;
    std::size_t length = std::min(text.size(), room);
    // With bufferSize 5, room is 4. If the fourth unit is a high surrogate, length drops to 3 and
    // the buffer gets three units plus NUL rather than half a pair.
    if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 &&
        text[length - 1] <= 0xDBFF) {
        --length;
    }
    std::copy_n(text.data(), length, buffer);
    buffer[length] = u'\0';
    return true;
}

int32_t DeviceTable::Refresh(const std::string& devicesFolder) {
    // The sysfs scan runs before the lock is taken, so a slow scan does not block concurrent Copy
    // calls.
    std::vector<UsbDeviceInfo> fresh = ScanUsbDevices(devicesFolder);
    std::lock_guard<std::mutex> lock(mutex);
    devices = std::move(fresh);
    constexpr std::size_t max = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::min(devices.size(), max));
}

int32_t DeviceTable::Copy(int32_t index, DeviceField field, char16_t* buffer,
                          int32_t bufferSize) const {
    if (buffer == nullptr || bufferSize < 1) {
        return ResultBadArgument;
    }
    std::lock_guard<std::mutex> lock(mutex);
    // A negative index is rejected before the cast to size_t, which would otherwise make it huge.
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size()) {
        return ResultNoValue;
    }
    const UsbDeviceInfo& device = devices[static_cast<std::size_t>(index)];
    const std::u16string* text = nullptr;
    switch (field) {
    case DeviceField::DeviceId:
        text = &device.deviceId;
        break;
    case DeviceField::FriendlyName:
        text = &device.friendlyName;
        break;
    case DeviceField::Description:
        text = &device.description;
        break;
    case DeviceField::ClassName:
        text = &device.className;
        break;
    }
    // text stays null for a field value outside the enum; an empty string is reported as no value
    // rather than copied.
    if (text == nullptr || text->empty()) {
        return ResultNoValue;
    }
    return CopyBounded(*text, buffer, bufferSize) ? ResultOk : ResultBadArgument;
}

void DeviceTable::Release() {
    std::lock_guard<std::mutex> lock(mutex);
    devices.clear();
    // clear keeps capacity; shrink_to_fit asks for that memory to be released too.
    devices.shrink_to_fit();
}

} // namespace plugmap
