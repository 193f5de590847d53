// Draws the key dialog on each of its tabs into PNG files for the documentation:
// keydialog_shots <folder>. Run it on a real display or under Xvfb. The USB tab lists the
// devices of the stand-in library.
#include "keys/ui/KeyDialog.h"
#include "keys/ui/QtKeyDialogPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

namespace {

bool Save(keys::KeyDialog& dialog, int tab, const QDir& folder, const char* name) {
    dialog.findChild<QTabWidget*>(QStringLiteral("1033"))->setCurrentIndex(tab);
    QApplication::processEvents();
    const QString path = folder.filePath(QLatin1String(name));
    const bool saved = dialog.grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: keydialog_shots <folder>\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The application maps the Windows face to an installed Japanese one; do the same here.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});

    QTemporaryDir scratch;
    const QString library = scratch.filePath(QStringLiteral("libplugmap.so"));
    QFile devices(scratch.filePath(QStringLiteral("devices.txt")));
    if (!QFile::copy(QStringLiteral(FAKE_USB_LIBRARY), library) ||
        !devices.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot prepare the stand-in USB library\n");
        return 1;
    }
    devices.write("USB\\VID_0781&PID_5567\\4C530001\tSanDisk Cruzer Blade\t-\tUSB Mass Storage\n"
                  "USB\\VID_0930&PID_6545\\C03FD5\t-\tTransMemory\tUSB Mass Storage\n"
                  "USB\\VID_056E&PID_0088\\1-2\tUSBメモリ 32GB\t-\t-\n");
    devices.close();

    keys::QtKeyDialogPrompts prompts;
    keys::KeyDialog dialog(keys::FormatKind::DX, true, prompts, library.toStdString());
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    dialog.findChild<QLineEdit*>(QStringLiteral("1034"))->setText(QStringLiteral("password"));
    dialog.findChild<QLineEdit*>(QStringLiteral("1035"))->setText(QStringLiteral("passw"));
    dialog.findChild<QLineEdit*>(QStringLiteral("1051"))
        ->setText(QStringLiteral("/home/user/鍵ファイル.jpg"));
    QTreeWidget* list = dialog.findChild<QTreeWidget*>(QStringLiteral("1053"));
    list->setCurrentItem(list->topLevelItem(0));

    bool ok = true;
    ok &= Save(dialog, 0, folder, "keydialog-password.png");
    ok &= Save(dialog, 1, folder, "keydialog-file.png");
    ok &= Save(dialog, 2, folder, "keydialog-usb.png");
    return ok ? 0 : 1;
}
