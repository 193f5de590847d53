// The version box: the program's icon, its name and version, and a second line about the build.
#pragma once

#include <QDialog>

class VersionDialog : public QDialog {
public:
    explicit VersionDialog(QWidget* owner);

    // Pixels of a rectangle given in dialog units of the font, as Windows lays out dialogs:
    // a horizontal unit is a quarter of the average character width, a vertical one an eighth
    // of the character height.
    static QRect DialogUnits(const QFont& font, int x, int y, int width, int height);
};
