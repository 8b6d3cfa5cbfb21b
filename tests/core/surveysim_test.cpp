/*
 * Checks that SurveySim produces readings that lead back to the points it placed, and that its
 * written .cal, .cfp and .chp files read back as simulated. The polar helper recomputes a point
 * from a station, instrument height, orientation, reading and line scale. This lets each reading
 * be judged against its own true point within the rounding of its values. The fixture sets
 * decimillimetre mode off before and after each test, so the mode switched on by
 * WrittenFilesReadBackAsSimulated does not carry into other tests.
 */
#include "core/surveysim.h"

#include "core/formats.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace meridan::testing {
namespace {

// Converts between gon and radians: 200 gon is pi radians, so an angle in gon divided by kRadian
// is in radians.
constexpr double kRadian = 200.0 / std::numbers::pi;

class SurveySimTest : public ::testing::Test {
protected:
    void SetUp() override { setDecimillimetre(false); }
    void TearDown() override { setDecimillimetre(false); }
    ScriptedHostScope scope;
};

// A point computed back from a reading as the detail computation does it.
SimPoint polar(const SimPoint& station, double instrumentHeight, double orientation, const CCal& r, double scale)
{
    // The horizontal distance is the slope distance times the absolute sine of V, times the line
    // scale. abs keeps it positive on face two, where V is past 200 gon.
    const double hd = r.sd * std::abs(std::sin(r.V / kRadian)) * scale;
    const double t = (orientation + r.hz) / kRadian;
    // The height adds the instrument height, the vertical part of the slope distance and 0.068
    // times the square of the distance in kilometres, then subtracts maat. For about 550 m that
    // term is 0.068 × 0.3025, about 0.02 m.
    return {station.x + hd * std::sin(t), station.y + hd * std::cos(t),
            station.z + instrumentHeight + r.sd * std::cos(r.V / kRadian) + 0.068 * std::pow(r.sd / 1000, 2) - r.maat};
}

TEST_F(SurveySimTest, ReadingsLeadBackToTheTruthWithinTheirRounding)
{
    // Enlargements 0 and 250 give line scales of exactly 1 and 1.00025, and both are checked
    // through polar.
    for (const int enlargement : {0, 250}) {
        SurveySim sim(enlargement);
        sim.place(1, 1000.0, 2000.0, 12.0);
        sim.place(2, 1450.25, 2310.5, 25.3);
        sim.setUp(1, 1.555, 35, 123.4567);
        const CCal toTwo = sim.direction(2, 1.3);
        const CCal detail = sim.detail(7, 620.0, 1700.0, 3.0, "15", 2.0);
        const CCal faceTwo = sim.direction(2, 1.3, 46);

        EXPECT_EQ(toTwo.maat, 1.3);
        EXPECT_EQ(detail.tc, "15");
        EXPECT_EQ(detail.verwijsnr, "0");
        EXPECT_EQ(faceTwo.face, 2);
        // The face-two reading of point 2 must differ from face one by 200 gon in hz (modulo 400),
        // with V mirrored as 400 minus V.
        EXPECT_NEAR(std::fmod(faceTwo.hz - toTwo.hz + 400, 400), 200.0, 1e-4);
        EXPECT_NEAR(faceTwo.V, 400.0 - toTwo.V, 1e-4);

        const double s = sim.lineScale();
        EXPECT_EQ(s, 1.0 + enlargement / 1e6);
        // 0.00005 gon over 550 m is 0.4 mm; sd rounding 0.5 mm.
        for (const auto& [record, truth] : {std::pair{&toTwo, sim.at(2)}, std::pair{&detail, SimPoint{620, 1700, 3}}}) {
            // Both the direction to point 2 and the detail reading are turned back from station 1,
            // using the height and orientation of its set-up.
            const SimPoint back = polar(sim.at(1), 1.555, 123.4567, *record, s);
            EXPECT_NEAR(back.x, truth.x, 0.001) << enlargement;
            EXPECT_NEAR(back.y, truth.y, 0.001) << enlargement;
            EXPECT_NEAR(back.z, truth.z, 0.001) << enlargement;
        }
    }
}

TEST_F(SurveySimTest, WrittenFilesReadBackAsSimulated)
{
    // Decimillimetre mode is on for this test only, and TearDown turns it off. The written values
    // then carry four decimals, so maat 1.23456 reads back as 1.2346.
    setDecimillimetre(true);
    // The enlargement of -30 comes back from the .cal as project.lijnvergroting.
    SurveySim sim(-30);
    sim.place(5, 100.0, 10.0, 1.0);
    sim.place(6, 170.12345, -20.0, 2.0);
    sim.setUp(5, 1.6, 35, 0.0);
    sim.direction(6, 1.23456);
    TempDir dir;
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {5, 6}));
    ASSERT_TRUE(sim.writeChp(dir / "job.chp", {6}));

    CProjectSettings project;
    const auto cal = readCalRecords(dir / "job01.cal", project);
    ASSERT_TRUE(cal.ok);
    ASSERT_EQ(cal.records.size(), 2u);
    EXPECT_EQ(project.lijnvergroting, "-30");
    for (std::size_t i = 0; i < 2; ++i) {
        // Each read record's saved text and numbers must equal what the simulator holds, so
        // nothing changes on the round trip through the file.
        EXPECT_EQ(cal.records[i].Save(false), sim.records()[i].Save(false));
        EXPECT_EQ(cal.records[i].hz, sim.records()[i].hz);
        EXPECT_EQ(cal.records[i].V, sim.records()[i].V);
        EXPECT_EQ(cal.records[i].sd, sim.records()[i].sd);
        EXPECT_EQ(cal.records[i].maat, sim.records()[i].maat);
    }
    EXPECT_EQ(cal.records[0].Save(false),
              "       5,00,00,35, 1.6000,               5,   0,    0,  0.0000,  0.0000,   0.0000,  0, 0.0,        ");
    EXPECT_EQ(cal.records[1].maat, 1.2346);
    // find returning 0 means the .cfp starts with point 5. Its height field holds 9999.9999 even
    // though the point was placed at height 1.0.
    EXPECT_EQ(readBytes(dir / "job.cfp").find("       5,    100.0000,     10.0000,   9999.9999\r\n"), 0u);
    // The .chp gives point 6 with x rounded to four decimals, so 170.12345 becomes 170.1235, and
    // its height as 2.
    EXPECT_NE(readBytes(dir / "job.chp").find("       6,    170.1235,    -20.0000,      2.0000\r\n"), std::string::npos);
}

} // namespace
} // namespace meridan::testing
