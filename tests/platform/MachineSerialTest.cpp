/*
 * Checks platform::GetMachineSerial against two files in a temporary directory, which SetUp
 * installs as its sources and TearDown replaces with the defaults. The tests expect the first line
 * of the first file whose first line is not empty, with the line ending removed. A found value is
 * kept even after its file is deleted, while a miss is tried again on the next call.
 */
#include "platform/MachineSerial.h"

#include "tests/support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class MachineSerialTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetMachineSerialSources({first, second}); }
    void TearDown() override {
        platform::SetMachineSerialSources(platform::DefaultMachineSerialSources());
    }

    // Declared before first and second, so it is constructed before they use it.
    qvxtest::TempDir dir;
    std::string first = dir / "machine-id";
    std::string second = dir / "dbus-machine-id";
};

TEST_F(MachineSerialTest, TakesTheFirstLineOfTheFirstFile) {
    qvxtest::WriteWholeFile(first, "0123456789abcdef0123456789abcdef\nsecond line\n");
    qvxtest::WriteWholeFile(second, "ffffffffffffffffffffffffffffffff\n");
    EXPECT_EQ(platform::GetMachineSerial(), u"0123456789abcdef0123456789abcdef");
}

TEST_F(MachineSerialTest, FallsBackWhenTheFirstFileIsMissingOrEmpty) {
    qvxtest::WriteWholeFile(second, "fedcba9876543210fedcba9876543210\r\n");
    EXPECT_EQ(platform::GetMachineSerial(), u"fedcba9876543210fedcba9876543210");

    platform::SetMachineSerialSources({first, second});
    qvxtest::WriteWholeFile(first, "\nnot the first line\n");
    EXPECT_EQ(platform::GetMachineSerial(), u"fedcba9876543210fedcba9876543210");
}

TEST_F(MachineSerialTest, NothingWhenNoFileHasAnIdentifier) {
    EXPECT_EQ(platform::GetMachineSerial(), std::nullopt);
    qvxtest::WriteWholeFile(first, "");
    qvxtest::WriteWholeFile(second, "\n");
    EXPECT_EQ(platform::GetMachineSerial(), std::nullopt);
}

TEST_F(MachineSerialTest, KeepsAFoundIdentifierWithoutReadingAgain) {
    qvxtest::WriteWholeFile(first, "aaaa\n");
    EXPECT_EQ(platform::GetMachineSerial(), u"aaaa");
    std::remove(first.c_str());
    EXPECT_EQ(platform::GetMachineSerial(), u"aaaa");
}

TEST_F(MachineSerialTest, ReadsAgainAfterAFailure) {
    EXPECT_EQ(platform::GetMachineSerial(), std::nullopt);
    qvxtest::WriteWholeFile(first, "");
    EXPECT_EQ(platform::GetMachineSerial(), std::nullopt);
    qvxtest::WriteWholeFile(first, "bbbb");
    // A file with no trailing newline still gives its line.
    EXPECT_EQ(platform::GetMachineSerial(), u"bbbb");
}

} // namespace
