// The font every dialog of the editor is laid out in; the window maps the Windows face name to an
// installed Japanese face.
#pragma once

#include <QFont>
#include <QString>

inline QFont DialogFont() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(9);
    return font;
}
