// What the idle pass decides for one command: enabled or not, and how it is marked.
#pragma once

enum class Mark {
    None,          // the command carries no mark
    Off,           // released button, no check mark
    On,            // pressed button, check mark
    Indeterminate, // half-pressed button: the selection is mixed
};

struct CommandState {
    bool enabled = false;
    Mark mark = Mark::None;
};

// The receiver of command numbers: the main window. The editor's context menu and the
// toolbars reach it through this.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual void OnCommand(int id) = 0;
    virtual CommandState QueryCommandState(int id) = 0;
};
