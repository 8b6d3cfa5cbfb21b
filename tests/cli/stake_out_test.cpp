/*
 * Tests stake-out, which turns a coordinate file into setting-out data, in GSI-16 by default
 * beside the input, or as text or GSI-8 by option. Lines starting with ";*" are left out. A
 * point-id table beside the input replaces a point's number with the instrument's id. When a value
 * does not fit the chosen format, nothing is written. Usage errors exit 2, while a missing input
 * exits 1.
 */
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

// Single-quotes a path for the command string given to runCli, so a temporary folder's path is
// passed as one argument.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Point 13 is switched off; point 14 lies in the Dutch RD grid.
constexpr const char* kCoordinates = ";pointnr,           x,           y,           z,            info\r\n"
                                     "      12,   1234.5670,    -10.0000,   9999.9999,\r\n"
                                     ";*    13,      1.0000,      2.0000,      3.0000,\r\n"
                                     "      14, 155000.1230, 463000.4560,      2.5000,kerb\r\n";

TEST(CliStakeOut, Gsi16BesideTheInputWithoutTheSwitchedOffPoint)
{
    TempDir dir;
    writeBytes(dir / "job.coo", kCoordinates);
    const auto result = runCli("stake-out " + quoted(dir / "job.coo"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only the written file's path goes to stdout; the path and the success message go to stderr.
    EXPECT_EQ(result.out, (dir / "job.gsi").string() + "\n");
    EXPECT_EQ(result.err, said((dir / "job.gsi").string() + "\nExport setting out data successful:\n"));
    // Coordinates appear as whole millimetres with a sign, for example 1234.5670 as
    // +0000000001234567. Point 12's line holds x and y only, while point 14's adds 2.5000 as 2500.
    EXPECT_EQ(readBytes(dir / "job.gsi"),
              "*110001+0000000000000012 81..10+0000000001234567 82..10-0000000000010000 \r\n"
              "*110002+0000000000000014 81..10+0000000155000123 82..10+0000000463000456 83..10+0000000000002500 \r\n");

    // With the job's point-id table, point 14 goes out under the instrument's own id.
    writeBytes(dir / "job.ids", "; pointnr,id\r\n      14,STAZ02\r\n; eof\r\n");
    // The id table is found beside the input by its name alone; no option names it.
    ASSERT_EQ(runCli("stake-out " + quoted(dir / "job.coo")).exitCode, 0);
    EXPECT_EQ(fileLines(dir / "job.gsi").at(1).substr(0, 24), "*110002+0000000000STAZ02");
}

TEST(CliStakeOut, TextWithTheDecimalsAndAGsi8FileThatCannotHoldThePoints)
{
    TempDir dir;
    writeBytes(dir / "job.coo", kCoordinates);
    auto result = runCli("stake-out " + quoted(dir / "job.coo") + " --format text --decimals 2 -o " +
                         quoted(dir / "out.csv"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With two decimals, 1234.5670 becomes 1234.57 and 463000.4560 becomes 463000.46. Point 12's
    // height field is left empty.
    EXPECT_EQ(readBytes(dir / "out.csv"), "12,1234.57,-10.00,\r\n14,155000.12,463000.46,2.50\r\n");

    result = runCli("stake-out " + quoted(dir / "job.coo") + " --format gsi8");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // The first point that does not fit is named, and the whole export is abandoned, so point 12
    // is not written either.
    EXPECT_EQ(result.err, said("A value does not fit the file format, nothing was written: point 14\n") +
                              said((dir / "job.gsi").string() + "\nError at export setting out data:\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.gsi"));
}

TEST(CliStakeOut, UsageErrors)
{
    TempDir dir;
    writeBytes(dir / "job.coo", kCoordinates);
    const std::pair<std::string, std::string> cases[] = {
        {"--format gsi32", "meridan-cli: unknown format \"gsi32\""},
        {"--format text", "meridan-cli: --format text needs --decimals 1-4"},
        {"--format text --decimals 5", "meridan-cli: --decimals takes 1 to 4"},
    };
    for (const auto& [options, message] : cases) {
        const auto result = runCli("stake-out " + quoted(dir / "job.coo") + " " + options);
        EXPECT_EQ(result.exitCode, 2) << options;
        // Only the first line of stderr is compared, because the usage text that follows is
        // checked elsewhere.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), message);
    }
    // A refused option leaves the input untouched.
    EXPECT_EQ(readBytes(dir / "job.coo"), kCoordinates);
    // A missing input file is a reported failure with exit 1, not a usage error.
    EXPECT_EQ(runCli("stake-out " + quoted(dir / "missing.coo")).exitCode, 1);
}

} // namespace
} // namespace meridan::testing
