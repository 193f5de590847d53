/*
 * Supplies the dialogs' shared font and the OK and Cancel buttons that close a dialog through
 * accept or reject.
 */
#include "app/dialogs/DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

QFont DialogFont() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(9);
    return font;
}

QBoxLayout* OkCancelButtons(QDialog& dialog, const QString& okText, const QString& cancelText,
                            Qt::Orientation orientation) {
    auto* ok = new QPushButton(okText, &dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelText, &dialog);
    cancel->setObjectName(QStringLiteral("2"));
    // accept() is virtual: a dialog with an OK rule of its own gets it.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    const bool row = orientation == Qt::Horizontal;
    // The layout has no parent; it is owned by whatever layout the caller adds it to.
    auto* layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // A leading stretch pushes the row to the right; a trailing one pushes the column to the top.
    if (row)
        layout->addStretch(1);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    if (!row)
        layout->addStretch(1);
    return layout;
}
