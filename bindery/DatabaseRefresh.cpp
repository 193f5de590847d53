/*
 * Starts a database tool by PATH lookup with the folder as its only argument, then waits for it.
 * ENOENT from posix_spawnp means the tool is missing; any other spawn error, or an end that is not
 * exit status 0, means failure.
 */
#include "bindery/DatabaseRefresh.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

RefreshResult RunRefreshTool(const std::string& tool, const std::string& folder) {
    std::string program = tool;
    std::string argument = folder;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error == ENOENT) {
        return RefreshResult::ToolMissing;
    }
    if (error != 0) {
        return RefreshResult::Failed;
    }
    int status = 0;
    pid_t waited;
    // waitpid is retried when a signal interrupts it.
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? RefreshResult::Done
                                                                          : RefreshResult::Failed;
}
