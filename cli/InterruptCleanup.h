// Removes the temporary file of a save in progress when the user interrupts qvx (Ctrl+C, a
// hang-up or kill), so an interrupted save leaves nothing behind.
#pragma once

#include <csignal>
#include <string>

namespace cli {

// The signals are held back from construction until Watch, so one arriving while the temporary
// file is made but not yet known is handled once its name is.
class InterruptCleanup {
public:
    InterruptCleanup();
    // Puts the previous signal dispositions and mask back.
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    // The file to remove if a signal ends the process from now on.
    void Watch(const std::string& path);

private:
    struct sigaction previous[3];
    sigset_t previousMask;
};

} // namespace cli
