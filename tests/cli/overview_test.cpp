// meridan-cli overview: the three drawings from the command line, their default names, the
// files they read, and the ways they refuse.

#include "core/recordfiles.h"
#include "drawing/blockusage.h"
#include "tests/drawing/topography_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/pointrecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

// Runs the overview command of meridan-cli for its three drawings (control, blocks and
// coordinates), each against files written into a fresh TempDir. It reads the result back from the
// exit code, standard output, standard error and the DXF itself. A successful run prints only the
// drawing's path. inserted turns a drawing's INSERT entities into name@x,y strings, so all of a
// drawing's blocks can be compared in file order. Option errors are expected to exit 2 and
// refusals of the data to exit 1; where a refusal is checked, no drawing is left behind.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Reads DXF group codes 2, 10 and 20 of each INSERT (its block name and insertion x and y) as text
// exactly as written, so an expected 100 must be written as "100" and not as "100.0". A drawing
// without inserts gives an empty list.
std::vector<std::string> inserted(const std::filesystem::path& dxf)
{
    std::vector<std::string> blocks;
    for (const Entity& entity : drawingEntities(dxf))
        if (entity.type == "INSERT")
            blocks.push_back(entity.get("2") + "@" + entity.get("10") + "," + entity.get("20"));
    return blocks;
}

TEST(CliOverview, ControlOverviewOfTheProjectsFiles)
{
    TempDir dir;
    // An empty calculation file is enough. The test expects the stations to come from survey.cfp
    // beside it, found without --cfp, and the drawing to be named survey_controlpoints.dxf.
    writeBytes(dir / "survey07.cal", "");
    ASSERT_TRUE(writeChpRecords(dir / "survey.cfp", std::vector<CChp>{chpRecord(1, 100, 200), chpRecord(2, 110, 205)}));
    const auto dxf = dir / "survey_controlpoints.dxf";

    // Without benchmarks: the stations only.
    auto result = runCli("overview control " + quoted(dir / "survey07.cal"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, dxf.string() + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(checkDxf(dxf).empty());
    EXPECT_EQ(inserted(dxf), (std::vector<std::string>{"CFP@100,200", "CFP@110,205"}));

    // Benchmarks come from survey.chp, again found by name beside the calculation. Point 501 at
    // 120,210 with height 3.25 must be drawn after both stations, as block 88.
    ASSERT_TRUE(writeChpRecords(dir / "survey.chp", std::vector<CChp>{chpRecord(501, 120, 210, 3.25)}));
    result = runCli("overview control " + quoted(dir / "survey07.cal") + " -o " + quoted(dir / "plan.dxf") +
                    " --scale 1000 --benchmark-heights cm");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "plan.dxf").string() + "\n");
    EXPECT_EQ(inserted(dir / "plan.dxf"), (std::vector<std::string>{"CFP@100,200", "CFP@110,205", "88@120,210"}));
    const auto entities = drawingEntities(dir / "plan.dxf");
    EXPECT_EQ(entities[0].get("41"), "2"); // block scale of 1 : 1000
    // The last entity carries the benchmark's height text, written as 3.25 with
    // --benchmark-heights cm.
    EXPECT_EQ(entities.back().get("1"), "3.25");
}

TEST(CliOverview, ControlOverviewWithoutControlStationsNamesTheOption)
{
    TempDir dir;
    writeBytes(dir / "survey07.cal", "");
    // Without survey.cfp the run fails with exit 1 and nothing on standard output. Its message
    // names the file it looked for and the option that gives another.
    const auto result = runCli("overview control " + quoted(dir / "survey07.cal"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, said("No known control stations\nmeridan-cli: the control-station file " +
                              (dir / "survey.cfp").string() + " does not exist (give --cfp FILE)\n"));

    // Another file through --cfp; an empty one has no stations.
    writeBytes(dir / "other.cfp", "");
    const auto empty = runCli("overview control " + quoted(dir / "survey07.cal") + " --cfp " + quoted(dir / "other.cfp"));
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, said("No known control stations\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "survey_controlpoints.dxf"));
}

TEST(CliOverview, BlockOverviewOfTheProjectsUsage)
{
    TempDir dir;
    writeBytes(dir / "survey07.cal", "");
    // Block usage is saved beside the calculation through BlockUsage, and the runs below see what
    // was saved.
    BlockUsage usage = loadBlockUsage(dir / "survey07.cal");
    // With only block 86 marked, the run finds no blocks: exit 1 and no survey_blocks.dxf.
    usage.markBlockUsed(86);
    ASSERT_TRUE(usage.saveBlockUsage());
    auto result = runCli("overview blocks " + quoted(dir / "survey07.cal"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("No blocks found in export topography.\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "survey_blocks.dxf"));

    // Marking 55 as well gives a drawing with exactly one insert, 55, so 86 stays out even beside
    // a block that is drawn.
    usage.markBlockUsed(55);
    ASSERT_TRUE(usage.saveBlockUsage());
    result = runCli("overview blocks " + quoted(dir / "survey07.cal") + " --scale 500");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "survey_blocks.dxf").string() + "\n");
    EXPECT_EQ(inserted(dir / "survey_blocks.dxf"), std::vector<std::string>{"55@2,-1.7"});
}

TEST(CliOverview, CoordinateDrawingOfTheEnabledPoints)
{
    TempDir dir;
    // Three rows: point 11 with height 5.25, point 12 at the same place but with false as its last
    // argument, and point 13 with kUnknownHeight. Only 11 and 13 end up as inserts, so 12 is left
    // out.
    const std::vector<CCoo> rows{cooRow(11, 100, 200, 5.25), cooRow(12, 100, 200, 5.25, "", false),
                                 cooRow(13, 110, 200, kUnknownHeight)};
    ASSERT_TRUE(writeCooRecords(dir / "points.coo", rows));
    const auto result = runCli("overview coordinates " + quoted(dir / "points.coo") +
                               " --3d --labels info --heights dmm --scale 500");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "points.dxf").string() + "\n");
    // Point 13's unknown height is reported once on standard error, and the run still succeeds.
    EXPECT_EQ(result.err, said("1 points without height: no height text, and at height 0 in 3D.\n"));
    const auto entities = drawingEntities(dir / "points.dxf");
    EXPECT_EQ(inserted(dir / "points.dxf"), (std::vector<std::string>{"90@100,200", "90@110,200"}));
    std::vector<std::string> texts;
    for (const Entity& entity : entities)
        if (entity.type == "ATTRIB" || entity.type == "TEXT")
            texts.push_back(entity.type + ":" + entity.get("1"));
    // Four attributes, all empty, and one height text. With --heights dmm the 5.25 of point 11
    // prints with four decimals; point 13 gets no height text.
    EXPECT_EQ(texts, (std::vector<std::string>{"ATTRIB:", "ATTRIB:", "ATTRIB:", "ATTRIB:", "TEXT:5.2500"}));
    // With --3d and the line left on, the drawing ends with SEQEND, the DXF marker that closes an
    // entity sequence such as a polyline's vertices.
    EXPECT_EQ(entities.back().type, "SEQEND");

    // --no-line must leave out every POLYLINE, and with --heights none standard error stays empty
    // even though point 13 has no height.
    const auto plain = runCli("overview coordinates " + quoted(dir / "points.coo") + " -o " + quoted(dir / "flat.dxf") +
                              " --heights none --no-line");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    for (const Entity& entity : drawingEntities(dir / "flat.dxf"))
        EXPECT_NE(entity.type, "POLYLINE");
}

TEST(CliOverview, RefusedOptionsAreUsageErrors)
{
    TempDir dir;
    writeBytes(dir / "survey.cal", "");
    // Each case pairs arguments with the start expected on standard error. CAL marks where the
    // calculation path goes, and only its first occurrence is replaced; the case without CAL has
    // no file at all.
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"control CAL --scale 0", "meridan-cli: Scale invalid\nusage: meridan-cli overview control "},
        {"blocks CAL --scale 10001", "meridan-cli: Scale invalid\nusage: meridan-cli overview blocks "},
        {"coordinates CAL --scale 2.5", "meridan-cli: Scale invalid\nusage: meridan-cli overview coordinates "},
        {"coordinates CAL --heights m", "meridan-cli: --heights takes dm, cm, mm, dmm or none\n"},
        {"coordinates CAL --labels all", "meridan-cli: --labels takes number,info, number, info or none\n"},
        {"control CAL --benchmark-heights m", "meridan-cli: --benchmark-heights takes dm, cm, mm or dmm\n"},
        {"control", "meridan-cli: no calculation file given\n"},
        {"nosuch CAL", "meridan-cli: unknown overview drawing \"nosuch\"; see meridan-cli overview help\n"},
    };
    for (const auto& c : cases) {
        std::string arguments = c.arguments;
        if (const auto at = arguments.find("CAL"); at != std::string::npos)
            arguments.replace(at, 3, quoted(dir / "survey.cal"));
        SCOPED_TRACE(arguments);
        const auto result = runCli("overview " + arguments);
        EXPECT_EQ(result.exitCode, 2);
        // rfind at position 0 matches only at the start, so this checks that err begins with
        // c.error; any usage text after it is not compared.
        EXPECT_EQ(result.err.rfind(c.error, 0), 0u) << result.err;
    }
    // A drawing over its own input is refused.
    const auto same = runCli("overview blocks " + quoted(dir / "survey.cal") + " -o " + quoted(dir / "survey.cal"));
    // Writing the drawing over survey.cal exits 1, not 2, and the input keeps its empty content.
    EXPECT_EQ(same.exitCode, 1);
    EXPECT_EQ(readBytes(dir / "survey.cal"), "");
}

TEST(CliOverview, EachDrawingAnswersHelp)
{
    // For every drawing, --help exits 0 and begins with its usage line, and "help overview KIND"
    // prints exactly the same text.
    for (const char* kind : {"control", "blocks", "coordinates"}) {
        SCOPED_TRACE(kind);
        const auto asked = runCli(std::string("overview ") + kind + " --help");
        EXPECT_EQ(asked.exitCode, 0);
        EXPECT_EQ(asked.out.rfind(std::string("usage: meridan-cli overview ") + kind + " ", 0), 0u) << asked.out;
        EXPECT_EQ(runCli(std::string("help overview ") + kind).out, asked.out);
    }
}

} // namespace
} // namespace meridan::testing
