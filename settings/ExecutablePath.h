// The program's own executable file: its full path and the application name taken from it.
#pragma once

#include <string>

// The full path of the running executable; FileError 6 when the system does not tell it.
std::string ExecutablePath();

// The file name of the path without its folder and without its last extension
// ("/usr/bin/quillvex" gives "quillvex", "/opt/q/tool.bin" gives "tool").
std::string ApplicationName(const std::string& executablePath);

// ApplicationName of the running executable; empty when its path cannot be found.
std::string ApplicationName();
