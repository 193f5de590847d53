/*
 * Tests plugmap's CopyBounded and DeviceTable, which hand text out into caller-owned UTF-16
 * buffers. GuardedBuffer pads each buffer with eight '#' cells, so any write past the declared
 * size shows up. DeviceTable is filled by Refresh from a FakeSysfs tree. Copy then reads one field
 * of one device by index into a buffer and returns a plugmap result code, and Release empties the
 * table again.
 */
#include "plugmap/DeviceTable.h"
#include "plugmap/PlugmapApi.h"
#include "tests/plugmap/FakeSysfs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using plugmap::CopyBounded;
using plugmap::DeviceField;
using plugmap::DeviceTable;

// A buffer with guard cells after the given size, to see writes past its end.
struct GuardedBuffer {
    // The size is widened before the eight guard cells are added, so a size of 1000 gives 1008
    // cells, all set to '#'.
    explicit GuardedBuffer(int32_t size) : cells(static_cast<std::size_t>(size) + 8, u'#') {}
    // Reads up to the first NUL, which CopyBounded writes as the terminator after the text.
    std::u16string Text() const { return std::u16string(cells.data()); }
    bool GuardsIntact(int32_t size) const {
        for (std::size_t i = static_cast<std::size_t>(size); i < cells.size(); ++i) {
            if (cells[i] != u'#') {
                return false;
            }
        }
        return true;
    }
    std::vector<char16_t> cells;
};

TEST(CopyBoundedTest, CutsToTheBufferWithItsTerminator) {
    // U+1F511 needs two UTF-16 units, so the text ends in a surrogate pair that a cut must keep or
    // drop as a whole.
    const std::u16string pair = u"\U0001F511";
    struct Case {
        const char* name;
        std::u16string text;
        int32_t size;
        std::u16string expected;
    };
    // A size of 1000 leaves 999 units for text plus one for the terminator. With 998 'c' followed
    // by the pair, the pair would need units 999 and 1000, so it is dropped and 998 units remain;
    // with 997 'c', the pair fits exactly in 999.
    const Case cases[] = {
        {"fits", u"abc", 1000, u"abc"},
        {"exactly fills the buffer", std::u16string(999, u'a'), 1000, std::u16string(999, u'a')},
        {"one too long", std::u16string(1000, u'a'), 1000, std::u16string(999, u'a')},
        {"much too long", std::u16string(1500, u'b'), 1000, std::u16string(999, u'b')},
        {"surrogate pair not split", std::u16string(998, u'c') + pair, 1000,
         std::u16string(998, u'c')},
        {"surrogate pair that fits", std::u16string(997, u'c') + pair, 1000,
         std::u16string(997, u'c') + pair},
        {"room for the terminator only", u"abc", 1, u""},
        {"empty text", u"", 4, u""},
    };
    for (const auto& c : cases) {
        GuardedBuffer buffer(c.size);
        EXPECT_TRUE(CopyBounded(c.text, buffer.cells.data(), c.size)) << c.name;
        EXPECT_EQ(buffer.Text(), c.expected) << c.name;
        EXPECT_TRUE(buffer.GuardsIntact(c.size)) << c.name;
    }
    // Sizes of zero or below and a null buffer are refused with false, and the single cell must
    // stay untouched.
    char16_t cell = u'#';
    EXPECT_FALSE(CopyBounded(u"abc", &cell, 0));
    EXPECT_FALSE(CopyBounded(u"abc", &cell, -5));
    EXPECT_EQ(cell, u'#');
    EXPECT_FALSE(CopyBounded(u"abc", nullptr, 1000));
}

class DeviceTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        plugmaptest::AddFlashDrive(sysfs, "1-1");
        // A device whose identifier cannot be read, known only by its class.
        sysfs.AddDevice("1-2", {{"idVendor", "bad\n"}, {"bDeviceClass", "09\n"}});
    }

    // Copies one field into a guarded buffer of NameBufferSize and optionally reports Copy's code.
    // It returns the text, or "<failed>" when the code is not ResultOk, so a test can check the
    // text and the code separately.
    std::u16string Field(int32_t index, DeviceField field, int32_t* result = nullptr) {
        GuardedBuffer buffer(plugmap::NameBufferSize);
        int32_t code = table.Copy(index, field, buffer.cells.data(), plugmap::NameBufferSize);
        if (result) {
            *result = code;
        }
        return code == plugmap::ResultOk ? buffer.Text() : u"<failed>";
    }

    plugmaptest::FakeSysfs sysfs;
    DeviceTable table;
};

TEST_F(DeviceTableTest, HandsOutTheSnapshotByIndexAndField) {
    // Refresh returns the number of devices found: the flash drive on 1-1 and the device on 1-2.
    ASSERT_EQ(table.Refresh(sysfs.Root()), 2);
    EXPECT_EQ(Field(0, DeviceField::DeviceId), u"USB\\VID_0781&PID_5567\\4C530001230615117452");
    EXPECT_EQ(Field(0, DeviceField::FriendlyName), u"SanDisk Cruzer Blade");
    EXPECT_EQ(Field(0, DeviceField::Description), u"Cruzer Blade");
    EXPECT_EQ(Field(0, DeviceField::ClassName), u"USB Mass Storage");

    int32_t result = -1;
    // Device 1 has an unreadable vendor, so it has no identifier or friendly name and Copy reports
    // ResultNoValue. Its class still comes from bDeviceClass.
    EXPECT_EQ(Field(1, DeviceField::DeviceId, &result), u"<failed>");
    EXPECT_EQ(result, plugmap::ResultNoValue);
    EXPECT_EQ(Field(1, DeviceField::FriendlyName, &result), u"<failed>");
    EXPECT_EQ(result, plugmap::ResultNoValue);
    EXPECT_EQ(Field(1, DeviceField::ClassName), u"USB Hub");
}

TEST_F(DeviceTableTest, RefusesBadIndexesAndBuffers) {
    ASSERT_EQ(table.Refresh(sysfs.Root()), 2);
    int32_t result = -1;
    // Indexes below zero, or at or past the count, give ResultNoValue rather than a bad-argument
    // result.
    for (int32_t index : {-1, 2, 1000}) {
        Field(index, DeviceField::DeviceId, &result);
        EXPECT_EQ(result, plugmap::ResultNoValue) << index;
    }
    char16_t cell = u'#';
    // A null buffer or a size of zero gives ResultBadArgument, and nothing is written to the cell.
    EXPECT_EQ(table.Copy(0, DeviceField::DeviceId, nullptr, 1000), plugmap::ResultBadArgument);
    EXPECT_EQ(table.Copy(0, DeviceField::DeviceId, &cell, 0), plugmap::ResultBadArgument);
    EXPECT_EQ(cell, u'#');
}

TEST_F(DeviceTableTest, KeepsItsSnapshotUntilRefreshedOrReleased) {
    ASSERT_EQ(table.Refresh(sysfs.Root()), 2);
    // Removing the device folder after Refresh does not change what Copy returns, so the table
    // keeps its own values and does not read the tree on each call.
    std::filesystem::remove_all(sysfs.Root() + "/1-1");
    EXPECT_EQ(Field(0, DeviceField::Description), u"Cruzer Blade");

    // A second Refresh sees only the remaining device, which moves to index 0.
    ASSERT_EQ(table.Refresh(sysfs.Root()), 1);
    EXPECT_EQ(Field(0, DeviceField::ClassName), u"USB Hub");

    // After Release, index 0 gives ResultNoValue until the table is refreshed again.
    table.Release();
    int32_t result = -1;
    Field(0, DeviceField::ClassName, &result);
    EXPECT_EQ(result, plugmap::ResultNoValue);
}

} // namespace
