/*
 * Builds the fake sysfs tree inside a TempDir. A devices folder serves as root, with one folder
 * per port holding its attribute files. Interface folders are nested in their device and also
 * linked beside the devices, as sysfs lists them. AddFlashDrive adds a device with vendor,
 * product, serial and name files plus one mass-storage interface.
 */
#include "tests/plugmap/FakeSysfs.h"

#include <filesystem>

namespace plugmaptest {

FakeSysfs::FakeSysfs() : root(dir / "devices") {
    std::filesystem::create_directory(root);
}

void FakeSysfs::AddDevice(const std::string& port, const Attributes& attributes) {
    std::string folder = root + "/" + port;
    std::filesystem::create_directories(folder);
    for (const auto& [name, content] : attributes) {
        qvxtest::WriteWholeFile(folder + "/" + name, content);
    }
}

void FakeSysfs::AddInterface(const std::string& port, const std::string& name,
                             const std::string& classFile) {
    std::string inside = root + "/" + port + "/" + name;
    std::filesystem::create_directories(inside);
    qvxtest::WriteWholeFile(inside + "/bInterfaceClass", classFile);
    // This link in the root makes the interface look like one more entry beside the devices, which
    // lets tests check that a scan skips interfaces.
    std::filesystem::create_directory_symlink(inside, root + "/" + name);
}

void AddFlashDrive(FakeSysfs& sysfs, const std::string& port) {
    sysfs.AddDevice(port, {{"idVendor", "0781\n"},
                           {"idProduct", "5567\n"},
                           {"serial", "4C530001230615117452\n"},
                           {"manufacturer", "SanDisk\n"},
                           {"product", "Cruzer Blade\n"},
                           {"bDeviceClass", "00\n"}});
    // The interface name is the port followed by :1.0; class 08 is the one the tests expect to
    // read as USB Mass Storage.
    sysfs.AddInterface(port, port + ":1.0", "08\n");
}

} // namespace plugmaptest
