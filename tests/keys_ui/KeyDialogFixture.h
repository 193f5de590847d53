// What the key dialog's tests share: a copy of the stand-in USB library in a temporary folder
// with the devices it reports, scripted prompts, and helpers that find and press the controls.
#pragma once

#include "keys/KeyDerivation.h"
#include "keys/ui/KeyDialog.h"
#include "tests/keys_ui/ScriptedKeyDialogPrompts.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>

namespace qvxtest {

class KeyDialogFixture : public ::testing::Test {
protected:
    KeyDialogFixture() : library(dir / "libplugmap.so") {
        std::filesystem::copy_file(FAKE_USB_LIBRARY, library);
        SetDevices("");
    }

    // One device per line: identifier, friendly name, description, class name, separated by
    // tabs; "-" for a field the library cannot read.
    void SetDevices(const std::string& lines) { WriteWholeFile(dir / "devices.txt", lines); }

    // A dialog shown without a modal loop, as exec would show it.
    std::unique_ptr<keys::KeyDialog> Open(keys::FormatKind kind, bool confirmationRequired,
                                          const std::string& usbLibrary) {
        auto dialog = std::make_unique<keys::KeyDialog>(kind, confirmationRequired, prompts,
                                                        usbLibrary, &owner);
        dialog->show();
        return dialog;
    }
    std::unique_ptr<keys::KeyDialog> Open(keys::FormatKind kind, bool confirmationRequired) {
        return Open(kind, confirmationRequired, library);
    }

    template <typename Widget> static Widget* Control(QWidget& dialog, const char* id) {
        Widget* widget = dialog.findChild<Widget*>(QLatin1String(id));
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }
    static QLineEdit* Field(QWidget& dialog, const char* id) {
        return Control<QLineEdit>(dialog, id);
    }
    static QTabWidget* Tabs(QWidget& dialog) { return Control<QTabWidget>(dialog, "1033"); }
    static QTreeWidget* DeviceList(QWidget& dialog) { return Control<QTreeWidget>(dialog, "1053"); }

    static QStringList TabTitles(QWidget& dialog) {
        QStringList titles;
        QTabWidget* tabs = Tabs(dialog);
        for (int i = 0; i < tabs->count(); ++i)
            titles.append(tabs->tabText(i));
        return titles;
    }
    static QStringList Rows(QWidget& dialog) {
        QStringList rows;
        QTreeWidget* list = DeviceList(dialog);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.append(list->topLevelItem(i)->text(0));
        return rows;
    }

    static void SelectTab(QWidget& dialog, int index) { Tabs(dialog)->setCurrentIndex(index); }

    static void PressOk(QWidget& dialog) {
        QTest::mouseClick(Control<QPushButton>(dialog, "1"), Qt::LeftButton);
        QApplication::processEvents();
    }

    // The dialog ended with OK and gave its key.
    static keys::DocumentKey AcceptedKey(const keys::KeyDialog& dialog) {
        keys::DocumentKey key;
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.CopyKey(key));
        return key;
    }

    TempDir dir;
    std::string library;
    QWidget owner;
    ScriptedKeyDialogPrompts prompts;
};

inline std::string Utf8(const QString& text) {
    return text.toStdString();
}

} // namespace qvxtest
