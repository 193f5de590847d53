// File dialogs that answer from a script and record what each was opened with. A dialog the
// test did not script fails the test.
#pragma once

#include "app/FileDialogs.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

struct ShownFileDialog {
    bool saving;
    QString filter;
    QString defaultExtension;
    std::string initialPath;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<std::string> ChooseOpenFile(QWidget*, const QString& filter) override {
        shown.push_back({false, filter, QString(), std::string()});
        return Next();
    }
    std::optional<std::string> ChooseSaveFile(QWidget*, const QString& filter,
                                              const QString& defaultExtension,
                                              const std::string& initialPath) override {
        shown.push_back({true, filter, defaultExtension, initialPath});
        return Next();
    }

    // Each answer in turn: a path, or nothing for Cancel.
    std::deque<std::optional<std::string>> answers;
    std::vector<ShownFileDialog> shown;

private:
    std::optional<std::string> Next() {
        if (answers.empty()) {
            ADD_FAILURE() << "file dialog shown without a scripted answer";
            return std::nullopt;
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace apptest
