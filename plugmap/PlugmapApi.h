// The six C exports of libplugmap.so, the USB device library: one header for the library and
// for the program that loads it, so their names and shapes cannot drift apart.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
#define PLUGMAP_EXPORT __attribute__((visibility("default")))
#else
#define PLUGMAP_EXPORT
#endif

namespace plugmap {

// The library's file name, looked for beside the executable.
inline constexpr const char* LibraryFileName = "libplugmap.so";

// Size in UTF-16 code units (terminator included) of the buffers the program passes.
inline constexpr int32_t NameBufferSize = 1000;

// Results of the string exports.
inline constexpr int32_t ResultOk = 0;
inline constexpr int32_t ResultNoValue = 1;     // no such device, or the device lacks the value
inline constexpr int32_t ResultBadArgument = 2; // no buffer, or a size below 1

// Export names for dlsym.
inline constexpr const char* GetDeviceDataName = "PlgmGetDeviceData";
inline constexpr const char* GetDeviceIdName = "PlgmGetDeviceIdW";
inline constexpr const char* GetFriendlyNameName = "PlgmGetFriendlyNameW";
inline constexpr const char* GetDescriptionName = "PlgmGetDescriptionW";
inline constexpr const char* GetClassNameName = "PlgmGetClassNameW";
inline constexpr const char* ReleaseDeviceDataName = "PlgmReleaseDeviceData";

} // namespace plugmap

extern "C" {

// Takes a fresh snapshot of the devices and returns their number; the argument is reserved (0).
typedef int32_t (*PlgmGetDeviceDataFn)(int32_t reserved);
// Copies one string of device `index` of the snapshot into `buffer` (UTF-16, NUL-terminated,
// cut to bufferSize - 1 code units); ResultOk or a failure code.
typedef int32_t (*PlgmGetStringFn)(int32_t index, char16_t* buffer, int32_t bufferSize);
// Drops the snapshot; always ResultOk.
typedef int32_t (*PlgmReleaseDeviceDataFn)();

PLUGMAP_EXPORT int32_t PlgmGetDeviceData(int32_t reserved);
PLUGMAP_EXPORT int32_t PlgmGetDeviceIdW(int32_t index, char16_t* buffer, int32_t bufferSize);
PLUGMAP_EXPORT int32_t PlgmGetFriendlyNameW(int32_t index, char16_t* buffer, int32_t bufferSize);
PLUGMAP_EXPORT int32_t PlgmGetDescriptionW(int32_t index, char16_t* buffer, int32_t bufferSize);
PLUGMAP_EXPORT int32_t PlgmGetClassNameW(int32_t index, char16_t* buffer, int32_t bufferSize);
PLUGMAP_EXPORT int32_t PlgmReleaseDeviceData();

} // extern "C"
