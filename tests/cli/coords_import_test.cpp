// meridan-cli coords import, run as a user runs it: what is printed, the files written, the
// lines refused and the options refused before anything is read.

#include "tests/support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

using ::testing::HasSubstr;

// Wraps the path in single quotes before it is joined into the command text.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Semicolon-separated, with decimal commas and CRLF line ends: a header, two good rows and the row
// of point -3, which is refused. The value 155000,123 must come out as 155000.1230.
const char* const kCsv = "Point;X;Y;Z;Info\r\n"
                         "12;155000,123;463000,5;1,25;paal\r\n"
                         "-3;1;2;3;x\r\n"
                         "13;1;2;3;kerk\r\n";

TEST(CoordsImport, ACsvBecomesACoordinateFileWithItsReportAndTheRefusedLineCounted)
{
    TempDir dir;
    writeBytes(dir / "p.csv", kCsv);
    // Only the output is named with -o. The report p.coolog is written into the same directory,
    // and stdout lists the report before the coordinate file.
    const auto result = runCli("coords import " + quoted(dir / "p.csv") + " -o " + quoted(dir / "p.coo"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "p.coolog").string() + "\n" + (dir / "p.coo").string() + "\n");
    EXPECT_EQ(result.err, said("Import finished: imported rows: 2, refused rows: 1.\n"));
    // The .coo gets a header line, fixed-width fields with four decimals, the info right-aligned
    // and a closing "; eof". The row of point -3 is absent.
    EXPECT_EQ(fileLines(dir / "p.coo"),
              (std::vector<std::string>{";pointnr,           x,           y,           z,            info",
                                        "      12, 155000.1230, 463000.5000,      1.2500,                paal",
                                        "      13,      1.0000,      2.0000,      3.0000,                kerk",
                                        "; eof"}));
    const std::vector<std::string> report = fileLines(dir / "p.coolog");
    // Checked first so that indexing report[6] fails as an assertion rather than reading past the
    // end.
    ASSERT_GE(report.size(), 7u);
    EXPECT_EQ(report[4], "Incomplete data on line nr. 3: invalid point number.");
    EXPECT_EQ(report[6], "Import finished: imported rows: 2, refused rows: 1.");
}

TEST(CoordsImport, AStationTargetGoesThroughTheControlListWithItsDoubles)
{
    TempDir dir;
    // Point 1 appears twice, 0.002 apart in each coordinate. With --doubles average one row is
    // kept at the mean: 10.001, 20.001, 30.001.
    writeBytes(dir / "p.txt", "1 10 20 30\r\n1 10.002 20.002 30.002\r\n2 5 6 7\r\n");
    const auto result = runCli("coords import " + quoted(dir / "p.txt") + " -o " + quoted(dir / "p.cfp") +
                               " --columns point=1,x=2,y=3,z=4 --separator space --doubles average");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr((dir / "p.cfp").string() + "\n"));
    // Unlike the .coo output, this file has no header line.
    EXPECT_EQ(fileLines(dir / "p.cfp"),
              (std::vector<std::string>{"       1,     10.0010,     20.0010,     30.0010",
                                        "       2,      5.0000,      6.0000,      7.0000", "; eof"}));
}

TEST(CoordsImport, OptionsTheImportCannotUseAreRefusedBeforeAnythingIsRead)
{
    TempDir dir;
    writeBytes(dir / "p.csv", kCsv);
    writeBytes(dir / "m.tco", "MOVE3\r\n$\r\n$\r\n$\r\n1 2 3\r\n$\r\n");
    struct Case {
        std::string arguments;
        std::string message;
    };
    // Each case must stop with exit code 2 and a message on stderr: column 0 for x, column 0 for
    // the rc field, calculation fields asked of the MOVE3 file, an output extension that is not
    // accepted, and an output equal to the input.
    for (const Case& c :
         {Case{quoted(dir / "p.csv") + " -o " + quoted(dir / "p.coo") + " --columns point=1,x=0,y=3,z=4",
               "Invalid column: x"},
          Case{quoted(dir / "p.csv") + " -o " + quoted(dir / "p.cal") + " --cal-fixed rc=0", "Invalid column: rekencode"},
          Case{quoted(dir / "m.tco") + " -o " + quoted(dir / "m.cal"), "A MOVE3 file holds no calculation fields"},
          Case{quoted(dir / "p.csv") + " -o " + quoted(dir / "p.txt"), "the output must be"},
          Case{quoted(dir / "p.csv") + " -o " + quoted(dir / "p.csv"), "The same filename is not allowed"}}) {
        SCOPED_TRACE(c.arguments);
        const auto result = runCli("coords import " + c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
    // No case left its output behind, so the refusals come before any file is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "p.coo"));
    EXPECT_FALSE(std::filesystem::exists(dir / "m.cal"));
}

} // namespace
} // namespace meridan::testing
