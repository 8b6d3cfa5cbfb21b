#include "core/version.h"
#include "tests/cli/helppages.h"
#include "tests/support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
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
    const std::vector<std::string> commandLines = commandPaths();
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

// The options section of a help page: each option as its usage writes it, then its text.
std::map<std::string, std::string> optionTexts(const std::string& help)
{
    std::map<std::string, std::string> texts;
    const std::size_t section = help.find("\noptions:\n");
    if (section == std::string::npos)
        return texts;
    std::istringstream lines(help.substr(section + 10));
    for (std::string option, text;
         std::getline(lines, option) && option.starts_with("  -") && std::getline(lines, text);)
        texts[option.substr(2, option.find(' ', 2) - 2)] = text;
    return texts;
}

// A help page states for every option of its usage what it does and its default (or that it
// is required), and ends with a worked example of its own command.
TEST(CliStart, EveryHelpPageGivesEachOptionItsDefaultAndEndsWithAnExample)
{
    const std::vector<std::string> paths = commandPaths();
    ASSERT_GT(paths.size(), 40u);
    const std::regex option(R"((?:^|[ \[(|])(--?[a-z0-9][a-z0-9-]*))");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string help = runCli(path + " --help").out;
        const std::string usage = help.substr(0, help.find('\n'));
        const std::map<std::string, std::string> texts = optionTexts(help);
        for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            const auto text = texts.find(name);
            if (text == texts.end()) {
                ADD_FAILURE() << name << " has no line under options:\n" << help;
                continue;
            }
            EXPECT_THAT(text->second, ::testing::ContainsRegex("default|required")) << name;
        }
        const std::size_t lastLine = help.rfind('\n', help.size() - 2) + 1;
        EXPECT_EQ(help.substr(lastLine).rfind("  meridan-cli " + path + " ", 0), 0u) << help;
    }
}

TEST(CliStart, TheManualPageGivesTheOptionsAndExamplesOfTheHelpPages)
{
    const std::string page = runCli("help --troff").out;
    EXPECT_NE(page.find(".SS \"coords circle3p\"\n.B meridan\\-cli coords circle3p\n"), std::string::npos);
    EXPECT_NE(page.find(".TP\n.B \\-\\-points P1,P2,P3\nthe three points; required\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".PP\nExamples:\n.RS\n.nf\n"
                        "meridan\\-cli coords circle3p example.coo \\-\\-points 102,103,104\n.fi\n.RE\n"),
              std::string::npos);
}

} // namespace
} // namespace meridan::testing
