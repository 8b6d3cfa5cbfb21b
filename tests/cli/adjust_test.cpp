/*
 * Runs the adjust command line on a simulated six-point network and checks its output files. The
 * tests cover the adjusted list and .adjlog report of a plan run with fixed known points, the
 * --json output of a free run, and the error ellipses the control overview draws from an
 * adjustment. They also cover refusals and usage errors with their exit codes. Each test writes
 * job01.cal and job.cfp into its own temporary directory from sixPointNetwork, and chooses the
 * known points through the list passed to writeCfp.
 */
#include "core/recordfiles.h"
#include "tests/drawing/topography_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>

namespace meridan::testing {
namespace {

using ::testing::HasSubstr;

// Puts the path in single quotes in the command lines given to runCli.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Six points, a set-up on each sighting all the others with direction and distance; the
// corners 1, 3, 4 and 6 known in plan.
SurveySim sixPointNetwork()
{
    SurveySim sim;
    // Rows are x, y, z of points 1 to 6, indexed by n - 1.
    const double positions[][3] = {{1000, 2000, 10}, {1100, 2010, 11}, {1210, 1995, 12},
                                   {1005, 2120, 13}, {1095, 2105, 12}, {1200, 2115, 11}};
    for (int n = 1; n <= 6; ++n)
        sim.place(n, positions[n - 1][0], positions[n - 1][1], positions[n - 1][2]);
    // Every set-up sights the five other points, giving 30 directions with distances: instrument
    // height 1.55, target height 1.30.
    for (int station = 1; station <= 6; ++station) {
        sim.setUp(station, 1.55);
        for (int target = 1; target <= 6; ++target)
            if (target != station)
                sim.direction(target, 1.30);
    }
    return sim;
}

TEST(CliAdjust, WritesTheReportAndTheAdjustedStationsToTheList)
{
    ScriptedHostScope scope;
    TempDir dir;
    const SurveySim sim = sixPointNetwork();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    // Points 2 and 5 are left out of the known list, so they are the only ones the adjustment has
    // to compute.
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 3, 4, 6}));

    const auto result = runCli("adjust " + quoted(dir / "job01.cal") + " -o " + quoted(dir / "adjusted.cfp"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The first output line is the report path, named after the calculation file with the .adjlog
    // extension.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), (dir / "job01.adjlog").string());
    EXPECT_THAT(result.out, HasSubstr((dir / "adjusted.cfp").string() + "\n"));
    std::map<int, CChp> list;
    // emplace keeps the first record of a number, so a doubled point would not overwrite it.
    for (const CChp& point : readChpRecords(dir / "adjusted.cfp").records)
        list.emplace(point.puntnr, point);
    // Four known points plus the two computed ones.
    ASSERT_EQ(list.size(), 6u);
    for (const int number : {2, 5}) {
        SCOPED_TRACE(number);
        // The adjusted positions must match the simulated ones within 2 mm.
        EXPECT_NEAR(list.at(number).x, sim.at(number).x, 0.002);
        EXPECT_NEAR(list.at(number).y, sim.at(number).y, 0.002);
        EXPECT_EQ(list.at(number).z, kUnknownHeight); // a plan run leaves heights unknown
    }
    // A known point is held fixed, so its coordinate is compared exactly.
    EXPECT_EQ(list.at(1).x, 1000.0);
    const std::vector<std::string> report = fileLines(dir / "job01.adjlog");
    // Asserted before indexing, so a short report fails here instead of reading out of range.
    ASSERT_GE(report.size(), 6u);
    EXPECT_EQ(report[0], "Report of network adjustment of " + (dir / "job01.cal").string());
    // The date and version lines vary between runs, so only their prefix is compared.
    EXPECT_EQ(report[1].rfind("Date: ", 0), 0u);
    EXPECT_EQ(report[2].rfind("Meridan ", 0), 0u);
    EXPECT_EQ(report[3], "");
    EXPECT_EQ(report[4], "Dimension: 2D (plan)");
    EXPECT_EQ(report[5], "Datum: known points held fixed");
    EXPECT_THAT(readBytes(dir / "job01.adjlog"), HasSubstr("No observation is rejected by the w-test"));
}

TEST(CliAdjust, JsonHoldsThePointsTheResidualsAndSigmaZero)
{
    TempDir dir;
    const SurveySim sim = sixPointNetwork();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 3, 4, 6}));
    const auto result = runCli("adjust " + quoted(dir / "job01.cal") + " --free --doubles keep-new --json");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.front(), '{');
    // Each key is matched as a substring, so only the start of the first point and the first
    // residual, a direction from 1 to 2, is fixed.
    for (const char* key : {"\"sigma0\": ", "\"iterations\": ", "\"points\": [{\"point\": 1, \"x\": ",
                            "\"ellipse\": {\"a\": ", "\"residuals\": [{\"kind\": \"direction\", \"from\": 1, \"to\": 2",
                            "\"w\": "})
        EXPECT_THAT(result.out, HasSubstr(key));
    // The report file is still written when the results go to --json.
    EXPECT_TRUE(std::filesystem::exists(dir / "job01.adjlog"));
}

// The ellipse --json gives for a point: a, b and bearing.
std::array<double, 3> jsonEllipse(const std::string& json, int point)
{
    // Finds the point's object first, then the first ellipse after it. When the point is missing,
    // searching from npos also returns npos, which the check below catches.
    const std::size_t at = json.find("{\"point\": " + std::to_string(point) + ",");
    const std::size_t ellipse = json.find("\"ellipse\": {", at);
    std::array<double, 3> e{};
    // On any failure the test is marked failed and zeros are returned, so the caller's comparisons
    // still run.
    if (at == std::string::npos || ellipse == std::string::npos ||
        std::sscanf(json.c_str() + ellipse, "\"ellipse\": {\"a\": %lf, \"b\": %lf, \"bearing\": %lf", &e[0], &e[1],
                    &e[2]) != 3)
        ADD_FAILURE() << "no ellipse of point " << point << " in " << json;
    return e;
}

TEST(CliAdjust, TheControlOverviewDrawsTheReportsErrorEllipses)
{
    TempDir dir;
    const SurveySim sim = sixPointNetwork();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 3, 4, 6}));
    // Known points 1, 3, 4 and 6 are held fixed, so only 2 and 5 get ellipses for the overview to
    // draw.
    const auto adjusted = runCli("adjust " + quoted(dir / "job01.cal") + " --doubles keep-new --json");
    ASSERT_EQ(adjusted.exitCode, 0) << adjusted.err;

    const auto drawn = runCli("overview control " + quoted(dir / "job01.cal") + " -o " + quoted(dir / "plan.dxf") +
                              " --ellipse-scale 2000");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    // checkDxf returns an empty list when the drawing passes its checks.
    EXPECT_TRUE(checkDxf(dir / "plan.dxf").empty());
    std::vector<std::pair<double, double>> vertices;
    std::vector<std::string> texts;
    for (const Entity& entity : drawingEntities(dir / "plan.dxf"))
        if (entity.layer() == "ELLIPSES" && entity.type == "VERTEX")
            vertices.emplace_back(entity.number("10"), entity.number("20"));
        else if (entity.layer() == "ELLIPSES" && entity.type == "TEXT")
            texts.push_back(entity.get("1"));
    EXPECT_EQ(texts, std::vector<std::string>{"Error ellipses enlarged 2000x"});
    // The new points 2 and 5 have ellipses, the fixed ones none: per ellipse the ends of its
    // axes where --json puts them, 2000 times enlarged (the report holds 0.1 mm).
    ASSERT_EQ(vertices.size(), 160u);
    for (const auto& [point, first] : {std::pair{2, 0}, std::pair{5, 80}}) {
        SCOPED_TRACE(point);
        const auto [a, b, bearing] = jsonEllipse(adjusted.out, point);
        // The bearing is in gon, so pi / 200 converts it to radians.
        const double beta = bearing * std::numbers::pi / 200;
        const auto& station = sim.at(point);
        // The first vertex lies on the major axis: a scaled by 2000 along the bearing, with sin
        // giving the x and cos the y offset.
        EXPECT_NEAR(vertices[first].first, station.x + 2000 * a * std::sin(beta), 0.2);
        EXPECT_NEAR(vertices[first].second, station.y + 2000 * a * std::cos(beta), 0.2);
        // Vertex 20, a quarter of the way round the 80, is the end of the minor axis, at right
        // angles to the bearing: +b·cos β in x, −b·sin β in y.
        EXPECT_NEAR(vertices[first + 20].first, station.x + 2000 * b * std::cos(beta), 0.2);
        EXPECT_NEAR(vertices[first + 20].second, station.y - 2000 * b * std::sin(beta), 0.2);
    }

    const auto without = runCli("overview control " + quoted(dir / "job01.cal") + " -o " + quoted(dir / "bare.dxf") +
                                " --no-ellipses");
    ASSERT_EQ(without.exitCode, 0) << without.err;
    for (const Entity& entity : drawingEntities(dir / "bare.dxf"))
        EXPECT_NE(entity.layer(), "ELLIPSES");
    const auto refused = runCli("overview control " + quoted(dir / "job01.cal") + " --ellipse-scale 0");
    // Exit code 2 marks a usage error, as opposed to 1 for a refused run.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
              "meridan-cli: --ellipse-scale takes a number above 0, up to 1000000");
}

TEST(CliAdjust, RefusalsAndUsageErrors)
{
    TempDir dir;
    const SurveySim sim = sixPointNetwork();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    // With only point 1 known in plan, the fixed-datum adjustment must refuse.
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1}));
    const std::string cal = quoted(dir / "job01.cal");

    const auto refused = runCli("adjust " + cal);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, said("The network cannot be adjusted: at least two known points in plan are needed; adjust "
                           "it as a free network.\n"));
    // A refused run writes no report.
    EXPECT_FALSE(std::filesystem::exists(dir / "job01.adjlog"));

    // Each option is out of range, malformed or missing its value; all must end as usage errors
    // with the program's prefix.
    for (const std::string options : {"--dimension 4", "--sigma-direction 0", "--sigma-distance 1,x",
                                      "--confidence 1.5", "--sigma-centring"}) {
        SCOPED_TRACE(options);
        const auto usage = runCli("adjust " + cal + " " + options);
        EXPECT_EQ(usage.exitCode, 2);
        EXPECT_EQ(usage.err.rfind("meridan-cli: ", 0), 0u);
    }
    // The a-priori deviations of the options weigh the run: sigma0 follows them.
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 3, 4, 6}));
    const auto loose = runCli("adjust " + cal + " --sigma-direction 3 --sigma-distance 10,0 --doubles keep-new --json");
    ASSERT_EQ(loose.exitCode, 0) << loose.err;
    EXPECT_THAT(fileLines(dir / "job01.adjlog"), ::testing::Contains(HasSubstr("direction 3")));
}

} // namespace
} // namespace meridan::testing
