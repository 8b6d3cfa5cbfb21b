// The construction pass on points computed from simulated readings: a road edge, a bend
// with an arc and a building land on their true shapes.

#include "drawing/constructions.h"

#include "core/catalogue.h"
#include "drawing/detailpoints.h"
#include "tests/drawing/constructions_support.h"
#include "tests/support/constructionsim.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

double distance(const CCpt& point, const SimPoint& truth) { return std::hypot(point.x - truth.x, point.y - truth.y); }

TEST(ConstructionsFromReadings, LineArcAndRectangleLandOnTheirTrueShapes)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    SurveySim sim;
    const ConstructionJob job = surveyConstructionJob(sim);
    const std::vector<CChp> stations = sim.controlStations({1, 2, 3});
    DetailPointOptions detailOptions;
    detailOptions.controlStations = stations;
    const DetailPointResult detail = computeDetailPoints(sim.records(), detailOptions);
    ASSERT_TRUE(detail.ok()) << (scope.host.messages.empty() ? "" : scope.host.messages[0].text);

    const DrawingList list = buildDrawingList2D(detail.points, ConstructionOptions{});
    ASSERT_EQ(numbers(list.points), (std::vector<int>{101, 102, 103, 201, 202, 203, 204, 205, 206, 301, 301, 302,
                                                      303, 304}));
    EXPECT_EQ(codes(list.points), (std::vector<std::string>{".1", "01", "01", ".2", "02", "02", "12", "22", "02", ".3",
                                                            "03", "03", "03", "03"}));
    // The file's rounding (0.1 mgon, 1 mm) leaves every measured point within 2 mm.
    constexpr double kRounding = 0.002;
    EXPECT_LT(distance(list.points[1], job.roadVertex), kRounding);

    // The arc's ends moved onto the true tangent points.
    EXPECT_LT(distance(list.points[5], job.tangentStart), 0.005);
    EXPECT_LT(distance(list.points[7], job.tangentEnd), 0.005);
    EXPECT_LT(std::fabs(distance(list.points[6], job.arcCentre) - job.arcRadius), kRounding);
    EXPECT_NE(list.report.find("Tangent shift from point number 204\r\n"), std::string::npos) << list.report;

    // The building's fourth corner where it stands, the close back to it.
    EXPECT_LT(distance(list.points[9], job.fourthCorner), 0.003);
    EXPECT_LT(distance(list.points[13], job.fourthCorner), 0.003);
    EXPECT_LT(distance(list.points[12], job.thirdCorner), 0.003);
}

} // namespace
} // namespace meridan::testing
