#include "core/version.h"
#include "tests/support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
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

// The names a help text lists under `heading` ("commands:"), one an indented line.
std::vector<std::string> listedNames(const std::string& help, const std::string& heading)
{
    std::istringstream lines(help.substr(help.find(heading)));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] >= 'a' && line[2] <= 'z' && line != "  help")
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

TEST(CliStart, EveryCommandAnswersHelpWithItsOwnUsage)
{
    const std::vector<std::string> commands = listedNames(runCli("help").out, "commands:");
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

// Every command, coordinate tool and overview drawing refuses an option it does not know as a
// usage error that names the option and shows its own usage, before it reads any file.
TEST(CliStart, AnUnknownOptionIsAUsageErrorOfEveryCommand)
{
    std::vector<std::string> commandLines;
    for (const std::string& command : listedNames(runCli("help").out, "commands:"))
        if (command != "coords" && command != "overview")
            commandLines.push_back(command);
    for (const std::string& tool : listedNames(runCli("coords help").out, "tools:"))
        commandLines.push_back("coords " + tool);
    for (const std::string& drawing : listedNames(runCli("overview help").out, "drawings:"))
        commandLines.push_back("overview " + drawing);
    ASSERT_GT(commandLines.size(), 40u);
    // What must stand before an option: the figure of a fit.
    const std::map<std::string, std::string> leading{{"coords fit", " line"}};
    for (const std::string& commandLine : commandLines) {
        SCOPED_TRACE(commandLine);
        const auto lead = leading.find(commandLine);
        const auto result = runCli(commandLine + (lead == leading.end() ? "" : lead->second) + " --no-such-option job.coo");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("meridan-cli: unknown ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(" \"--no-such-option\"\nusage: meridan-cli " + commandLine + " "), std::string::npos)
            << result.err;
    }
}

} // namespace
} // namespace meridan::testing
