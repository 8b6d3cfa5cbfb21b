/*
 * Runs meridan-cli profile-drawing on a road survey that LevelSim writes into a fresh TempDir, as
 * a calculation with its control-station and benchmark files beside it. A successful run prints
 * three paths (the report, the drawing and the profile-point file), which the tests then read
 * back. Refused settings exit 2 and write no drawing. A profile-point file, given through --points
 * or as the input itself, can take the place of the points computed from the calculation.
 */
#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/fixtures.h"
#include "tests/support/roadsim.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The road surveyed from a levelled station, as the conversion writes it.
class CliProfileDrawing : public ::testing::Test {
protected:
    // English is set first so the report and error texts compare with the English strings below.
    // road.cfp and road.chp carry the calculation's stem, the names the command finds on its own.
    void SetUp() override
    {
        setLanguage(kEnglish);
        surveyRoad(sim);
        ScriptedHostScope quiet;
        ASSERT_TRUE(sim.writeCal(dir / "road.cal"));
        ASSERT_TRUE(writeChpRecords(dir / "road.cfp", sim.controlStations({1, 2, 3})));
        ASSERT_TRUE(writeChpRecords(dir / "road.chp", sim.benchmarks({501, 502})));
    }
    // Options are appended as given, so each must start with a space.
    CliResult run(const std::string& options) { return runCli("profile-drawing " + quoted(dir / "road.cal") + options); }

    LevelSim sim;
    TempDir dir;
};

TEST_F(CliProfileDrawing, DrawsTheSurveyedRoadAndPrintsTheReportPathFirstThenTheDrawingAndTheProfiles)
{
    // Of the road's profiles 1, 2 and 10, --skip 2 leaves two to draw, hence "2 profile(s)
    // exported".
    const auto result = run(" --unit mm --reverse 10 --skip 2 --extra-line 0.1 --relative --areas 1");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto dxf = dir / "road_profiles.dxf";
    // The report's path is the drawing's path with log appended. It is printed first, then the
    // drawing, then road.pro.
    EXPECT_EQ(result.out, dxf.string() + "log\n" + dxf.string() + "\n" + (dir / "road.pro").string() + "\n");
    EXPECT_THAT(reportText(dxf.string() + "log"), HasSubstr("Profile 2 is not drawn.\nProfile 10 is reversed.\n"
                                      "Detail heights are displayed in mm\n\n\n2 profile(s) exported.\n\n"
                                      "Export successful.\n"));
    EXPECT_THAT(checkDxf(dxf), IsEmpty());
    // The bytes are searched raw, so the CRLF line ends and the group code 1 before each text
    // value are part of every match.
    const std::string bytes = readBytes(dxf);
    // The bar line of profile 1 at the lowest point of all profiles, in millimetres.
    EXPECT_NE(bytes.find("\r\n1\r\n0.350\r\n"), std::string::npos);
    // The extra line 0.1 above the bar line, and the area against it.
    EXPECT_NE(bytes.find("\r\n1\r\n+0.450\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n1\r\nArea: +7.600\r\n"), std::string::npos);
    // The run also leaves road.pro behind, the path it printed last.
    EXPECT_TRUE(std::filesystem::exists(dir / "road.pro"));
}

TEST_F(CliProfileDrawing, RefusedSettingsAreUsageErrorsWithTheDialogsMessage)
{
    // A refused bar line for profile 1 stops before any output: exit 2, the dialog's messages on
    // standard error and no x.dxf.
    const auto above = run(" --bar-line 1=0.5 -o " + quoted(dir / "x.dxf"));
    EXPECT_EQ(above.exitCode, 2);
    EXPECT_THAT(above.err, HasSubstr("Invalid reference level at profile 1\nInvalid input value(s)."));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.dxf"));

    const auto scale = run(" --text-scale 0");
    EXPECT_EQ(scale.exitCode, 2);
    EXPECT_THAT(scale.err, HasSubstr("Invalid input value(s)."));

    // A bar line without a profile number is refused with its own message, about the reference
    // height.
    const auto all = run(" --bar-line 0.36");
    EXPECT_EQ(all.exitCode, 2);
    EXPECT_THAT(all.err, HasSubstr("Invalid reference height"));

    // 7 is none of the road's profiles, so skipping it is refused like the other bad values.
    EXPECT_EQ(run(" --skip 7").exitCode, 2);
    EXPECT_EQ(run(" --unit km").exitCode, 2);
    EXPECT_EQ(run(" --areas 1").exitCode, 2);
    EXPECT_EQ(run(" --reverse").exitCode, 2);
    // None of the refused runs wrote the default drawing.
    EXPECT_FALSE(std::filesystem::exists(dir / "road_profiles.dxf"));
}

TEST_F(CliProfileDrawing, EditedPointsAndAProfilePointFileAsInput)
{
    // A default run first, to get a road.pro to edit.
    ASSERT_EQ(run("").exitCode, 0);
    auto pro = readProRecords(dir / "road.pro");
    ASSERT_TRUE(pro.ok);
    std::vector<CPro> onlyTen;
    for (const CPro& point : pro.records)
        if (point.profielnr == 10)
            onlyTen.push_back(point);
    {
        ScriptedHostScope quiet;
        ASSERT_TRUE(writeProRecords(dir / "edited.pro", onlyTen));
    }
    // The edited file replaces the computed points: the report counts one profile, and road.pro is
    // rewritten with only profile 10's points, even though the drawing is named ten.dxf.
    const auto edited = run(" --points " + quoted(dir / "edited.pro") + " -o " + quoted(dir / "ten.dxf"));
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    EXPECT_EQ(edited.out, (dir / "ten.dxflog").string() + "\n" + (dir / "ten.dxf").string() + "\n" +
                              (dir / "road.pro").string() + "\n");
    EXPECT_THAT(reportText(dir / "ten.dxflog"), HasSubstr("\n1 profile(s) exported.\n"));
    EXPECT_EQ(readProRecords(dir / "road.pro").records.size(), onlyTen.size());

    // A .pro as the input, with no calculation, takes its default drawing name from its own stem.
    const auto fromPro = runCli("profile-drawing " + quoted(dir / "edited.pro"));
    ASSERT_EQ(fromPro.exitCode, 0) << fromPro.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "edited_profiles.dxf"));
    EXPECT_THAT(checkDxf(dir / "edited_profiles.dxf"), IsEmpty());
}

} // namespace
} // namespace meridan::testing
