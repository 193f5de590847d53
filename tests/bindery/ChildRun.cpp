/*
 * Starts a program as a child process with the given argv and a whole environment of its own, with
 * stdin from /dev/null and stdout and stderr sent to files in a scratch folder. It waits for the
 * child, reads both files back and deletes them. Helpers check for an executable in /usr/bin or
 * /bin and write executable /bin/sh scripts.
 */
#include "tests/bindery/ChildRun.h"

#include "tests/support/TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bindertest {

namespace {

// Builds the null-terminated pointer list that posix_spawn wants. The pointers point into the
// strings' own buffers, so `texts` must outlive the result and stay unchanged while it is used.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment, const std::string& scratch) {
    // Gives each call its own file names, e.g. scratch/.child-0.out and .err, then .child-1 on the
    // next call.
    static int serial = 0;
    std::string stem = scratch + "/.child-" + std::to_string(serial++);
    std::string outPath = stem + ".out", errPath = stem + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // These are copies because Pointers needs non-const strings to get char* from data().
    std::vector<std::string> args = argv, env = environment;
    auto argp = Pointers(args), envp = Pointers(env);
    pid_t pid = -1;
    // posix_spawn does no PATH search, so args[0] must be a path to the program.
    int error = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    // Released before the error check so that it is freed on both paths.
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    int status = 0;
    // Retries while a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildOutcome outcome;
    // For example, a child killed by SIGKILL (9) reports 137.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = qvxtest::ReadWholeFile(outPath);
    outcome.err = qvxtest::ReadWholeFile(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return outcome;
}

bool SystemHasProgram(const std::string& name) {
    // Only these two folders are checked, not PATH.
    for (const char* folder : {"/usr/bin/", "/bin/"}) {
        if (access((folder + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

void WriteScript(const std::string& path, const std::string& body) {
    qvxtest::WriteWholeFile(path, "#!/bin/sh\n" + body);
    // The execute bits let posix_spawn run the script, and the #!/bin/sh line makes /bin/sh
    // interpret it.
    if (chmod(path.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot chmod " + path);
    }
}

} // namespace bindertest
