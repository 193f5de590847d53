/*
 * Loads the device library with dlopen for the length of one enumeration and resolves its six
 * exports. It asks the library to gather device data, reads four strings for each device index,
 * and releases the data before LoadedLibrary's destructor closes the library. UsbListRows then
 * turns the records into list rows whose index points back into that same vector, so rows and
 * records must be kept together.
 */
#include "keys/UsbDeviceLibrary.h"

#include "orlo/Dir.h"
#include "orlo/Error.h"
#include "orlo/File.h"
#include "orlo/FullPath.h"
#include "plugmap/PlugmapApi.h"

#include <dlfcn.h>

namespace keys {

namespace {

// Holds the library open for one enumeration.
class LoadedLibrary {
public:
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved dependencies fails
    // here and is reported as not found.
    explicit LoadedLibrary(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW)) {}
    ~LoadedLibrary() {
        if (handle != nullptr) {
            dlclose(handle);
        }
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Loaded() const { return handle != nullptr; }
    template <typename Fn> Fn Resolve(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }

private:
    void* handle;
};

std::string Message(const char* text) {
    return std::string(plugmap::LibraryFileName) + text;
}

bool CallString(PlgmGetStringFn fn, int32_t index, std::u16string& out) {
    char16_t buffer[plugmap::NameBufferSize] = {};
    // Any result other than ResultOk counts as no value; the caller decides whether that skips the
    // device or only leaves one field empty.
    if (fn(index, buffer, plugmap::NameBufferSize) != plugmap::ResultOk) {
        return false;
    }
    buffer[plugmap::NameBufferSize - 1] = u'\0'; // never trust the library to terminate
    out = buffer;
    return true;
}

} // namespace

std::string UsbDeviceLibraryPath(const std::string& executablePath) {
    orlo::File exe(executablePath);
    return orlo::File(orlo::JoinPath(exe.Parent().Path(), plugmap::LibraryFileName)).Path();
}

std::vector<UsbDeviceRecord> EnumerateUsbDevices(const std::string& libraryPath) {
    LoadedLibrary library(libraryPath);
    if (!library.Loaded()) {
        throw orlo::Error(Message(" が見つかりません。"));
    }
    auto getData = library.Resolve<PlgmGetDeviceDataFn>(plugmap::GetDeviceDataName);
    auto getId = library.Resolve<PlgmGetStringFn>(plugmap::GetDeviceIdName);
    auto getFriendly = library.Resolve<PlgmGetStringFn>(plugmap::GetFriendlyNameName);
    auto getDescription = library.Resolve<PlgmGetStringFn>(plugmap::GetDescriptionName);
    auto getClass = library.Resolve<PlgmGetStringFn>(plugmap::GetClassNameName);
    auto release = library.Resolve<PlgmReleaseDeviceDataFn>(plugmap::ReleaseDeviceDataName);
    // A single missing export rejects the whole library before getData runs, so there is no
    // gathered data to release on this path.
    if (!getData || !getId || !getFriendly || !getDescription || !getClass || !release) {
        throw orlo::Error(Message(" が正しくありません。"));
    }

    std::vector<UsbDeviceRecord> records;
    // The count comes from the gather call; zero or a negative value gives an empty list, and
    // release still runs.
    int32_t count = getData(0);
    for (int32_t i = 0; i < count; ++i) {
        UsbDeviceRecord record;
        if (!CallString(getId, i, record.DeviceId)) {
            continue;
        }
        CallString(getFriendly, i, record.FriendlyName);
        CallString(getDescription, i, record.Description);
        CallString(getClass, i, record.ClassName);
        records.push_back(std::move(record));
    }
    release();
    return records;
}

std::vector<UsbListRow> UsbListRows(const std::vector<UsbDeviceRecord>& records) {
    std::vector<UsbListRow> rows;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const UsbDeviceRecord& r = records[i];
        const std::u16string& text = !r.FriendlyName.empty()  ? r.FriendlyName
                                     : !r.Description.empty() ? r.Description
                                                              : r.ClassName;
        if (!text.empty()) {
            // The index is the record's position in records, not the row's, because records
            // without text are skipped; for example, records 0 and 2 can give rows 0 and 1.
            rows.push_back({text, static_cast<int>(i)});
        }
    }
    return rows;
}

} // namespace keys
