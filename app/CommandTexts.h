// The string table of the commands: each text is the command's status-bar prompt and, after a
// line break, its tooltip.
#pragma once

#include <QString>

// The status-bar prompt of a command or box; empty for an unknown number.
QString CommandPrompt(int id);

// The tooltip of a command; empty when it has none.
QString CommandTooltip(int id);
