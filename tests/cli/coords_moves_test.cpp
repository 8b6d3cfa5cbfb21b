// meridan-cli coords rotate and shift: the files written, line by line.

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Point 3 is switched off by its leading ";*", and point 4 has the unknown height 9999.9999. The
// tests check how each tool carries those marks and fields.
const char* const kTable = "       1,      0.0000,      0.0000,      0.0000,\r\n"
                           "       2,      0.0000,      0.0000,      1.0000,\r\n"
                           ";*     3,      1.0000,      0.0000,      0.0000,                 off\r\n"
                           "       4,      0.0000,     10.0000,   9999.9999,\r\n"
                           "; eof\r\n";

TEST(CoordsRotate, AQuarterTurnAboutZIsExportedBesideTheInput)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kTable);
    // The axis runs from point 1 at the origin to point 2 straight above it, so it is the z axis.
    // A turn of 100 gon is a quarter turn taking x onto y: (1, 0) goes to (0, 1) and (0, 10) to
    // (-10, 0). Without -o the result goes to t.txt in the input's directory, and the input's
    // bytes stay unchanged.
    const auto result = runCli("coords rotate " + quoted(dir / "t.coo") + " --axis 1,2 --angle 100");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "t.txt").string() + "\n");
    EXPECT_EQ(fileLines(dir / "t.txt"),
              (std::vector<std::string>{";pointnr,           x,           y,           z,            info",
                                        "       1,      0.0000,      0.0000,      0.0000,                    ",
                                        "       2,      0.0000,      0.0000,      1.0000,                    ",
                                        "       3,      0.0000,      1.0000,      0.0000,                 off",
                                        "       4,    -10.0000,      0.0000,   9999.9999,                    ",
                                        "; eof"}));
    EXPECT_EQ(readBytes(dir / "t.coo"), kTable);
}

TEST(CoordsRotate, AnAxisOfNoLengthIsRefused)
{
    TempDir dir;
    writeBytes(dir / "t.coo", "       1,      5.0000,      5.0000,      5.0000,\r\n"
                              "       2,      5.0000,      5.0000,      5.0000,\r\n; eof\r\n");
    const auto result = runCli("coords rotate " + quoted(dir / "t.coo") + " --axis 1,2 --angle 100");
    // Points 1 and 2 coincide, so the axis has no direction: the result is exit code 1 and no
    // t.txt.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("Invalid input value(s).\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "t.txt"));
}

TEST(CoordsShift, ByValuesThenATurnAboutAPoint)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kTable);
    // --by adds 10, 20, 0.5 to every point, the switched-off one too. The unknown height of point
    // 4 stays 9999.9999.
    const auto shifted = runCli("coords shift " + quoted(dir / "t.coo") + " --by 10,20,0.5 -o " + quoted(dir / "s.coo"));
    ASSERT_EQ(shifted.exitCode, 0) << shifted.err;
    EXPECT_EQ(fileLines(dir / "s.coo"),
              (std::vector<std::string>{"       1,     10.0000,     20.0000,      0.5000,                    ",
                                        "       2,     10.0000,     20.0000,      1.5000,                    ",
                                        ";*       3,     11.0000,     20.0000,      0.5000,                 off",
                                        "       4,     10.0000,     30.0000,   9999.9999,                    ",
                                        "; eof"}));

    // (0, 10) about (0, 0) by 450 gon acts as 50 gon; only the points of --points move.
    const auto turned = runCli("coords shift " + quoted(dir / "t.coo") +
                               " --rotate-about 1 --angle 450 --points 4 -o " + quoted(dir / "r.coo"));
    ASSERT_EQ(turned.exitCode, 0) << turned.err;
    // There is no header line, so index 3 is point 4: 10 · sin 50 gon = 7.0711 on each axis.
    EXPECT_EQ(fileLines(dir / "r.coo")[3], "       4,      7.0711,      7.0711,   9999.9999,                    ");
    // Point 3 is not in --points and keeps its coordinates.
    EXPECT_EQ(fileLines(dir / "r.coo")[2], ";*       3,      1.0000,      0.0000,      0.0000,                 off");
}

TEST(CoordsShift, FromAPointWithoutHeightTheHeightsStay)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kTable);
    // The shift is point 2 minus point 4. Since point 4 has no height, only x and y move, by (0,
    // -10); stderr says so, the exit code stays 0, and the input file is rewritten.
    const auto result = runCli("coords shift " + quoted(dir / "t.coo") + " --from 4 --to 2");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, said("A point has no height: the heights were not shifted.\n"));
    EXPECT_EQ(fileLines(dir / "t.coo")[0], "       1,      0.0000,    -10.0000,      0.0000,                    ");
}

TEST(CoordsShift, ACoordinateTooWideForItsFieldChangesNothing)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kTable);
    // Adding 100000000 to x gives a value that cannot be written in the coordinate field. The run
    // fails with exit code 1, and the file keeps every byte.
    const auto result = runCli("coords shift " + quoted(dir / "t.coo") + " --by 100000000,0,0");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Number too large for its field: point 1, field x"), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(dir / "t.coo"), kTable);
}

} // namespace
} // namespace meridan::testing
