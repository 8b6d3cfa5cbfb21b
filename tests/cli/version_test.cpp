#include "core/version.h"
#include "tests/support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

} // namespace
} // namespace meridan::testing
