// The Windows Japanese face names that documents and settings carry, mapped to the Japanese faces
// installed here, so such text renders in a Japanese font; the names themselves stay unchanged.
#pragma once

#include <QStringList>

// Registers the substitutions with QFont; call once before any text is laid out.
void InstallFontSubstitutes();

// The Windows Japanese face names for which an installed face stands in.
QStringList AvailableWindowsFaces();

// The installed Japanese faces to prefer for the user interface, best first.
QStringList JapaneseUiFaces();
