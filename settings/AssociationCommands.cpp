/*
 * Runs the association helper tool with parameters from BuildAssociationParameters and turns every
 * thrown error or exit status into an outcome carrying a result and its message. Registration adds
 * a second step after a zero exit status: setting the program as the default in the XDG folders.
 */
#include "settings/AssociationCommands.h"

#include "settings/AssociationMessages.h"
#include "settings/AssociationParameters.h"
#include "settings/DefaultApplication.h"

namespace {

AssociationOutcome Outcome(AssociationResult result, const char* message) {
    return AssociationOutcome{result, message};
}

// Runs the tool; the outcome of a failure to get an exit status, or the status itself.
std::optional<AssociationOutcome> RunTool(bool registering, const AssociationSetup& setup,
                                          int32_t& status) {
    // An empty executablePath uses the overload without a path.
    try {
        std::string parameters =
            setup.executablePath.empty()
                ? BuildAssociationParameters(registering)
                : BuildAssociationParameters(registering, setup.executablePath);
        status = RunAssociationTool(parameters, setup.launch);
        return std::nullopt;
    } catch (const AssociationToolError& e) {
        // A tool that never started is ToolNotStarted; any other tool error, ResultUnknown. Both
        // keep the error's message.
        return AssociationOutcome{e.reason == AssociationToolError::NotStarted
                                      ? AssociationResult::ToolNotStarted
                                      : AssociationResult::ResultUnknown,
                                  e.message};
    } catch (const orlo::Error& e) {
        // Any other orlo::Error becomes OtherError with its message.
        return AssociationOutcome{AssociationResult::OtherError, e.message};
    }
}

} // namespace

AssociationOutcome RegisterFileAssociation(const AssociationSetup& setup) {
    // Read only when RunTool returned nothing, which means it set status.
    int32_t status = -1;
    if (auto failure = RunTool(true, setup, status)) {
        return *failure;
    }
    auto failed =
        Outcome(AssociationResult::RegistrationFailed, AssociationMessages::RegistrationFailed);
    if (status != 0) {
        return failed;
    }
    // Without explicit folders, the user's XDG folders; if none are found, registration reports
    // failure although the tool succeeded.
    auto folders = setup.folders ? setup.folders : UserXdgFolders();
    std::string problem;
    if (!folders || !SetAppAsDefaultAll(AssociationApplicationId, *folders, problem)) {
        return failed;
    }
    return Outcome(AssociationResult::Registered, AssociationMessages::Registered);
}

AssociationOutcome RemoveFileAssociation(const AssociationSetup& setup) {
    int32_t status = -1;
    if (auto failure = RunTool(false, setup, status)) {
        return *failure;
    }
    // Removal has no default step.
    if (status != 0) {
        return Outcome(AssociationResult::RemovalFailed, AssociationMessages::RemovalFailed);
    }
    return Outcome(AssociationResult::Removed, AssociationMessages::Removed);
}
