#include "cli/InterruptCleanup.h"

#include "cli/Signals.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace cli {

namespace {

const int Signals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, so a fixed buffer: no allocation or locking there.
char watched[PATH_MAX + 1];
volatile sig_atomic_t watching = 0;

sigset_t HandledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : Signals) {
        sigaddset(&set, sig);
    }
    return set;
}

extern "C" void RemoveAndResend(int sig) {
    if (watching) {
        ::unlink(watched);
    }
    ResendWithDefaultAction(sig);
}

} // namespace

InterruptCleanup::InterruptCleanup() {
    struct sigaction handler {};
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    handler.sa_handler = RemoveAndResend;
    for (size_t i = 0; i < std::size(Signals); ++i) {
        sigaction(Signals[i], &handler, &previous[i]);
    }
    sigset_t held = HandledSignals();
    sigprocmask(SIG_BLOCK, &held, &previousMask);
}

InterruptCleanup::~InterruptCleanup() {
    // A signal still held back is handled here, while the handler can still remove the file.
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    for (size_t i = 0; i < std::size(Signals); ++i) {
        sigaction(Signals[i], &previous[i], nullptr);
    }
    watching = 0;
}

void InterruptCleanup::Watch(const std::string& path) {
    watching = 0;
    if (path.size() <= PATH_MAX) {
        std::memcpy(watched, path.c_str(), path.size() + 1);
        watching = 1;
    }
    sigset_t held = HandledSignals();
    sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

} // namespace cli
