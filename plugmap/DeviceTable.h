// The snapshot of devices that the library's exports read from: taken by one call, read by
// index, dropped by another; safe to use from several threads.
#pragma once

#include "plugmap/UsbDeviceScan.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace plugmap {

enum class DeviceField { DeviceId, FriendlyName, Description, ClassName };

class DeviceTable {
public:
    // Scans `devicesFolder` afresh; the number of devices (capped at INT32_MAX).
    int32_t Refresh(const std::string& devicesFolder);
    // Copies one field of device `index`; the export result codes of PlugmapApi.h.
    int32_t Copy(int32_t index, DeviceField field, char16_t* buffer, int32_t bufferSize) const;
    void Release();

private:
    mutable std::mutex mutex;
    std::vector<UsbDeviceInfo> devices;
};

// Copies `text` into a buffer of `bufferSize` code units with its terminator, cutting it short
// when needed but never between the two halves of a surrogate pair. False when there is no
// buffer or the size is below 1.
bool CopyBounded(const std::u16string& text, char16_t* buffer, int32_t bufferSize);

} // namespace plugmap
