// The USB page over a stand-in device library: which devices get a row and under which name,
// which record a row stands for, and the list built again when devices come and go.
#include "tests/keys_ui/KeyDialogFixture.h"

using keys::FormatKind;

namespace qvxtest {
namespace {

class UsbPageTest : public KeyDialogFixture {
protected:
    std::unique_ptr<keys::KeyDialog> OpenOnUsb() {
        auto dialog = Open(FormatKind::DX, false);
        SelectTab(*dialog, 2);
        return dialog;
    }

    static void SelectRow(QWidget& dialog, int row) {
        QTreeWidget* list = DeviceList(dialog);
        list->setCurrentItem(list->topLevelItem(row));
    }
};

// Awkward devices: one without an identifier, one with only a class name, one without any name,
// one with an empty friendly name before its description.
const char* const AwkwardDevices = "USB\\A1\tSanDisk Cruzer\tCruzer\tUSB Mass Storage\n"
                                   "-\tUnreadable\tUnreadable\tUnreadable\n"
                                   "USB\\B2\t-\t-\tUSB Mass Storage\n"
                                   "USB\\C3\t-\t\t-\n"
                                   "USB\\D4\t\tOnly a description\tHub\n"
                                   "USB\\E5\tフラッシュメモリ\t-\t-\n";

TEST_F(UsbPageTest, RowsShowTheFirstNameThereIsAndStandForTheirRecord) {
    SetDevices(AwkwardDevices);
    struct Row {
        const char* text;
        const char16_t* deviceId;
    } expected[] = {
        {"SanDisk Cruzer", u"USB\\A1"},
        {"USB Mass Storage", u"USB\\B2"},
        // USB\C3 has no name at all: no row, and the rows after it keep their own records.
        {"Only a description", u"USB\\D4"},
        {"フラッシュメモリ", u"USB\\E5"},
    };
    for (size_t row = 0; row < std::size(expected); ++row) {
        auto dialog = OpenOnUsb();
        QStringList texts;
        for (const Row& r : expected)
            texts.append(QString::fromUtf8(r.text));
        ASSERT_EQ(Rows(*dialog), texts);
        SelectRow(*dialog, static_cast<int>(row));
        PressOk(*dialog);
        EXPECT_EQ(AcceptedKey(*dialog), keys::DigestUsbDevice(expected[row].deviceId))
            << expected[row].text;
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(UsbPageTest, NoDevicesGiveAnEmptyListThatAsksForASelection) {
    auto dialog = OpenOnUsb();
    EXPECT_EQ(TabTitles(*dialog), QStringList({"パスワード", "ファイル", "USB"}));
    EXPECT_TRUE(Rows(*dialog).isEmpty());
    PressOk(*dialog);
    EXPECT_EQ(prompts.Texts(),
              std::vector<QString>{QStringLiteral("USB機器が選択されていません。")});
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(UsbPageTest, DeviceChangeBuildsTheListAgainAndDropsTheSelection) {
    SetDevices("USB\\A1\tFirst\t-\t-\n");
    auto dialog = OpenOnUsb();
    SelectRow(*dialog, 0);

    SetDevices("USB\\B2\tSecond\t-\t-\nUSB\\A1\tFirst\t-\t-\n");
    dialog->OnDeviceChange();
    EXPECT_EQ(Rows(*dialog), QStringList({"Second", "First"}));
    EXPECT_TRUE(DeviceList(*dialog)->selectedItems().isEmpty());

    SelectRow(*dialog, 1);
    PressOk(*dialog);
    EXPECT_EQ(AcceptedKey(*dialog), keys::DigestUsbDevice(u"USB\\A1"));
}

TEST_F(UsbPageTest, FailedRefreshLeavesTheListAndItsRecordsAsTheyWere) {
    struct Case {
        const char* name;
        std::string replacement; // empty: the library is removed
    } cases[] = {{"library removed", ""}, {"library without an export", FAKE_PLUGMAP_BROKEN}};
    for (const Case& c : cases) {
        SetDevices("USB\\A1\tFirst\t-\t-\nUSB\\B2\tSecond\t-\t-\n");
        std::filesystem::copy_file(FAKE_USB_LIBRARY, library,
                                   std::filesystem::copy_options::overwrite_existing);
        auto dialog = OpenOnUsb();
        SelectRow(*dialog, 1);

        std::filesystem::remove(library);
        if (!c.replacement.empty())
            std::filesystem::copy_file(c.replacement, library);
        SetDevices("USB\\C3\tThird\t-\t-\n");
        dialog->OnDeviceChange();
        EXPECT_EQ(Rows(*dialog), QStringList({"First", "Second"})) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        EXPECT_TRUE(prompts.messages.empty()) << c.name;

        PressOk(*dialog);
        EXPECT_EQ(AcceptedKey(*dialog), keys::DigestUsbDevice(u"USB\\B2")) << c.name;
        std::filesystem::remove(library);
    }
}

TEST_F(UsbPageTest, PageDroppedAtOpeningStaysDroppedWhenDevicesChange) {
    // The library turns up while the dialog is open: the tab does not come back, and nothing
    // is reported.
    const std::string later = dir / "later/libplugmap.so";
    auto dialog = Open(FormatKind::DX, false, later);
    ASSERT_EQ(prompts.messages.size(), 1u);
    std::filesystem::create_directories(dir / "later");
    std::filesystem::copy_file(FAKE_USB_LIBRARY, later);
    WriteWholeFile(dir / "later/devices.txt", "USB\\A1\tFirst\t-\t-\n");
    dialog->OnDeviceChange();
    EXPECT_EQ(TabTitles(*dialog), QStringList({"パスワード", "ファイル"}));
    EXPECT_EQ(prompts.messages.size(), 1u);
}

} // namespace
} // namespace qvxtest
