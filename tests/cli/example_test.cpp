// The worked example from the command line: written into a new folder with every file listed,
// and an example already there replaced only when the user says so.

#include "core/catalogue.h"
#include "reduction/examplejob.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace meridan::testing {
namespace {

// Single quotes keep the path as one word in the command line that runCli is given.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(CliExample, WritesTheExampleIntoANewFolderAndListsItsFiles)
{
    TempDir dir;
    // The folder lies two levels below the temporary folder and neither level exists yet, so the
    // command must create both.
    const auto folder = dir / "road" / "example";
    const auto result = runCli("example " + quoted(folder));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::string expected;
    // The order of this list is the order the command prints the files in, one full path per line;
    // each file must also exist as a regular file.
    for (const char* name : {"example.gsi", "example.mes", "example.cal", "example.callog", "example.attr",
                             "example.cfp", "example.chp"}) {
        expected += (folder / name).string() + "\n";
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
    }
    EXPECT_EQ(result.out, expected);
}

TEST(CliExample, AnExampleAlreadyThereIsReplacedOnlyWhenConfirmed)
{
    TempDir dir;
    // The first run fills the folder. The user then edits one file, so a replaced example can be
    // told apart from a kept one.
    ASSERT_EQ(runCli("example " + quoted(dir.path())).exitCode, 0);
    const auto measurement = dir / "example.mes";
    writeBytes(measurement, "changed by the user\r\n");

    // --yes alone does not confirm: the run exits 1, prints the question on stderr, prints nothing
    // on stdout and leaves the edited file unchanged.
    const auto kept = runCli("example " + quoted(dir.path()) + " --yes");
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(kept.out, "");
    EXPECT_NE(kept.err.find("This folder already holds a worked example. Replace it?"), std::string::npos) << kept.err;
    EXPECT_EQ(readBytes(measurement), "changed by the user\r\n");

    const auto replaced = runCli("example " + quoted(dir.path()) + " --confirm");
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_NE(readBytes(measurement), "changed by the user\r\n");
}

TEST(CliExample, AFolderIsRequired)
{
    const auto result = runCli("example");
    // Exit code 2 marks a usage error, while 1 marks a run that was refused.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("meridan-cli: no folder given"), std::string::npos) << result.err;
}

} // namespace
} // namespace meridan::testing
