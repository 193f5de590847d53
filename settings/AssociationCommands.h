// The two association commands without their message boxes: run the tool and, after a
// successful registration, make the program the desktop's default for its type. The window
// shows the outcome's message in an information or warning box.
#pragma once

#include "settings/AssociationTool.h"
#include "settings/XdgFolders.h"

#include <optional>
#include <string>

enum class AssociationResult {
    Registered,         // "関連付けを行いました。"
    Removed,            // "関連付けを解除しました。"
    ToolNotStarted,     // "関連付け補助ツールの起動に失敗しました。"
    ResultUnknown,      // "関連付けの結果が不明です。"
    RegistrationFailed, // "関連付けが失敗しました。": the tool failed, or the default step
    RemovalFailed,      // "関連付けの解除が失敗しました。"
    OtherError,         // another Error, such as the FileError of a tool path that is a folder
};

struct AssociationOutcome {
    AssociationResult result;
    std::string message; // the text to show
    bool Succeeded() const {
        return result == AssociationResult::Registered || result == AssociationResult::Removed;
    }
};

struct AssociationSetup {
    AssociationToolLaunch launch;
    // The program the association opens documents with; empty: the running executable.
    std::string executablePath;
    // Where the default step edits mimeapps.list; nothing: this process's XDG folders.
    std::optional<XdgFolders> folders;
};

// Tool with mode "0"; on exit status 0 the default step, SetAppAsDefaultAll.
AssociationOutcome RegisterFileAssociation(const AssociationSetup& setup = {});
// Tool with mode "1"; the tool itself takes the program out of mimeapps.list.
AssociationOutcome RemoveFileAssociation(const AssociationSetup& setup = {});
