/*
 * Builds a fixed-size box of absolutely placed widgets. Their positions are dialog units turned
 * into pixels by DialogUnits with the dialog's own font, so the whole layout scales with that
 * font.
 */
#include "app/VersionDialog.h"

#include "app/AppIcons.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QtGlobal>

VersionDialog::VersionDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QString::fromUtf8("バージョン情報 [Quillvex DX]"));
    QFont dialogFont(QString::fromUtf8("ＭＳ Ｐゴシック"));
    dialogFont.setPointSize(9);
    setFont(dialogFont);

    auto* icon = new QLabel(this);
    const QRect iconRect = DialogUnits(dialogFont, 7, 7, 20, 20);
    icon->setGeometry(iconRect);
    icon->setPixmap(ApplicationIcon().pixmap(iconRect.size()));

    auto* name = new QLabel(QStringLiteral("Quillvex DX v.2.02+"), this);
    name->setObjectName("versionText");
    name->setGeometry(DialogUnits(dialogFont, 37, 7, 91, 8));

    // qVersion reports the Qt library in use at run time.
    auto* build = new QLabel(QString::fromUtf8("Linux 版 (Qt %1)").arg(qVersion()), this);
    build->setObjectName("buildText");
    build->setGeometry(DialogUnits(dialogFont, 37, 20, 92, 8));

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    ok->setGeometry(DialogUnits(dialogFont, 42, 40, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(DialogUnits(dialogFont, 0, 0, 135, 61).size());
}

QRect VersionDialog::DialogUnits(const QFont& font, int x, int y, int width, int height) {
    const QFontMetrics m(font);
    const int cx = m.averageCharWidth();
    const int cy = m.height();
    // Integer division truncates: with an average width of 6 and a height of 12, the dialog's 135
    // by 61 units become 202 by 91 pixels.
    return QRect(x * cx / 4, y * cy / 8, width * cx / 4, height * cy / 8);
}
