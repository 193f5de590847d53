// The file dialogs as Qt's QFileDialog shows them.
#pragma once

#include "app/FileDialogs.h"

// Each call builds and runs its own modal dialog, so the object holds no state and one instance
// serves every file command.
class QtFileDialogs : public FileDialogs {
public:
    std::optional<std::string> ChooseOpenFile(QWidget* owner, const QString& filter) override;
    std::optional<std::string> ChooseSaveFile(QWidget* owner, const QString& filter,
                                              const QString& defaultExtension,
                                              const std::string& initialPath) override;
};
