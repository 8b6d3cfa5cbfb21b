// The wire model's construction pass on points computed from simulated readings with
// heights: a tilted arc replaced by a polyline stays on its true circle in space, a sloping
// roof completed from three corners lands on its fourth, and a line is split where a
// vertex has no height.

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

constexpr int kWithHeight = 85;
constexpr int kWithoutHeight = 55;

struct Vec {
    double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double f, Vec a) { return {f * a.x, f * a.y, f * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(Vec a) { return std::sqrt(dot(a, a)); }
Vec at(const CCpt& point) { return {point.x, point.y, point.z}; }

class WireModelFromReadings : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setUpLevelledStation(sim);
    }

    void measure(int number, const std::string& tc, Vec p, int rc = kWithHeight)
    {
        sim.detail(number, p.x, p.y, p.z, tc, 1.3, rc);
    }

    std::vector<CCpt> detailPoints()
    {
        stations = sim.controlStations({1, 2, 3});
        benchmarks = sim.benchmarks({501, 502});
        DetailPointOptions options;
        options.is3D = true;
        options.controlStations = stations;
        options.benchmarks = benchmarks;
        DetailPointResult result = computeDetailPoints(sim.numberedRecords(), options);
        EXPECT_TRUE(result.ok()) << (scope.host.messages.empty() ? "" : scope.host.messages[0].text);
        return std::move(result.points);
    }

    ScriptedHostScope scope;
    LevelSim sim;
    std::vector<CChp> stations;
    std::vector<CChp> benchmarks;
};

TEST_F(WireModelFromReadings, TiltedArcRoofAndSplitLine)
{
    // A kerb arc of radius 5 in a plane tilted 20 degrees about the east axis.
    const double tilt = 20.0 / 180.0 * 3.14159265358979;
    const Vec centre{1050, 2050, 12};
    const Vec u{1, 0, 0}, v{0, std::cos(tilt), std::sin(tilt)};
    const double r = 5;
    auto onCircle = [&](double degrees) {
        const double a = degrees / 180.0 * 3.14159265358979;
        return centre + (r * std::cos(a)) * u + (r * std::sin(a)) * v;
    };
    measure(101, ".1", onCircle(0));
    measure(102, "11", onCircle(45));
    measure(103, "21", onCircle(90));
    measure(104, "01", onCircle(90) + Vec{-10, 0, 0});
    // A roof edge sloping 1 in 5 towards the east; its fourth corner is not measured.
    const Vec a{1070, 2020, 15}, c{1070, 2010, 15}, e{1080, 2010, 13}, d{1080, 2020, 13};
    measure(201, ".2", a);
    measure(202, "02", c);
    measure(203, "42", e);
    // A fence whose middle post could not be levelled.
    measure(301, ".3", {1010, 2030, 11});
    measure(302, "03", {1020, 2030, 11.5});
    measure(303, "03", {1030, 2030, 12}, kWithoutHeight);
    measure(304, "03", {1040, 2030, 12.5});
    measure(305, "03", {1050, 2030, 13});

    const std::vector<CCpt> detail = detailPoints();
    ConstructionOptions options;
    options.arcsAsPolylines = true;
    const DrawingList list = buildDrawingList3D(detail, options);

    // Line 1: the start, the polyline points of the arc, the vertex after it.
    ASSERT_GE(list.points.size(), 4u);
    std::size_t i = 0;
    EXPECT_EQ(list.points[i].tc, ".1");
    for (++i; i < list.points.size() && list.points[i].puntnr == 102; ++i) {
        const Vec p = at(list.points[i]) - centre;
        EXPECT_NEAR(length(p), r, 0.003) << i;
        // In the tilted plane: no component along its normal.
        EXPECT_NEAR(dot(p, Vec{0, -std::sin(tilt), std::cos(tilt)}), 0, 0.003) << i;
    }
    EXPECT_GE(i, 4u);
    EXPECT_LT(length(at(list.points[i - 1]) - onCircle(90)), 0.003);
    ASSERT_LT(i + 1, list.points.size());
    EXPECT_EQ(list.points[i].puntnr, 104);

    // Line 2: D, A, C, E with D where the roof's corner is.
    ++i;
    ASSERT_LE(i + 4, list.points.size());
    EXPECT_EQ(numbers({list.points.begin() + static_cast<long>(i), list.points.begin() + static_cast<long>(i) + 4}),
              (std::vector<int>{201, 201, 202, 203}));
    EXPECT_LT(length(at(list.points[i]) - d), 0.004);

    // Line 3 in two objects around the post without height.
    i += 4;
    const std::vector<CCpt> fence(list.points.begin() + static_cast<long>(i), list.points.end());
    EXPECT_EQ(numbers(fence), (std::vector<int>{301, 302, 304, 305}));
    EXPECT_EQ(codes(fence), (std::vector<std::string>{".3", "03", ".3", "03"}));
    EXPECT_LT(length(at(fence[2]) - Vec{1040, 2030, 12.5}), 0.003);
}

} // namespace
} // namespace meridan::testing
