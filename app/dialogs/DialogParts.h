// What every dialog of the editor shares: its font, and the OK and Cancel buttons that end it.
#pragma once

#include <QFont>
#include <QString>

class QBoxLayout;
class QDialog;

// The Windows face; the window maps it to an installed Japanese one.
QFont DialogFont();

// The default button "1" that accepts the dialog and the button "2" that rejects it, in a row
// pushed to the right (Qt::Horizontal) or a column pushed to the top (Qt::Vertical).
QBoxLayout* OkCancelButtons(QDialog& dialog, const QString& okText, const QString& cancelText,
                            Qt::Orientation orientation);
