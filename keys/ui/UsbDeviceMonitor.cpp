#include "keys/ui/UsbDeviceMonitor.h"

#include <QSocketNotifier>
#include <libudev.h>

namespace keys {

UsbDeviceMonitor::UsbDeviceMonitor(QObject* parent) : QObject(parent) {
    context = udev_new();
    if (context == nullptr)
        return;
    monitor = udev_monitor_new_from_netlink(context, "udev");
    // Whole devices only: a device's interfaces would announce the same change again.
    if (monitor == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0 ||
        udev_monitor_enable_receiving(monitor) < 0)
        return;
    const int fd = udev_monitor_get_fd(monitor);
    if (fd < 0)
        return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &UsbDeviceMonitor::OnReadable);
}

UsbDeviceMonitor::~UsbDeviceMonitor() {
    delete notifier;
    if (monitor != nullptr)
        udev_monitor_unref(monitor);
    if (context != nullptr)
        udev_unref(context);
}

void UsbDeviceMonitor::OnReadable() {
    // The socket does not block; take every waiting event, then report them as one change.
    bool changed = false;
    while (udev_device* device = udev_monitor_receive_device(monitor)) {
        udev_device_unref(device);
        changed = true;
    }
    if (changed)
        emit DevicesChanged();
}

} // namespace keys
