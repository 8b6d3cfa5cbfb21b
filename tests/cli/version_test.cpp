#include "core/version.h"
#include "tests/support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace meridan::testing {
namespace {

TEST(CliStart, VersionPrintsProgramAndVersion)
{
    const auto result = runCli("--version");
    EXPECT_EQ(result.exitCode, 0);
    // The build's project version, in its dotted form.
    EXPECT_THAT(MERIDAN_PROJECT_VERSION, ::testing::MatchesRegex("[0-9]+(\\.[0-9]+)+"));
    EXPECT_EQ(result.out, std::string("Meridan ") + MERIDAN_PROJECT_VERSION + "\n");
}

TEST(CliStart, UnknownCommandIsAUsageError)
{
    const auto result = runCli("frobnicate");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "meridan-cli: unknown command \"frobnicate\"; see meridan-cli help\n");
}

TEST(CliStart, HelpListsItselfAndTheExitCodes)
{
    const auto result = runCli("help");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("Exit codes: 0 success, 1 a failure the program reported, 2 a usage error."),
              std::string::npos);
}

TEST(CliStart, EveryCommandAnswersHelpWithItsOwnUsage)
{
    const auto help = runCli("help");
    std::istringstream lines(help.out.substr(help.out.find("commands:")));
    std::vector<std::string> commands;
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] >= 'a' && line[2] <= 'z' && line != "  help")
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    ASSERT_GT(commands.size(), 10u);
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const auto asked = runCli(command + " --help");
        EXPECT_EQ(asked.exitCode, 0) << asked.err;
        EXPECT_EQ(asked.out.rfind("usage: meridan-cli " + command + " ", 0), 0u) << asked.out;
        EXPECT_EQ(runCli("help " + command).out, asked.out);
    }
    const auto unknown = runCli("help nosuch");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "meridan-cli: unknown command \"nosuch\"; see meridan-cli help\n");
}

} // namespace
} // namespace meridan::testing
