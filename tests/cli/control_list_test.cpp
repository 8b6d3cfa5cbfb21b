/*
 * Runs the control-list command on small .cfp and .chp lists written byte for byte, and compares
 * each saved file with exact bytes. The tests cover how doubled point numbers are refused,
 * averaged or confirmed, how an empty list is saved, how a list is moved onto reference
 * coordinates, and which arguments are usage errors. Unless -o is given the list is saved over its
 * input, so several tests read the input back to see whether it changed.
 */
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Point 2 appears twice, 0.02 apart in x and in z; point 1's z of 9999.9999 passes through every
// save unchanged.
const std::string kDoubledStations = "       1,    100.0000,    200.0000,   9999.9999\r\n"
                                     "       2,    300.0000,    400.0000,     10.0000\r\n"
                                     "       2,    300.0200,    400.0000,     10.0200\r\n"
                                     "; eof\r\n";

TEST(CliControlList, DoublesRefuseTheSaveAndLeaveTheFile)
{
    TempDir dir;
    const auto cfp = dir / "job.cfp";
    writeBytes(cfp, kDoubledStations);
    const auto result = runCli("control-list " + quoted(cfp));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // Both the reader's warning and the usage hint go to standard error, and the file is left byte
    // for byte as it was.
    EXPECT_EQ(result.err, said("Points are still doubled; you can average or remove\n"
                          "meridan-cli: use --doubles average|keep-old|keep-new (or remove the doubles first)\n"));
    EXPECT_EQ(readBytes(cfp), kDoubledStations);
}

TEST(CliControlList, AveragesAndSavesToTheOutput)
{
    TempDir dir;
    const auto cfp = dir / "job.cfp";
    writeBytes(cfp, kDoubledStations);
    const auto out = dir / "out.cfp";
    // Averaging point 2 gives x (300.0000 + 300.0200) / 2 = 300.0100 and z (10.0000 + 10.0200) / 2
    // = 10.0100; with -o only out.cfp receives the result.
    const auto result = runCli("control-list " + quoted(cfp) + " --doubles average -o " + quoted(out));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, out.string() + "\n");
    EXPECT_EQ(readBytes(out), "       1,    100.0000,    200.0000,   9999.9999\r\n"
                              "       2,    300.0100,    400.0000,     10.0100\r\n"
                              "; eof\r\n");
    EXPECT_EQ(readBytes(cfp), kDoubledStations);

    // Two rows by number with a weight; the default output is the file itself.
    const auto again = runCli("control-list " + quoted(cfp) + " --average 3,2,100");
    // Works on the input left untouched above; the saved point 2 has exactly the values of the
    // file's third row, 300.0200 and 10.0200.
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(readBytes(cfp), "       1,    100.0000,    200.0000,   9999.9999\r\n"
                              "       2,    300.0200,    400.0000,     10.0200\r\n"
                              "; eof\r\n");
}

TEST(CliControlList, BeyondTheMarginNeedsConfirmation)
{
    TempDir dir;
    const auto chp = dir / "job.chp";
    const std::string bytes = "       5,     10.0000,     20.0000,      1.0000\r\n"
                              "       5,     10.0000,     20.0000,      1.1000\r\n"
                              "; eof\r\n";
    writeBytes(chp, bytes);
    // The heights 1.0000 and 1.1000 differ by 0.1, beyond the margin for point 5, so --average-all
    // alone is refused and the file stays as it was.
    const auto refused = runCli("control-list " + quoted(chp) + " --average-all");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Average anyway? Coordinate difference more than margin at point 5\n"), std::string::npos);
    EXPECT_NE(refused.err.find("Points are doubled; you can average or remove.\n"), std::string::npos);
    EXPECT_EQ(readBytes(chp), bytes);

    const auto confirmed = runCli("control-list " + quoted(chp) + " --average-all --confirm");
    ASSERT_EQ(confirmed.exitCode, 0) << confirmed.err;
    // With --confirm the average (1.0000 + 1.1000) / 2 = 1.0500 is saved over the input as one
    // record.
    EXPECT_EQ(readBytes(chp), "       5,     10.0000,     20.0000,      1.0500\r\n; eof\r\n");
}

// The one row an empty list shows is no point: it is never saved as point 0 at the origin.
TEST(CliControlList, AnEmptyListSavesEmpty)
{
    // Both an eof-only file and a zero-byte file are saved as the single line "; eof" with CR LF,
    // for both list kinds.
    for (const char* name : {"empty.cfp", "empty.chp"})
        for (const char* bytes : {"; eof\r\n", ""}) {
            SCOPED_TRACE(std::string(name) + " holding \"" + bytes + "\"");
            TempDir dir;
            const auto list = dir / name;
            writeBytes(list, bytes);
            const auto result = runCli("control-list " + quoted(list));
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.out, list.string() + "\n");
            EXPECT_EQ(readBytes(list), "; eof\r\n");
        }
}

TEST(CliControlList, TransformsOntoAReference)
{
    TempDir dir;
    const auto cfp = dir / "job.cfp";
    writeBytes(cfp, "       1,   1000.0000,   2000.0000,   9999.9999\r\n"
                    "       2,   1100.0000,   2000.0000,   9999.9999\r\n"
                    "       3,   1050.0000,   2050.5000,   9999.9999\r\n; eof\r\n");
    const auto reference = dir / "ref.coo";
    writeBytes(reference, "       1,   2010.0000,   -980.0000,      0.0000,\r\n"
                          "       2,   2010.0000,  -1080.0000,      0.0000,\r\n");
    // No -o: the moved list replaces job.cfp, and a report job.translog is written beside it and
    // listed first on standard output.
    const auto result = runCli("control-list " + quoted(cfp) + " --transform " + quoted(reference));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "job.translog").string() + "\n" + cfp.string() + "\n");
    // Points 1 and 2 set the move: a step of +100 in x becomes -100 in y, a quarter turn without
    // scale, so point 3, at 50 and 50.5 from point 1, lands on 2010 + 50.5 = 2060.5 and -980 - 50
    // = -1030; heights stay 9999.9999, not the reference's 0.
    EXPECT_EQ(readBytes(cfp), "       1,   2010.0000,   -980.0000,   9999.9999\r\n"
                              "       2,   2010.0000,  -1080.0000,   9999.9999\r\n"
                              "       3,   2060.5000,  -1030.0000,   9999.9999\r\n; eof\r\n");
}

TEST(CliControlList, UsageErrors)
{
    TempDir dir;
    // No input, a .txt input, an unknown --doubles value, --average with a single number and an
    // unknown option all end as usage errors.
    for (const std::string args : {"", "job.txt", "job.cfp --doubles maybe", "job.cfp --average 1", "job.cfp --what"}) {
        const auto result = runCli("control-list " + args);
        EXPECT_EQ(result.exitCode, 2) << args;
        EXPECT_NE(result.err.find("usage: meridan-cli control-list"), std::string::npos) << args;
    }
}

} // namespace
} // namespace meridan::testing
