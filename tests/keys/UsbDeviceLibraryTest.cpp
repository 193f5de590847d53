/*
 * Loads the device libraries named by FAKE_PLUGMAP, FAKE_PLUGMAP_BROKEN and REAL_PLUGMAP through
 * EnumerateUsbDevices, and turns the records into list rows with UsbListRows. Load failures are
 * expected as orlo::Error with code 2, kind 0 and a message naming the library file. It also pins
 * the rule that places the library next to the executable.
 */
#include "keys/UsbDeviceLibrary.h"
#include "orlo/Error.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using keys::EnumerateUsbDevices;
using keys::UsbListRows;

TEST(UsbDeviceLibraryTest, LibraryPathIsBesideTheExecutable) {
    // The "." segment is dropped, and the library name is joined to the executable's folder.
    EXPECT_EQ(keys::UsbDeviceLibraryPath("/opt/q/./bin/quillvex"), "/opt/q/bin/libplugmap.so");
}

TEST(UsbDeviceLibraryTest, SkipsUnreadableIdentifiersAndKeepsTheRest) {
    auto records = EnumerateUsbDevices(FAKE_PLUGMAP);
    // Of six devices, the one whose identifier cannot be read is skipped, so five records remain
    // and later devices move up one index.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].DeviceId, u"USB\\VID_0781&PID_5567\\A1");
    EXPECT_EQ(records[0].FriendlyName, u"SanDisk Cruzer");
    EXPECT_EQ(records[0].Description, u"Cruzer");
    EXPECT_EQ(records[0].ClassName, u"USB Mass Storage");
    EXPECT_EQ(records[1].DeviceId, u"USB\\VID_1111&PID_2222\\B2");
    EXPECT_TRUE(records[1].FriendlyName.empty());
    EXPECT_EQ(records[4].FriendlyName, u"フラッシュメモリ");
}

// A row's text is the first non-empty name among the friendly name, the description and the class
// name. Record 3's friendly name is empty, so its description is shown.
TEST(UsbDeviceLibraryTest, RowsShowTheFirstNonEmptyNameAndSkipNamelessRecords) {
    auto rows = UsbListRows(EnumerateUsbDevices(FAKE_PLUGMAP));
    struct Expected {
        std::u16string text;
        int index;
    } expected[] = {
        {u"SanDisk Cruzer", 0},
        {u"USB Mass Storage", 1}, // only a class name
        // record 2 has no names at all: no row, but the indices after it stay its own
        {u"Only a description", 3},
        {u"フラッシュメモリ", 4},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, expected[i].text) << i;
        // recordIndex points back into the records, so a chosen row still finds its identifier
        // after a record has been skipped.
        EXPECT_EQ(rows[i].recordIndex, expected[i].index) << i;
    }
}

TEST(UsbDeviceLibraryTest, LoadFailuresNameTheLibrary) {
    qvxtest::TempDir dir;
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {dir / "libplugmap.so", "libplugmap.so が見つかりません。"},
        {FAKE_PLUGMAP_BROKEN, "libplugmap.so が正しくありません。"},
    };
    qvxtest::WriteWholeFile(dir / "notalibrary.so", "plain text");
    for (const auto& c : cases) {
        try {
            EnumerateUsbDevices(c.path);
            ADD_FAILURE() << c.path;
        } catch (const orlo::Error& e) {
            EXPECT_EQ(e.code, 2);
            EXPECT_EQ(e.kind, 0);
            EXPECT_EQ(e.message, c.message);
        }
    }
    // Only the exception type is checked for a file that is not a library; its message is not
    // pinned.
    EXPECT_THROW(EnumerateUsbDevices(dir / "notalibrary.so"), orlo::Error);
}

TEST(UsbDeviceLibraryTest, TheRealLibraryLoads) {
    // The real library must load without throwing.
    EXPECT_NO_THROW(EnumerateUsbDevices(REAL_PLUGMAP));
}
