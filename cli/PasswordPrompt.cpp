/*
 * Reads a password from the terminal with echo off, or one line from piped input. PromptHidden
 * saves the terminal mode, installs handlers that put it back on ending signals and on Ctrl+Z,
 * hides echo, reads one line, then restores the mode and the previous handlers; the handlers reach
 * the two modes and the descriptor through file-scope variables.
 */
#include "cli/PasswordPrompt.h"

#include "cli/Signals.h"

#include "keys/SecretText.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace cli {

namespace {

// What the signal handlers need to put the terminal back; set only while a prompt runs.
struct termios savedMode;
struct termios hiddenMode;
// -1 means no prompt is running, so a handler leaves the terminal alone.
volatile sig_atomic_t terminalFd = -1;

const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Restores the terminal, then lets the signal do what it would have done.
extern "C" void RestoreAndResend(int sig) {
    // errno is saved and restored so the interrupted code does not see a value changed inside the
    // handler.
    int saved = errno;
    if (terminalFd >= 0) {
        tcsetattr(terminalFd, TCSANOW, &savedMode);
    }
    ResendWithDefaultAction(sig);
    errno = saved;
}

// Ctrl+Z: the shell gets its terminal back as it was; on return the echo goes off again.
extern "C" void StopWithTerminalRestored(int sig) {
    int saved = errno;
    if (terminalFd >= 0) {
        tcsetattr(terminalFd, TCSANOW, &savedMode);
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    struct sigaction mine {};
    sigaction(sig, &dfl, &mine);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    // The signal is blocked while its own handler runs, so it is unblocked for raise to stop the
    // process at once.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    // Continued.
    sigaction(sig, &mine, nullptr);
    if (terminalFd >= 0) {
        tcsetattr(terminalFd, TCSANOW, &hiddenMode);
    }
    errno = saved;
}

void WriteAll(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        // An interrupted write is retried; any other error or a zero-byte write gives up silently.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Bytes up to "\n" (not kept) or the end; false when reading fails before anything came.
bool ReadLine(int fd, std::string& line) {
    line.reserve(1024);
    char c;
    for (;;) {
        // One byte at a time, so nothing past the newline is taken from standard input.
        ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // A failure after some bytes keeps them; end of input with nothing read gives true and
            // an empty line.
            return !line.empty();
        }
        if (n == 0 || c == '\n') {
            break;
        }
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

} // namespace

bool InputIsTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> PromptHidden(const char* prompt) {
    const int fd = STDIN_FILENO;
    // Fails when standard input is not a terminal, giving nullopt.
    if (tcgetattr(fd, &savedMode) != 0) {
        return std::nullopt;
    }
    hiddenMode = savedMode;
    hiddenMode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);

    struct sigaction previous[std::size(EndingSignals)];
    struct sigaction previousStop;
    struct sigaction handler {};
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    handler.sa_handler = RestoreAndResend;
    for (size_t i = 0; i < std::size(EndingSignals); ++i) {
        sigaction(EndingSignals[i], &handler, &previous[i]);
    }
    handler.sa_handler = StopWithTerminalRestored;
    sigaction(SIGTSTP, &handler, &previousStop);

    terminalFd = fd;
    std::optional<std::string> result;
    // TCSAFLUSH discards anything typed before the prompt appeared.
    if (tcsetattr(fd, TCSAFLUSH, &hiddenMode) == 0) {
        WriteAll(STDERR_FILENO, prompt);
        std::string line;
        if (ReadLine(fd, line)) {
            result = std::move(line);
        } else {
            keys::WipeText(line);
        }
        // With echo off the Enter key shows no newline, so one is written.
        WriteAll(STDERR_FILENO, "\n");
        tcsetattr(fd, TCSAFLUSH, &savedMode);
    }
    terminalFd = -1;

    for (size_t i = 0; i < std::size(EndingSignals); ++i) {
        sigaction(EndingSignals[i], &previous[i], nullptr);
    }
    sigaction(SIGTSTP, &previousStop, nullptr);
    return result;
}

std::string ReadInputLine() {
    std::string line;
    // A read failure here gives an empty line rather than an error.
    ReadLine(STDIN_FILENO, line);
    return line;
}

} // namespace cli
