// Tells when a USB device is plugged in or removed, from the events udev sends once its rules
// have run, so the device is ready to be listed when the signal comes.
#pragma once

#include <QObject>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace keys {

class UsbDeviceMonitor : public QObject {
    Q_OBJECT
public:
    explicit UsbDeviceMonitor(QObject* parent = nullptr);
    ~UsbDeviceMonitor() override;

    // False when udev could not be reached (no udev daemon, no netlink socket): no signals then.
    bool IsListening() const { return notifier != nullptr; }

signals:
    void DevicesChanged();

private:
    void OnReadable();

    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    QSocketNotifier* notifier = nullptr;
};

} // namespace keys
