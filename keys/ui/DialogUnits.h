// Converts the key dialog's template measures (dialog units, relative to the dialog font) into
// pixels, so the controls keep their proportions whatever face stands in for the dialog font.
#pragma once

#include <QFont>
#include <QRect>

namespace keys {

// The font the key dialog and its pages are laid out in; the application maps the Windows face
// to an installed Japanese one.
QFont KeyDialogFont();

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    // A rectangle given in dialog units: x and widths in quarters of the font's average character
    // width, y and heights in eighths of its height.
    QRect Rect(int x, int y, int width, int height) const;
    int X(int units) const;
    int Y(int units) const;

private:
    int baseX;
    int baseY;
};

} // namespace keys
