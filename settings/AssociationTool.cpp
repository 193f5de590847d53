/*
 * Starts the association tool with posix_spawn and returns its exit status. RunAssociationTool
 * picks the tool's folder and turns the argument and environment string vectors into
 * null-terminated pointer arrays. It hands them to posix_spawn together with a SpawnSetup that
 * resets the child's signals, then blocks in waitpid. SpawnSetup is a scoped owner that releases
 * the spawn attributes and file actions when the call returns or throws. A failed start or wait
 * becomes AssociationToolError.
 */
#include "settings/AssociationTool.h"

#include "orlo/Dir.h"
#include "orlo/File.h"
#include "orlo/FullPath.h"
#include "settings/AssociationMessages.h"
#include "settings/ExecutablePath.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's own environment, passed when the launch supplies none.
extern char** environ;

namespace {

// Spawn attributes and file actions released on every path out.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        // The tool starts with no blocked signals and every handler at its default, whatever
        // this program changed for itself.
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Open documents and the settings database stay with this process.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same attribute and action objects twice.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

// The pointers borrow each string's buffer, so the vector must stay alive and unchanged while they
// are used; the final null ends the array as posix_spawn requires.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

AssociationToolError::AssociationToolError(Reason reason)
    : orlo::Error(reason == NotStarted ? AssociationMessages::ToolStartFailed
                                       : AssociationMessages::ResultUnknown),
      reason(reason) {}

int32_t RunAssociationTool(const std::string& parameters, const AssociationToolLaunch& launch) {
    std::string folder = launch.toolFolder.empty() ? orlo::File(ExecutablePath()).Parent().Path()
                                                   : launch.toolFolder;
    orlo::File tool(orlo::JoinPath(folder, AssociationToolName));

    std::vector<std::string> arguments{tool.Path(), parameters};
    std::vector<char*> argv = PointersTo(arguments);
    std::vector<std::string> environment = launch.environment.value_or(std::vector<std::string>());
    std::vector<char*> envp = PointersTo(environment);

    SpawnSetup setup;
    pid_t pid = -1;
    // posix_spawn reports failure as a nonzero error number rather than through errno.
    if (posix_spawn(&pid, tool.Path().c_str(), &setup.actions, &setup.attributes, argv.data(),
                    launch.environment ? envp.data() : environ) != 0) {
        throw AssociationToolError(AssociationToolError::NotStarted);
    }
    int status = 0;
    pid_t waited;
    // A signal arriving during the wait makes waitpid fail with EINTR; retrying keeps that from
    // counting as an unknown status.
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid || !WIFEXITED(status)) {
        throw AssociationToolError(AssociationToolError::StatusUnknown);
    }
    return WEXITSTATUS(status);
}
