/*
 * Runs the qvx binary at QVX_BINARY in three ways for command-line tests, each passing this
 * process's environment. RunQvx runs it to the end, with stdin filled from a file and stdout and
 * stderr captured. BackgroundQvx starts it with null streams and then signals, polls or reaps it.
 * TerminalSession runs it under a pseudo-terminal, optionally inside /bin/sh, collecting
 * everything it prints and typing keys into it. Each object reaps its child at most once, and its
 * destructor kills and reaps a child that is still running.
 */
#include "tests/cli/QvxProcess.h"

#include "tests/support/TempDir.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvxcli {

namespace {

// For example, death by signal 15 gives 143. Statuses that are neither an exit nor a signal give
// -1.
int StatusOf(int raw) {
    if (WIFEXITED(raw)) {
        return WEXITSTATUS(raw);
    }
    return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
}

// Pointers into the strings of `args`, ending with a null, so `args` must outlive the result.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    return argv;
}

} // namespace

Outcome RunQvx(const std::vector<std::string>& args, const std::string& workDir,
               const std::string& input) {
    // The file names are fixed within workDir, and all three files are removed before returning.
    const std::string in = workDir + "/.stdin", out = workDir + "/.stdout",
                      err = workDir + "/.stderr";
    qvxtest::WriteWholeFile(in, input);
    std::vector<std::string> all{QVX_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(all);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    int rc = posix_spawn(&pid, QVX_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        throw std::runtime_error("cannot start qvx");
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    Outcome o;
    o.status = StatusOf(raw);
    o.out = qvxtest::ReadWholeFile(out);
    o.err = qvxtest::ReadWholeFile(err);
    // The input file is removed too, not just the captured output.
    for (const auto& f : {in, out, err}) {
        unlink(f.c_str());
    }
    return o;
}

BackgroundQvx::BackgroundQvx(const std::vector<std::string>& args) {
    std::vector<std::string> all{QVX_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    }
    pid_t child;
    int rc = posix_spawn(&child, QVX_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        throw std::runtime_error("cannot start qvx");
    }
    // Stored only once the spawn has succeeded.
    pid = child;
}

// Killing and then waiting reaps the child, so none is left behind after a test.
BackgroundQvx::~BackgroundQvx() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

void BackgroundQvx::Signal(int sig) {
    if (pid > 0) {
        kill(pid, sig);
    }
}

bool BackgroundQvx::Running() {
    if (pid <= 0) {
        return false;
    }
    int raw = 0;
    // WNOHANG returns 0 while the child runs. Once it has exited, its status is kept and pid is
    // cleared, so Wait returns the kept status and the destructor does nothing.
    if (waitpid(pid, &raw, WNOHANG) == pid) {
        status = StatusOf(raw);
        pid = -1;
        return false;
    }
    return true;
}

// Blocks until the child ends, unless Running has already reaped it.
int BackgroundQvx::Wait() {
    if (pid > 0) {
        int raw = 0;
        waitpid(pid, &raw, 0);
        status = StatusOf(raw);
        pid = -1;
    }
    return status;
}

TerminalSession::TerminalSession(const std::vector<std::string>& args,
                                 const std::string& shellTail) {
    std::vector<std::string> all;
    if (shellTail.empty()) {
        all.push_back(QVX_BINARY);
        all.insert(all.end(), args.begin(), args.end());
    } else {
        // The shell ignores nothing itself (qvx must see Ctrl+C) but carries on after it.
        std::string script = "trap ':' INT; \"$@\"; echo \"qvx=$?\"; " + shellTail;
        all = {"/bin/sh", "-c", script, "sh", QVX_BINARY};
        all.insert(all.end(), args.begin(), args.end());
    }
    std::vector<char*> argv = Argv(all);
    // The child gets the terminal's slave side as its controlling terminal and standard streams,
    // and master is the parent's side.
    pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid == 0) {
        // execv does no PATH search. _exit(127) ends a child whose exec failed without running the
        // parent's exit handlers.
        execv(argv[0], argv.data());
        _exit(127);
    }
}

TerminalSession::~TerminalSession() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (master >= 0) {
        close(master);
    }
}

// Output builds up in `screen` and is never cleared, so text seen by an earlier call also
// satisfies a later one. A poll timeout just loops back to recompute the time left. A read of zero
// or less means the terminal's other side is gone.
bool TerminalSession::WaitFor(const std::string& text, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (screen.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        end - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            return false;
        }
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char buffer[512];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return screen.find(text) != std::string::npos;
        }
        screen.append(buffer, n);
    }
    return true;
}

void TerminalSession::Type(const std::string& keys) {
    if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("cannot type on the terminal");
    }
}

int TerminalSession::Finish() {
    // Read until the terminal closes (the program and the shell ended).
    WaitFor("\x01never\x01", 10000);
    int raw = 0;
    waitpid(pid, &raw, 0);
    // Cleared so the destructor does not kill or reap the child again, while master is still
    // closed there.
    pid = -1;
    return StatusOf(raw);
}

} // namespace qvxcli
