// Ends the process the way a signal would have, once a handler has tidied up after it.
#pragma once

#include <csignal>

namespace cli {

// For signal handlers: restores the default action, lets the signal through and raises it again.
inline void ResendWithDefaultAction(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

} // namespace cli
