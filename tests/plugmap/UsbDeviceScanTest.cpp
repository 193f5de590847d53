/*
 * Tests plugmap::ScanUsbDevices and NaturalLess. ScanUsbDevices reads a sysfs-style devices folder
 * and returns one UsbDeviceInfo per device, holding an identifier, a friendly name, a description
 * and a class name. NaturalLess orders port names. Each test builds its own FakeSysfs tree, so
 * tests share no state. The cases cover how each string is built from attribute files, which
 * entries count as devices, the order of the results, and attribute files that are missing,
 * malformed, huge or not regular files.
 */
#include "plugmap/UsbDeviceScan.h"
#include "tests/plugmap/FakeSysfs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using plugmap::ScanUsbDevices;
using plugmap::UsbDeviceInfo;
using plugmaptest::Attributes;
using plugmaptest::FakeSysfs;

// Builds a tree with one device on the given port and scans it; the FakeSysfs and its temporary
// folder are gone by the time the caller checks the results.
std::vector<UsbDeviceInfo> ScanOne(const Attributes& attributes, const std::string& port = "1-4") {
    FakeSysfs sysfs;
    sysfs.AddDevice(port, attributes);
    return ScanUsbDevices(sysfs.Root());
}

TEST(UsbDeviceScanTest, FlashDriveGivesAllFourStrings) {
    FakeSysfs sysfs;
    plugmaptest::AddFlashDrive(sysfs, "2-1");
    auto devices = ScanUsbDevices(sysfs.Root());
    ASSERT_EQ(devices.size(), 1u);
    // The identifier has the form USB\VID_vvvv&PID_pppp\serial, and the friendly name joins
    // manufacturer and product with a space.
    EXPECT_EQ(devices[0].deviceId, u"USB\\VID_0781&PID_5567\\4C530001230615117452");
    EXPECT_EQ(devices[0].friendlyName, u"SanDisk Cruzer Blade");
    EXPECT_EQ(devices[0].description, u"Cruzer Blade");
    EXPECT_EQ(devices[0].className, u"USB Mass Storage");
}

TEST(UsbDeviceScanTest, DeviceIdFromVendorProductAndSerial) {
    struct Case {
        const char* name;
        Attributes attributes;
        std::u16string expected;
    };
    // Vendor and product numbers are upper-cased and zero-padded to four hex digits, so 781
    // becomes 0781 and 5 becomes 0005. When the serial is missing or blank after trimming, the
    // port name ends the identifier, here 1-4.2. A missing, empty, non-hex or five-digit vendor or
    // product number leaves the whole identifier empty, yet the device is still listed.
    const Case cases[] = {
        {"lower-case hex becomes upper-case",
         {{"idVendor", "04f2\n"}, {"idProduct", "b6dd\n"}, {"serial", "0001\n"}},
         u"USB\\VID_04F2&PID_B6DD\\0001"},
        {"short numbers are padded to four digits",
         {{"idVendor", "781"}, {"idProduct", "5\n"}, {"serial", "X"}},
         u"USB\\VID_0781&PID_0005\\X"},
        {"no serial: the port name",
         {{"idVendor", "046d\n"}, {"idProduct", "c52b\n"}},
         u"USB\\VID_046D&PID_C52B\\1-4.2"},
        {"blank serial: the port name",
         {{"idVendor", "046d\n"}, {"idProduct", "c52b\n"}, {"serial", "  \n"}},
         u"USB\\VID_046D&PID_C52B\\1-4.2"},
        {"serial padded with spaces is trimmed",
         {{"idVendor", "0951\n"}, {"idProduct", "1666\n"}, {"serial", "  60A44C4138 \n"}},
         u"USB\\VID_0951&PID_1666\\60A44C4138"},
        {"serial with a byte that is not UTF-8",
         {{"idVendor", "0951\n"},
          {"idProduct", "1666\n"},
          {"serial", "A\xff"
                     "B\n"}},
         u"USB\\VID_0951&PID_1666\\A\uFFFDB"},
        {"no vendor number: no identifier", {{"idProduct", "1666\n"}, {"serial", "S\n"}}, u""},
        {"no product number: no identifier", {{"idVendor", "0951\n"}, {"serial", "S\n"}}, u""},
        {"vendor number not hexadecimal", {{"idVendor", "07g1\n"}, {"idProduct", "1666\n"}}, u""},
        {"vendor number too long", {{"idVendor", "10781\n"}, {"idProduct", "1666\n"}}, u""},
        {"empty vendor file", {{"idVendor", "\n"}, {"idProduct", "1666\n"}}, u""},
    };
    for (const auto& c : cases) {
        auto devices = ScanOne(c.attributes, "1-4.2");
        ASSERT_EQ(devices.size(), 1u) << c.name;
        EXPECT_EQ(devices[0].deviceId, c.expected) << c.name;
    }
}

TEST(UsbDeviceScanTest, FriendlyNameAndDescriptionFromManufacturerAndProduct) {
    struct Case {
        const char* name;
        const char* manufacturer; // nullptr: no file
        const char* product;
        std::u16string friendly;
        std::u16string description;
    };
    // The manufacturer is left out of the friendly name when the product already begins with it as
    // a whole word, compared without regard to case, so King before Kingston DT is kept. The
    // description is the product alone. With only a manufacturer, the friendly name is that name
    // and the description stays empty.
    const Case cases[] = {
        {"both", "SanDisk\n", "Cruzer Blade\n", u"SanDisk Cruzer Blade", u"Cruzer Blade"},
        {"product starts with the maker", "Kingston\n", "Kingston DataTraveler 3.0\n",
         u"Kingston DataTraveler 3.0", u"Kingston DataTraveler 3.0"},
        {"maker matched without case", "KINGSTON", "Kingston DT", u"Kingston DT", u"Kingston DT"},
        {"maker is only the start of a word", "King", "Kingston DT", u"King Kingston DT",
         u"Kingston DT"},
        {"manufacturer only", "Logitech\n", nullptr, u"Logitech", u""},
        {"product only", nullptr, "USB Receiver\n", u"USB Receiver", u"USB Receiver"},
        {"blank product", "Logitech\n", " \n", u"Logitech", u""},
        {"neither", nullptr, nullptr, u"", u""},
        {"non-ASCII names", "株式会社テスト\n", "USBメモリ\n", u"株式会社テスト USBメモリ",
         u"USBメモリ"},
        {"control characters become spaces", "A\tB\n", "C\rD\n", u"A B C D", u"C D"},
    };
    for (const auto& c : cases) {
        // Vendor and product are fixed so each case has a listed device; only the name files vary.
        Attributes attributes{{"idVendor", "1234\n"}, {"idProduct", "5678\n"}};
        if (c.manufacturer) {
            attributes.emplace_back("manufacturer", c.manufacturer);
        }
        if (c.product) {
            attributes.emplace_back("product", c.product);
        }
        auto devices = ScanOne(attributes);
        ASSERT_EQ(devices.size(), 1u) << c.name;
        EXPECT_EQ(devices[0].friendlyName, c.friendly) << c.name;
        EXPECT_EQ(devices[0].description, c.description) << c.name;
    }
}

TEST(UsbDeviceScanTest, ClassNameFromDeviceOrFirstInterface) {
    struct Case {
        const char* name;
        const char* deviceClass; // nullptr: no file
        std::vector<std::pair<std::string, std::string>> interfaces;
        std::u16string expected;
    };
    // A device class other than 00 and ef names the device itself. Both 00 and ef look to the
    // interfaces, tried in natural order of their number, so 1.2 comes before 1.10; interfaces
    // whose class file does not parse are skipped, and the first readable one names the device.
    // With no interfaces, ef falls back to its own name and 00 gives nothing. A class without a
    // name is shown by its two hex digits.
    const Case cases[] = {
        {"device class", "09\n", {}, u"USB Hub"},
        {"device class wins over interfaces", "02\n", {{"1.0", "0a\n"}}, u"USB Communications"},
        {"class per interface", "00\n", {{"1.0", "08\n"}}, u"USB Mass Storage"},
        {"lowest interface first", "00\n", {{"1.1", "03\n"}, {"1.0", "01\n"}}, u"USB Audio"},
        {"interfaces in natural order", "00\n", {{"1.10", "03\n"}, {"1.2", "0e\n"}}, u"USB Video"},
        {"unreadable interface class skipped",
         "00\n",
         {{"1.0", "zz\n"}, {"1.1", "03\n"}},
         u"USB Human Interface Device"},
        {"composite device named by its interface",
         "ef\n",
         {{"1.0", "0e\n"}, {"1.1", "01\n"}},
         u"USB Video"},
        {"composite device without interfaces", "ef\n", {}, u"USB Miscellaneous Device"},
        {"class per interface but no interfaces", "00\n", {}, u""},
        {"no device class file", nullptr, {{"1.0", "07\n"}}, u"USB Printer"},
        {"class without a name of its own", "42\n", {}, u"USB Class 42"},
        {"vendor-specific", "ff\n", {}, u"USB Vendor Specific"},
    };
    for (const auto& c : cases) {
        FakeSysfs sysfs;
        Attributes attributes{{"idVendor", "1234\n"}, {"idProduct", "5678\n"}};
        if (c.deviceClass) {
            attributes.emplace_back("bDeviceClass", c.deviceClass);
        }
        sysfs.AddDevice("3-1", attributes);
        for (const auto& [number, classFile] : c.interfaces) {
            // Interface names are the port, a colon and the interface number, as sysfs names them.
            sysfs.AddInterface("3-1", "3-1:" + number, classFile);
        }
        auto devices = ScanUsbDevices(sysfs.Root());
        ASSERT_EQ(devices.size(), 1u) << c.name;
        EXPECT_EQ(devices[0].className, c.expected) << c.name;
    }
}

TEST(UsbDeviceScanTest, ListsDevicesInNaturalOrderAndSkipsInterfacesAndHiddenEntries) {
    FakeSysfs sysfs;
    // The ports are added out of order. The scan must return them ordered by NaturalLess, so 1-2
    // and 1-2.3 come before 1-10 and usb1 comes last.
    for (std::string port : {"usb1", "1-10", "1-2", "2-1", "1-2.3"}) {
        sysfs.AddDevice(port, {{"idVendor", "1d6b\n"}, {"idProduct", "0002\n"}});
    }
    // The interface also appears as a link named 1-2:1.0 in the root. The hidden folder and the
    // plain uevent file are further entries, and none of these three may be listed.
    sysfs.AddInterface("1-2", "1-2:1.0", "09\n");
    sysfs.AddDevice(".hidden", {{"idVendor", "1d6b\n"}, {"idProduct", "0002\n"}});
    qvxtest::WriteWholeFile(sysfs.Root() + "/uevent", "not a device\n");
    // Real sysfs lists devices as links into /sys/devices.
    std::filesystem::create_directory(sysfs.Root() + "/../elsewhere");
    qvxtest::WriteWholeFile(sysfs.Root() + "/../elsewhere/idVendor", "abcd\n");
    qvxtest::WriteWholeFile(sysfs.Root() + "/../elsewhere/idProduct", "0001\n");
    // 3-1 is reached only through a directory link, yet it must be listed with the attributes of
    // the folder it points to, and ends in its port name because it has no serial.
    std::filesystem::create_directory_symlink("../elsewhere", sysfs.Root() + "/3-1");

    auto devices = ScanUsbDevices(sysfs.Root());
    std::vector<std::u16string> ids;
    for (const auto& device : devices) {
        ids.push_back(device.deviceId);
    }
    EXPECT_EQ(ids, (std::vector<std::u16string>{
                       u"USB\\VID_1D6B&PID_0002\\1-2", u"USB\\VID_1D6B&PID_0002\\1-2.3",
                       u"USB\\VID_1D6B&PID_0002\\1-10", u"USB\\VID_1D6B&PID_0002\\2-1",
                       u"USB\\VID_ABCD&PID_0001\\3-1", u"USB\\VID_1D6B&PID_0002\\usb1"}));
}

// A missing root, a root that is a plain file, and a folder with no device entries all give an
// empty list rather than an error.
TEST(UsbDeviceScanTest, MissingOrOddRootGivesNoDevices) {
    qvxtest::TempDir dir;
    EXPECT_TRUE(ScanUsbDevices(dir / "absent").empty());
    qvxtest::WriteWholeFile(dir / "file", "x");
    EXPECT_TRUE(ScanUsbDevices(dir / "file").empty());
    EXPECT_TRUE(ScanUsbDevices(dir.Path()).empty());
}

TEST(UsbDeviceScanTest, OddAttributeFilesNeitherBlockNorFlood) {
    FakeSysfs sysfs;
    // The 1 MiB serial must be cut to 4096 characters. A FIFO for product, a link to /dev/zero for
    // manufacturer and a folder for bDeviceClass must each count as absent, so the scan neither
    // blocks nor reads without end.
    sysfs.AddDevice(
        "1-1",
        {{"idVendor", "1234\n"}, {"idProduct", "5678\n"}, {"serial", std::string(1 << 20, 'S')}});
    std::string folder = sysfs.Root() + "/1-1";
    ASSERT_EQ(mkfifo((folder + "/product").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder + "/manufacturer");
    std::filesystem::create_directory(folder + "/bDeviceClass");

    auto devices = ScanUsbDevices(sysfs.Root());
    ASSERT_EQ(devices.size(), 1u);
    std::u16string prefix = u"USB\\VID_1234&PID_5678\\";
    EXPECT_EQ(devices[0].deviceId, prefix + std::u16string(4096, u'S'));
    EXPECT_EQ(devices[0].description, u"");
    EXPECT_EQ(devices[0].friendlyName, u"");
    EXPECT_EQ(devices[0].className, u"");
}

TEST(NaturalLessTest, OrdersNumberRunsByValue) {
    using plugmap::NaturalLess;
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Digit runs compare by value, so 1-2 sorts before 1-10 and usb2 before usb10. When values
    // tie, 1 sorts before 01, a string that is a prefix of another sorts first, and 2-1 sorts
    // before usb1.
    const Case cases[] = {
        {"1-2", "1-10", true},   {"1-10", "1-2", false}, {"1-2", "1-2.3", true},
        {"1-2.3", "1-2", false}, {"1-9", "2-1", true},   {"2-1", "usb1", true},
        {"usb2", "usb10", true}, {"a", "a", false},      {"01", "1", false},
        {"1", "01", true},       {"", "a", true},        {"a", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
    }
}

} // namespace
