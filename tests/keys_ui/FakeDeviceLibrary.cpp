// A stand-in USB device library for the key dialog's tests. Its devices are the lines of
// "devices.txt" in the library's own folder, read afresh on every enumeration, so a test plugs
// and removes devices by rewriting that file. A line holds four fields separated by tabs:
// identifier, friendly name, description, class name; a field "-" is one the library cannot read.
#include "platform/Utf8.h"
#include "plugmap/PlugmapApi.h"

#include <dlfcn.h>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

enum Field { Id, Friendly, Description, Class, FieldCount };

struct FakeDevice {
    std::optional<std::u16string> fields[FieldCount];
};

std::vector<FakeDevice> snapshot;

std::string DevicesFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PlgmGetDeviceData), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    const std::string self = info.dli_fname;
    return self.substr(0, self.rfind('/') + 1) + "devices.txt";
}

FakeDevice Parse(const std::string& line) {
    FakeDevice device;
    size_t start = 0;
    for (int f = 0; f < FieldCount && start <= line.size(); ++f) {
        size_t end = line.find('\t', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string text = line.substr(start, end - start);
        if (text != "-")
            device.fields[f] = platform::Utf8ToUtf16(text).value_or(u"?");
        start = end + 1;
    }
    return device;
}

int32_t Copy(int32_t index, Field field, char16_t* buffer, int32_t size) {
    if (buffer == nullptr || size < 1)
        return plugmap::ResultBadArgument;
    if (index < 0 || index >= static_cast<int32_t>(snapshot.size()) ||
        !snapshot[static_cast<size_t>(index)].fields[field])
        return plugmap::ResultNoValue;
    const std::u16string& value = *snapshot[static_cast<size_t>(index)].fields[field];
    int32_t n = 0;
    for (; n < size - 1 && n < static_cast<int32_t>(value.size()); ++n)
        buffer[n] = value[static_cast<size_t>(n)];
    buffer[n] = u'\0';
    return plugmap::ResultOk;
}

} // namespace

extern "C" {

PLUGMAP_EXPORT int32_t PlgmGetDeviceData(int32_t) {
    snapshot.clear();
    std::ifstream in(DevicesFile());
    for (std::string line; std::getline(in, line);)
        snapshot.push_back(Parse(line));
    return static_cast<int32_t>(snapshot.size());
}
PLUGMAP_EXPORT int32_t PlgmGetDeviceIdW(int32_t i, char16_t* b, int32_t n) {
    return Copy(i, Id, b, n);
}
PLUGMAP_EXPORT int32_t PlgmGetFriendlyNameW(int32_t i, char16_t* b, int32_t n) {
    return Copy(i, Friendly, b, n);
}
PLUGMAP_EXPORT int32_t PlgmGetDescriptionW(int32_t i, char16_t* b, int32_t n) {
    return Copy(i, Description, b, n);
}
PLUGMAP_EXPORT int32_t PlgmGetClassNameW(int32_t i, char16_t* b, int32_t n) {
    return Copy(i, Class, b, n);
}
PLUGMAP_EXPORT int32_t PlgmReleaseDeviceData() {
    snapshot.clear();
    return plugmap::ResultOk;
}

} // extern "C"
