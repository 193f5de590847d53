// The desktop entry that makes the program an application for its document type, with the
// quoting the desktop-entry rules ask of an Exec line.
#pragma once

#include "bindery/AssociationRequest.h"

#include <string>
#include <string_view>

// A value of type string or localestring: backslash, newline, tab and carriage return escaped
// with a backslash, a leading space as "\s".
std::string EscapeKeyFileValue(std::string_view text);

// One Exec argument: in double quotes, with '"', '`', '$' and '\' escaped by a backslash, '%'
// doubled (it would start a field code), then escaped as a key-file value; so a backslash in
// the path is four in the file.
std::string QuoteExecArgument(std::string_view argument);

// "[Desktop Entry]" with the display name, description, Exec line `"<program>" %f`, Icon,
// and the request's MIME type; `icon` is an icon file's absolute path or an icon-theme name.
std::string DesktopEntryText(const AssociationRequest& request, const std::string& icon);
