// Loads the built libplugmap.so the way the program does and checks its exports against the
// scan of the system's own sysfs tree.
#include "plugmap/PlugmapApi.h"
#include "plugmap/UsbDeviceScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Loads the library named by PLUGMAP_LIBRARY for each test and looks up its six functions by the
// names plugmap publishes; TearDown unloads it again, so each test gets its own load.
class PlugmapExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every undefined symbol at load time, so a missing dependency fails
        // here rather than on the first call; RTLD_LOCAL keeps the library's symbols out of later
        // lookups.
        handle = dlopen(PLUGMAP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        getDeviceData = Resolve<PlgmGetDeviceDataFn>(plugmap::GetDeviceDataName);
        getDeviceId = Resolve<PlgmGetStringFn>(plugmap::GetDeviceIdName);
        getFriendlyName = Resolve<PlgmGetStringFn>(plugmap::GetFriendlyNameName);
        getDescription = Resolve<PlgmGetStringFn>(plugmap::GetDescriptionName);
        getClassName = Resolve<PlgmGetStringFn>(plugmap::GetClassNameName);
        release = Resolve<PlgmReleaseDeviceDataFn>(plugmap::ReleaseDeviceDataName);
    }
    void TearDown() override {
        if (handle) {
            dlclose(handle);
        }
    }

    // A missing symbol is recorded as a failure but still returns null, so SetUp goes on to look
    // up the rest, and the test's first assertion stops on any null pointer.
    template <typename Fn> Fn Resolve(const char* name) {
        void* symbol = dlsym(handle, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }

    void* handle = nullptr;
    PlgmGetDeviceDataFn getDeviceData = nullptr;
    PlgmGetStringFn getDeviceId = nullptr;
    PlgmGetStringFn getFriendlyName = nullptr;
    PlgmGetStringFn getDescription = nullptr;
    PlgmGetStringFn getClassName = nullptr;
    PlgmReleaseDeviceDataFn release = nullptr;
};

TEST_F(PlugmapExportsTest, ReportTheDevicesOfTheSystemTree) {
    ASSERT_TRUE(getDeviceData && getDeviceId && getFriendlyName && getDescription && getClassName &&
                release);
    auto expected = plugmap::ScanUsbDevices("/sys/bus/usb/devices");
    // Filling the table through the library must find as many devices as the direct scan of the
    // same tree.
    int32_t count = getDeviceData(0);
    ASSERT_EQ(count, static_cast<int32_t>(expected.size()));

    char16_t buffer[plugmap::NameBufferSize];
    for (int32_t i = 0; i < count; ++i) {
        const auto& device = expected[static_cast<std::size_t>(i)];
        const std::pair<PlgmGetStringFn, const std::u16string*> fields[] = {
            {getDeviceId, &device.deviceId},
            {getFriendlyName, &device.friendlyName},
            {getDescription, &device.description},
            {getClassName, &device.className}};
        for (const auto& [get, text] : fields) {
            int32_t result = get(i, buffer, plugmap::NameBufferSize);
            // A field the scan left empty must not come back as ResultOk. A filled field must come
            // back cut to the buffer: at most NameBufferSize - 1 units followed by the terminator.
            if (text->empty()) {
                EXPECT_NE(result, plugmap::ResultOk);
            } else {
                ASSERT_EQ(result, plugmap::ResultOk);
                EXPECT_EQ(std::u16string(buffer), text->substr(0, plugmap::NameBufferSize - 1));
            }
        }
    }
    // Indexes past either end fail, and a null buffer is a bad argument. After release, even index
    // 0 fails.
    EXPECT_NE(getDeviceId(count, buffer, plugmap::NameBufferSize), plugmap::ResultOk);
    EXPECT_NE(getDeviceId(-1, buffer, plugmap::NameBufferSize), plugmap::ResultOk);
    EXPECT_EQ(getDeviceId(0, nullptr, plugmap::NameBufferSize), plugmap::ResultBadArgument);
    EXPECT_EQ(release(), plugmap::ResultOk);
    EXPECT_NE(getDeviceId(0, buffer, plugmap::NameBufferSize), plugmap::ResultOk);
}

// Only the six functions are visible to the loader; the library's inner C++ is not.
TEST_F(PlugmapExportsTest, ExportsNothingButTheSixFunctions) {
    // Lists the dynamic symbols the library defines; the unique_ptr closes the pipe with pclose on
    // every way out of the test.
    std::unique_ptr<FILE, int (*)(FILE*)> nm(
        popen("nm -D --defined-only '" PLUGMAP_LIBRARY "' 2>/dev/null", "r"), pclose);
    ASSERT_NE(nm, nullptr);
    std::vector<std::string> names;
    char line[1024];
    while (fgets(line, sizeof line, nm.get())) {
        std::string text(line);
        std::size_t space = text.rfind(' ');
        // Each nm line ends with the symbol name after its last space. The substring runs from
        // there to the last character that is not a newline, whose length is that position minus
        // the space's position.
        names.push_back(text.substr(space + 1, text.find_last_not_of("\n") - space));
    }
    // The error stream is discarded, so empty output is taken to mean that nm could not run, and
    // the test is skipped rather than failed.
    if (names.empty()) {
        GTEST_SKIP() << "nm is not available";
    }
    std::vector<std::string> functions;
    for (const auto& name : names) {
        // The version node the linker adds is not a symbol of the code.
        if (name != "VERS_1" && name.find("GLIBC") == std::string::npos) {
            functions.push_back(name);
        }
    }
    std::sort(functions.begin(), functions.end());
    // After sorting, the list must hold exactly these six names, with nothing added.
    EXPECT_EQ(functions, (std::vector<std::string>{
                             "PlgmGetClassNameW", "PlgmGetDescriptionW", "PlgmGetDeviceData",
                             "PlgmGetDeviceIdW", "PlgmGetFriendlyNameW", "PlgmReleaseDeviceData"}));
}

} // namespace
