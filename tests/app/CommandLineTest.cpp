/*
 * Tests command-line parsing by CommandLine1File. A table pairs each argument list with the
 * document path it should yield. A second test feeds single parameters straight to ParseParam.
 */
#include "orlo/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, TakesTheFirstArgumentThatIsNoFlag) {
    orlo::CommandLine1File commandLine;
    commandLine.Parse(GetParam().args);
    EXPECT_EQ(commandLine.documentPath, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"none", {}, ""}, CommandLineCase{"onlyFlags", {"-x", "--verbose", "-"}, ""},
        CommandLineCase{"onePath", {"notes.atx2"}, "notes.atx2"},
        CommandLineCase{"absolutePathIsNoFlag", {"/home/user/notes.atx2"}, "/home/user/notes.atx2"},
        CommandLineCase{"secondPathDropped", {"a.atx2", "b.atx2"}, "a.atx2"},
        CommandLineCase{"flagsAround", {"-p", "doc.atxt", "-q", "other"}, "doc.atxt"},
        CommandLineCase{"japaneseName", {"日記.atx2"}, "日記.atx2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineParamTest, FlagsArriveWithoutTheirDashAndAreIgnored) {
    orlo::CommandLine1File commandLine;
    // A true second argument makes "print" count as a flag, so the path stays empty. Of the two
    // plain names that follow, only the first is kept.
    commandLine.ParseParam("print", true, false);
    EXPECT_TRUE(commandLine.documentPath.empty());
    commandLine.ParseParam("first.atx2", false, false);
    commandLine.ParseParam("second.atx2", false, true);
    EXPECT_EQ(commandLine.documentPath, "first.atx2");
}

} // namespace
