/*
 * Builds the simulated job the construction tests run on. surveyConstructionJob places three
 * control points, sets up on 1 oriented on 2 and 3, and measures the road, kerb and building
 * points from the true shapes it returns. setUpLevelledStation makes a similar set-up for a
 * levelled station.
 */
#include "tests/support/constructionsim.h"

#include "drawing/constants.h"

#include <cmath>
#include <string>

namespace meridan::testing {

ConstructionJob surveyConstructionJob(SurveySim& sim)
{
    constexpr int kPolarWithoutHeight = 55;
    ConstructionJob job;
    sim.place(1, 1000, 2000, 5);
    sim.place(2, 1000, 2150, 5);
    sim.place(3, 1150, 2000, 5);
    sim.setUp(1, 1.55);
    sim.direction(2, 1.3);
    sim.direction(3, 1.3);
    // Every detail point is written at height 5 with a 1.3 m target and rc 55, so none of them
    // carries a height.
    auto measure = [&sim](int number, const std::string& tc, double x, double y) {
        sim.detail(number, x, y, 5, tc, 1.3, kPolarWithoutHeight);
    };

    measure(101, ".1", 1010, 2010);
    measure(102, "01", job.roadVertex.x, job.roadVertex.y);
    measure(103, "01", 1070, 2014);

    // half puts 204 on the arc midway between the tangent points: with radius 12 it lies about
    // 8.485 east and 8.485 south of the centre, at (1070.485, 2053.515).
    const double half = job.arcRadius * std::sqrt(0.5);
    measure(201, ".2", 1020, 2050);
    measure(202, "02", 1035, 2050);
    measure(203, "02", job.tangentStart.x - 0.04, job.tangentStart.y);
    measure(204, "12", job.arcCentre.x + half, job.arcCentre.y - half);
    measure(205, "22", job.tangentEnd.x, job.tangentEnd.y + 0.03);
    measure(206, "02", job.tangentEnd.x, 2100);

    const double turn = 37.0 / kRho;
    // Maps a building position onto the plan: along runs from (1080, 2020) on the bearing turn,
    // clockwise from north, and across runs at right angles to its right.
    auto corner = [turn](double along, double across) {
        return SimPoint{1080 + along * std::sin(turn) + across * std::cos(turn),
                        2020 + along * std::cos(turn) - across * std::sin(turn)};
    };
    const SimPoint a = corner(0, 0), c = corner(12.5, 0);
    job.thirdCorner = corner(12.5, 8.25);
    job.fourthCorner = corner(0, 8.25);
    measure(301, ".3", a.x, a.y);
    measure(302, "03", c.x, c.y);
    measure(303, "43", job.thirdCorner.x, job.thirdCorner.y);
    measure(304, "-3", a.x, a.y);
    return job;
}

void setUpLevelledStation(LevelSim& sim)
{
    sim.place(1, 1000, 2000, 0);
    sim.place(2, 1000, 2150, 0);
    sim.place(3, 1150, 2000, 0);
    sim.place(501, 1020, 2000, 10.0);
    sim.place(502, 1000, 2020, 10.5);
    sim.station(1, 11.6, {2, 3});
    sim.level(10, 501, 81);
    sim.level(11, 502, 89);
}

} // namespace meridan::testing
