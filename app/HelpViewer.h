// The help: an HTML file beside the executable, shown in a browser window of its own.
#pragma once

#include <string>

class QWidget;
class UiPrompts;

// The help file of an executable: its path with ".html" appended.
std::string HelpFilePath(const std::string& executablePath);

// Shows the file at its start in the owner's help window (made on first use, raised after);
// a missing file is reported in a warning box instead.
void ShowHelpFile(QWidget& owner, const std::string& path, UiPrompts& prompts);
