// The detail computation against the truth: a simulated job of a few hundred points with
// every positioning code, read from noise-free readings rounded as the calculation file
// rounds them, must land every point where it was placed.

#include "drawing/detailpoints.h"

#include "core/catalogue.h"
#include "tests/support/detailsim.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace meridan::testing {
namespace {

constexpr int kLineEnlargement = 50; // mm/km: 7.5 mm on a sight of 150 m

// Control stations 1 ... 5 and benchmarks 50 ... 53 of a site of some 400 by 300 m.
void placeSite(SurveySim& sim)
{
    sim.place(1, 151000.000, 462000.000, 4.20);
    sim.place(2, 151180.000, 462040.000, 5.10);
    sim.place(3, 150990.000, 462170.000, 3.80);
    sim.place(4, 151310.000, 462230.000, 6.00);
    sim.place(5, 151400.000, 462010.000, 5.50);
    sim.place(50, 151040.000, 462030.000, 4.512);
    sim.place(51, 151120.000, 461980.000, 4.871);
    sim.place(52, 151250.000, 462120.000, 5.733);
    sim.place(53, 151330.000, 462080.000, 5.911);
}

// A point around `centre`, 5 to `reach` m away, within 3 m of its height.
class Scatter {
public:
    explicit Scatter(unsigned seed) : random_(seed) {}
    SimPoint around(const SimPoint& centre, double reach)
    {
        const double distance = 5.0 + unit() * (reach - 5.0);
        const double angle = unit() * 2.0 * std::numbers::pi;
        return {centre.x + distance * std::sin(angle), centre.y + distance * std::cos(angle),
                centre.z + (unit() - 0.5) * 6.0};
    }
    SimPoint near(const SimPoint& p, double spread)
    {
        return {p.x + (unit() - 0.5) * spread, p.y + (unit() - 0.5) * spread, p.z + (unit() - 0.5)};
    }
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
    double between(double a, double b) { return a + unit() * (b - a); }

private:
    std::mt19937 random_;
};

// Every positioning code from one set-up, some in face II.
void measureFrom(DetailSim& job, const SimPoint& station, int& number, Scatter& scatter, bool withHeight)
{
    for (int i = 0; i < 12; ++i) {
        const bool faceTwo = i % 3 == 0;
        const SimPoint a = scatter.around(station, 150);
        job.polar(number++, a, scatter.between(0.5, 2.5), withHeight ? 85 : 55, "00", faceTwo);
        const SimPoint b = scatter.near(a, 30);
        job.polar(number++, b, 1.3, withHeight ? 85 : 55);
        if (withHeight) {
            job.construction3D(number++, i % 2 ? 79 : 71, scatter.between(0.5, 4));
            job.polar(number++, scatter.around(station, 120), 1.8, i % 2 ? 82 : 83);
        }
        for (int rc : {52, 54, 56, 58})
            job.offset(number++, scatter.around(station, 120), rc, scatter.between(0.2, 3), faceTwo);
        job.polar(number++, scatter.around(station, 150), 1.5, withHeight ? 85 : 55);
        job.polar(number++, scatter.near(a, 40), 1.5, withHeight ? 85 : 55);
        for (int rc : {72, 74, 76, 78})
            job.construction(number++, rc, scatter.between(0.3, 3));
        job.eccentric(number++, scatter.around(station, 100), scatter.between(0.1, 0.6), i % 2 ? 51 : 59,
                      withHeight, faceTwo);
        job.copy(number, number - 3);
        ++number;
    }
    // Long sights, where curvature and refraction matter in the height.
    for (int i = 0; i < 3; ++i)
        job.polar(number++, scatter.around(station, 400), 1.5, withHeight ? 85 : 55);
}

class DetailTruth : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    // Every expected point against the computed one with the same number.
    static void expectOnTruth(const DetailSim& job, const DetailPointResult& result)
    {
        std::map<int, const CCpt*> computed;
        for (const CCpt& point : result.points)
            if (!point.isConstructionDummy)
                computed[point.puntnr] = &point;
        for (const ExpectedDetail& e : job.expected()) {
            SCOPED_TRACE(::testing::Message() << "point " << e.puntnr);
            ASSERT_TRUE(computed.count(e.puntnr));
            const CCpt& point = *computed[e.puntnr];
            EXPECT_EQ(point.rc, e.rc);
            EXPECT_NEAR(point.x, e.truth.x, e.tolerance);
            EXPECT_NEAR(point.y, e.truth.y, e.tolerance);
            if (e.hasHeight)
                EXPECT_NEAR(point.z, e.truth.z, e.tolerance);
            else
                EXPECT_EQ(point.z, kUnknownHeight);
        }
    }

    ScriptedHostScope scope;
};

TEST_F(DetailTruth, EveryPointLandsWhereItWasPlaced)
{
    DetailSim job(kLineEnlargement);
    placeSite(job.sim());
    Scatter scatter(20241213);
    int number = 1001;
    // Oriented in face I only, in both faces, and on a set-up whose face II sights still
    // use face I directions; levelled with both pairs of staff codes.
    // One level track 50 -> 51 -> 52 over the first two set-ups (51 a turning point).
    job.station(1, 1.552, {2, 3});
    job.level(50, 51, 1.5, 81, 84);
    measureFrom(job, job.sim().at(1), number, scatter, true);
    job.station(2, 1.603, {4, 1}, true);
    job.level(51, 52, 1.7, 88, 89);
    measureFrom(job, job.sim().at(2), number, scatter, true);
    job.station(5, 1.498, {4, 2});
    job.level(53, 52);
    // A second levelling at the same set-up gives the same instrument height.
    measureFrom(job, job.sim().at(5), number, scatter, true);
    job.level(52, 53, 2.1);
    measureFrom(job, job.sim().at(5), number, scatter, true);
    ASSERT_GT(job.expected().size(), 300u);

    const auto stations = job.sim().controlStations({1, 2, 3, 4, 5});
    const auto benchmarks = job.sim().controlStations({50, 51, 52, 53}, true);
    DetailPointOptions options;
    options.lineEnlargement = kLineEnlargement;
    options.controlStations = stations;
    options.benchmarks = benchmarks;
    const DetailPointResult result = computeDetailPoints(job.records(), options);
    ASSERT_TRUE(result.ok()) << scope.host.texts().front();
    EXPECT_TRUE(scope.host.messages.empty());
    expectOnTruth(job, result);

    // Noise-free directions: no distance is marked, every closing angle is (almost) 0.
    EXPECT_EQ(result.report.find("!!!"), std::string::npos);
    for (const std::string& line : crlfLines(result.report)) {
        if (line.starts_with("The hor. distance error")) {
            EXPECT_TRUE(line.ends_with(" 0.000 m.")) << line;
        } else if (line.starts_with("Closing angle error")) {
            EXPECT_TRUE(line.ends_with(" 0.0000 grad.") || line.ends_with(" 0.0001 grad.") ||
                        line.ends_with("-0.0001 grad."))
                << line;
        } else if (line.starts_with("Closing height error")) {
            EXPECT_TRUE(line.find("):    0.000") != std::string::npos || line.find("):   -0.000") != std::string::npos)
                << line;
        }
    }

    // Every set-up's ground height follows from its instrument height.
    for (const CCpt& point : result.points) {
        if (point.rc != 35)
            continue;
        SCOPED_TRACE(::testing::Message() << "station " << point.puntnr);
        EXPECT_NEAR(point.z, job.sim().at(point.puntnr).z, 0.001);
    }
}

TEST_F(DetailTruth, PlanJobWithoutHeights)
{
    DetailSim job;
    placeSite(job.sim());
    Scatter scatter(7);
    int number = 1001;
    job.station(3, 1.5, {1, 2});
    measureFrom(job, job.sim().at(3), number, scatter, false);
    job.station(4, 1.5, {5, 2}, true);
    measureFrom(job, job.sim().at(4), number, scatter, false);

    const auto stations = job.sim().controlStations({1, 2, 3, 4, 5});
    DetailPointOptions options;
    options.controlStations = stations;
    EXPECT_FALSE(detailHeightsNeeded(job.records(), options));
    const DetailPointResult result = computeDetailPoints(job.records(), options);
    ASSERT_TRUE(result.ok()) << scope.host.texts().front();
    expectOnTruth(job, result);
}

TEST_F(DetailTruth, LinesCloseOnTheirStart)
{
    DetailSim job;
    placeSite(job.sim());
    job.station(1, 1.5, {2, 3});
    job.polar(11, {151010, 462010, 0}, 1.5, 55, ".1");
    job.polar(12, {151030, 462012, 0}, 1.5, 55, "01");
    job.polar(13, {151031, 462030, 0}, 1.5, 55, "01");
    job.polar(14, {151011, 462029, 0}, 1.5, 55, "-1");
    const auto stations = job.sim().controlStations({1, 2, 3});
    DetailPointOptions options;
    options.controlStations = stations;
    const DetailPointResult result = computeDetailPoints(job.records(), options);
    ASSERT_TRUE(result.ok());
    const CCpt& close = result.points.back();
    EXPECT_EQ(close.puntnr, 11);
    EXPECT_EQ(close.tc, "01");
    EXPECT_NEAR(close.x, 151010, 0.001);
    EXPECT_NEAR(close.y, 462010, 0.001);
}

} // namespace
} // namespace meridan::testing
