/*
 * Runs the check command over small native files written byte for byte, and compares the summary
 * line for each file on standard output with the reader's message on standard error. The record
 * count, the layout name and the exit codes 0, 1 and 2 are all set by these expectations.
 */
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// Two data lines, one of them behind ';*'; the check reports 2 records for this file, so that line
// is counted along with the plain one, while the header and eof lines are not.
const std::string kCalGps =
    ";pointnr,oc,lc,pc,measure,       reference,trun,proje,          x,          y,          z,    info\r\n"
    "    2001,01,05,05,  0.000,                ,   0,    0,155000.1230,463000.4560,     2.3450,        \r\n"
    ";*    2002,01,05,05,  0.000,                ,   0,    0,155000.1230,463000.4560,     2.3450,        \r\n"
    "; eof\r\n";

TEST(CliCheck, CountsRecordsAndNamesTheLayout)
{
    TempDir dir;
    writeBytes(dir / "job.cal", kCalGps);
    writeBytes(dir / "net.CFP", "; stations\r\n    1001, 1.0, 2.0, 3.0\r\n");
    const auto result = runCli("check '" + (dir / "job.cal").string() + "' '" + (dir / "net.CFP").string() + "'");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "job.cal").string() + ": 2 records, GPS\n" + (dir / "net.CFP").string() + ": 1 record\n");
    EXPECT_EQ(result.err, "");
}

TEST(CliCheck, BadLineGivesTheReadersMessageAndExitCode1)
{
    TempDir dir;
    writeBytes(dir / "bad.coo", "    1001, 1.0, 2.0, 3.0\r\n    1002, 1.0, 2.0, 3.0\r\n    1003, 1.0\r\n");
    writeBytes(dir / "good.coo", "    1001, 1.0, 2.0, 3.0\r\n");
    // A bad file does not stop the run: good.coo is still summed up after it, and the exit code is
    // 1 because of the failure.
    const auto result = runCli("check '" + (dir / "bad.coo").string() + "' '" + (dir / "good.coo").string() + "'");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("Incomplete data on line nr. 3\n"));
    EXPECT_EQ(result.out, (dir / "good.coo").string() + ": 1 record\n");
}

TEST(CliCheck, UnknownKindAndNoFileAreRefused)
{
    TempDir dir;
    writeBytes(dir / "notes.txt", "x");
    const auto unknown = runCli("check '" + (dir / "notes.txt").string() + "'");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("not a native file"), std::string::npos) << unknown.err;
    EXPECT_EQ(runCli("check").exitCode, 2);
}

} // namespace
} // namespace meridan::testing
