// A small sysfs tree in a temporary folder, laid out like /sys/bus/usb/devices: one folder per
// device with its attribute files, interface folders inside it and beside it.
#pragma once

#include "tests/support/TempDir.h"

#include <string>
#include <utility>
#include <vector>

namespace plugmaptest {

using Attributes = std::vector<std::pair<std::string, std::string>>;

class FakeSysfs {
public:
    FakeSysfs();

    // The folder that stands for /sys/bus/usb/devices.
    const std::string& Root() const { return root; }

    // A device folder named `port` ("1-4.2") holding the given files.
    void AddDevice(const std::string& port, const Attributes& attributes);
    // Interface `name` ("1-4.2:1.0") of device `port` with its class file; like sysfs, it is
    // also listed beside the devices.
    void AddInterface(const std::string& port, const std::string& name,
                      const std::string& classFile);

private:
    qvxtest::TempDir dir;
    std::string root;
};

// A typical flash drive: vendor 0781, product 5567, serial, mass-storage interface.
void AddFlashDrive(FakeSysfs& sysfs, const std::string& port);

} // namespace plugmaptest
