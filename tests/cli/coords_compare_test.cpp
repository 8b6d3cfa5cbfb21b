// meridan-cli coords compare, average, renumber, sort and doubles: the files written and the
// messages, line by line.

#include "tests/support/dxfcheck.h"
#include "tests/support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Single quotes keep a temporary path with spaces together as one argument in the command line
// handed to runCli.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Point 1 occurs twice (rows 1 and 4), row 3 is switched off with ";*", point 5 has no partner in
// kReference, and the second point 1 has height 9999.9999, which the tools below treat as no
// height; the lines end in CR LF and close with "; eof".
const char* const kDocument = "       1,    100.0000,    200.0000,     10.0000,\r\n"
                              "       2,    100.0030,    200.0000,     10.0000,\r\n"
                              ";*     3,    100.0100,    200.0000,     10.0000,                 off\r\n"
                              "       1,    100.0020,    200.0040,   9999.9999,              second\r\n"
                              "       5,      0.0000,      0.0000,      0.0000,\r\n"
                              "; eof\r\n";

// Against kDocument, point 2 differs by +0.0030 in x and by 10.0000 − 10.0050 = −0.0050 in z;
// point 3 is 0.0100 off in x.
const char* const kReference = "       1,    100.0000,    200.0000,     10.0000,\r\n"
                               "       2,    100.0000,    200.0000,     10.0050,\r\n"
                               "       3,    100.0000,    200.0000,     10.0000,\r\n"
                               "; eof\r\n";

TEST(CoordsCompare, TheReportAndTheDrawingBesideTheDocument)
{
    TempDir dir;
    writeBytes(dir / "a.coo", kDocument);
    writeBytes(dir / "ref.coo", kReference);
    // Every file written is named after the first file: a.div, a.csv and, with --dxf, a_div.dxf.
    // Their paths are printed in that order.
    const auto result = runCli("coords compare " + quoted(dir / "a.coo") + " " + quoted(dir / "ref.coo") +
                               " --axes x,y,z --dxf --heights mm");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "a.div").string() + "\n" + (dir / "a.csv").string() + "\n" +
                              (dir / "a_div.dxf").string() + "\n");
    // Each document row is compared, the switched-off one and both point 1 rows included, with dx
    // = document − reference. The second point 1 is flagged by dy 0.0040 > 0.003, and its dz stays
    // empty because of its 9999.9999 height.
    EXPECT_THAT(fileLines(dir / "a.csv"), ElementsAre("point,dx,dy,dz,beyond_margin", "1,0.0000,0.0000,0.0000,0",
                                                      "2,0.0030,0.0000,-0.0050,1", "3,0.0100,0.0000,0.0000,1",
                                                      "1,0.0020,0.0040,,1"));
    // The count is of flagged rows (2, 3 and the second 1), not of distinct point numbers.
    EXPECT_EQ(result.err, said("3 points have differences greater then the margin (0.003 m.)\n"));
    const auto lines = fileLines(dir / "a.div");
    ASSERT_GE(lines.size(), 20u);
    EXPECT_THAT(std::vector(lines.begin() + 7, lines.begin() + 13),
                ElementsAre("pointnumber          dx         dy         dz",
                            "          1      0.0000      0.0000      0.0000",
                            "          2      0.0030      0.0000     -0.0050 !",
                            "          3      0.0100      0.0000      0.0000 !",
                            "          1      0.0020      0.0040             !",
                            "1 points have no height in one of the files: no dz."));
    // Point 5 is in neither count: the reference holds 3 points, and 4 document rows found a
    // partner.
    EXPECT_EQ(lines[15], "file " + (dir / "ref.coo").string() + " contains 3 points.");
    EXPECT_EQ(lines[16], "4 points are compared.");
    // checkDxf lists the problems it finds in the drawing, so an empty list means the DXF passed.
    EXPECT_THAT(checkDxf(dir / "a_div.dxf"), IsEmpty());
}

TEST(CoordsCompare, TheDialogsChecksAndAnEmptyReference)
{
    TempDir dir;
    writeBytes(dir / "a.coo", kDocument);
    writeBytes(dir / "empty.coo", "; eof\r\n");
    // Refusals end with exit code 1 and a message on stderr.
    const auto badMargin = runCli("coords compare " + quoted(dir / "a.coo") + " " + quoted(dir / "a.coo") +
                                  " --margin 0");
    EXPECT_EQ(badMargin.exitCode, 1);
    EXPECT_EQ(badMargin.err, said("Give valid margins.\n"));
    const auto badScale = runCli("coords compare " + quoted(dir / "a.coo") + " " + quoted(dir / "a.coo") +
                                 " --dxf --scale 0");
    EXPECT_EQ(badScale.err, said("Scale invalid\n"));
    // A reference with only its eof line cannot be compared: exit 1, and no report is left beside
    // the document.
    const auto empty = runCli("coords compare " + quoted(dir / "a.coo") + " " + quoted(dir / "empty.coo"));
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, said("Error at coordinates comparing.\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.div"));
    // Without a second file the command line itself is wrong, which gives exit code 2 rather than
    // 1.
    EXPECT_EQ(runCli("coords compare " + quoted(dir / "a.coo")).exitCode, 2);
}

TEST(CoordsAverage, AllDoublesStopAtTheQuestionUnlessAnswered)
{
    TempDir dir;
    // Point 1's rows lie 0.5 m apart, beyond margin 11 (0.05 m by default).
    writeBytes(dir / "a.coo", "       1,    100.0000,    200.0000,     10.0000,\r\n"
                              "       2,      5.0000,      5.0000,      5.0000,\r\n"
                              "       1,    100.5000,    200.0000,   9999.9999,\r\n"
                              "; eof\r\n");
    // Neither --yes nor --confirm answers the margin question, so the command stops with exit 1
    // before writing either file.
    const auto unanswered = runCli("coords average " + quoted(dir / "a.coo") + " --all -o " + quoted(dir / "b.coo"));
    EXPECT_EQ(unanswered.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "b.coo"));
    EXPECT_FALSE(std::filesystem::exists(dir / "b.avglog"));

    // With --yes the question is printed but point 1 is not averaged: both of its rows are
    // written, ahead of point 2, each with an empty 20-character text field.
    const auto kept = runCli("coords average " + quoted(dir / "a.coo") + " --all --yes -o " + quoted(dir / "b.coo"));
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.err, said("Coordinates of point 1 differ more than margin; average anyway?\n"));
    EXPECT_EQ(fileLines(dir / "b.coo"), (std::vector<std::string>{
                                            "       1,    100.0000,    200.0000,     10.0000,                    ",
                                            "       1,    100.5000,    200.0000,   9999.9999,                    ",
                                            "       2,      5.0000,      5.0000,      5.0000,                    ",
                                            "; eof"}));

    // --confirm averages: x = (100.0000 + 100.5000) / 2 = 100.2500, while z stays 10.0000 because
    // the second row has no height. The log path is printed before the output path.
    const auto averaged = runCli("coords average " + quoted(dir / "a.coo") + " --all --confirm -o " +
                                 quoted(dir / "b.coo"));
    ASSERT_EQ(averaged.exitCode, 0) << averaged.err;
    EXPECT_EQ(averaged.out, (dir / "b.avglog").string() + "\n" + (dir / "b.coo").string() + "\n");
    EXPECT_EQ(fileLines(dir / "b.coo"), (std::vector<std::string>{
                                            "       1,    100.2500,    200.0000,     10.0000,                    ",
                                            "       2,      5.0000,      5.0000,      5.0000,                    ",
                                            "; eof"}));
    const auto log = fileLines(dir / "b.avglog");
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(log[0], "Report of coordinates averaging of " + (dir / "a.coo").string());
    // Log residues are row − average: 100.0000 − 100.2500 = −0.2500 and 100.5000 − 100.2500 =
    // +0.2500. The last column is the 2 rows averaged, and the row without height leaves dz blank.
    EXPECT_EQ(log[5], "       1,       -0.2500,        0.0000,        0.0000,             2");
    EXPECT_EQ(log[6], "       1,        0.2500,        0.0000,              ,             2");
}

TEST(CoordsAverage, OnePointNeedsTwoRows)
{
    TempDir dir;
    writeBytes(dir / "a.coo", kDocument);
    // Point 2 has a single row, so there is nothing to average.
    const auto one = runCli("coords average " + quoted(dir / "a.coo") + " --point 2");
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(one.err, said("Averaging impossible: at least 2 points are required\n"));
    // Point 1 gives x = (100.0000 + 100.0020) / 2 = 100.0010 and y = (200.0000 + 200.0040) / 2 =
    // 200.0020, with z from the only row that has a height. The average takes the place of the
    // first row, and the switched-off row keeps its ";*" and its text.
    const auto two = runCli("coords average " + quoted(dir / "a.coo") + " --point 1 -o " + quoted(dir / "b.coo"));
    ASSERT_EQ(two.exitCode, 0) << two.err;
    EXPECT_EQ(fileLines(dir / "b.coo"), (std::vector<std::string>{
                                            "       1,    100.0010,    200.0020,     10.0000,                    ",
                                            "       2,    100.0030,    200.0000,     10.0000,                    ",
                                            ";*       3,    100.0100,    200.0000,     10.0000,                 off",
                                            "       5,      0.0000,      0.0000,      0.0000,                    ",
                                            "; eof"}));
}

TEST(CoordsRenumber, RowsAreRenumberedUnlessANewNumberClashes)
{
    TempDir dir;
    writeBytes(dir / "a.coo", kDocument);
    // Renumbering a file with doubles asks first, and without an answer the run stops with exit 1.
    const auto doubles = runCli("coords renumber " + quoted(dir / "a.coo") + " --from 10 -o " + quoted(dir / "b.coo"));
    EXPECT_EQ(doubles.exitCode, 1);
    EXPECT_EQ(doubles.err, said("Double point numbers are found. Proceed?\n"
                           "meridan-cli: this needs an answer (Yes, No); give --yes to take \"Yes\"\n"));

    // --rows 3-4 renumbers only the third and fourth rows, to 10 and 11. The switched-off row
    // keeps its ";*", and both rows keep their coordinates and text.
    const auto rows = runCli("coords renumber " + quoted(dir / "a.coo") + " --from 10 --rows 3-4 --yes -o " +
                             quoted(dir / "b.coo"));
    ASSERT_EQ(rows.exitCode, 0) << rows.err;
    const auto written = fileLines(dir / "b.coo");
    ASSERT_EQ(written.size(), 6u);
    EXPECT_EQ(written[2], ";*      10,    100.0100,    200.0000,     10.0000,                 off");
    EXPECT_EQ(written[3], "      11,    100.0020,    200.0040,   9999.9999,              second");

    // Starting at 4, the second renumbered row would become 5, which row 5 already uses, so the
    // run is refused and a.coo is left byte for byte as it was.
    const auto clash = runCli("coords renumber " + quoted(dir / "a.coo") + " --from 4 --rows 3-4 --yes");
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_THAT(clash.err, ::testing::EndsWith("Point nr. 5: Existing point number.\n"));
    EXPECT_EQ(readBytes(dir / "a.coo"), kDocument);

    const auto tooHigh = runCli("coords renumber " + quoted(dir / "a.coo") + " --from 99999995 --yes");
    EXPECT_EQ(tooHigh.err, said("Numbering is too high\n"));
    const auto notWhole = runCli("coords renumber " + quoted(dir / "a.coo") + " --from 1.5 --yes");
    EXPECT_EQ(notWhole.err, said("Give a valid number.\n"));
}

TEST(CoordsSortAndDoubles, SortByXDescendingAndListTheDoubles)
{
    TempDir dir;
    writeBytes(dir / "a.coo", kDocument);
    const auto sorted = runCli("coords sort " + quoted(dir / "a.coo") + " --by x --descending -o " +
                               quoted(dir / "b.coo"));
    ASSERT_EQ(sorted.exitCode, 0) << sorted.err;
    std::vector<std::string> numbers;
    for (const std::string& line : fileLines(dir / "b.coo"))
        numbers.push_back(line.substr(0, 9));
    // Sorted by x descending: 100.0100 (switched-off 3), 100.0030 (2), 100.0020 and 100.0000 (both
    // 1), 0.0000 (5), with "; eof" kept last. The switched-off row's number field starts after
    // ";*", which is why its first nine characters hold no number.
    EXPECT_THAT(numbers, ElementsAre(";*       ", "       2,", "       1,", "       1,", "       5,", "; eof"));

    const auto doubles = runCli("coords doubles " + quoted(dir / "a.coo"));
    ASSERT_EQ(doubles.exitCode, 0);
    // Each double is listed as its point number and the 1-based rows it occupies: point 1 in rows
    // 1 and 4.
    EXPECT_EQ(doubles.out, "1: 1 4\n");
    writeBytes(dir / "c.coo", kReference);
    EXPECT_EQ(runCli("coords doubles " + quoted(dir / "c.coo")).out, "No double point numbers found\n");
    // An unknown sort key is a usage error, exit 2.
    EXPECT_EQ(runCli("coords sort " + quoted(dir / "a.coo") + " --by height").exitCode, 2);
}

} // namespace
} // namespace meridan::testing
