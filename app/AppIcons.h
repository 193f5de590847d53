// The images of the toolbar buttons and the program: the desktop's icon theme where it has them,
// else the images compiled into the program.
#pragma once

#include <QIcon>

// The button image of a command; a null icon for a command that has no button.
QIcon CommandIcon(int id);

// The program's icon (window, version box).
QIcon ApplicationIcon();
