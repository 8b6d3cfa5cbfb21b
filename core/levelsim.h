#pragma once
// Level runs on top of the survey simulator: staff sights from set-ups on
// control stations, rounded as the .cal file rounds them.
//
// Usage:
//     LevelSim sim;
//     sim.place(1, 100, 100);  sim.place(2, 180, 100);  sim.place(3, 140, 300);
//     sim.place(501, 70, 100, 10.000);                        // benchmarks and turning points
//     sim.place(601, 130, 100, 10.250);
//     sim.station(1, 11.600, {2, 3});                         // axis at 11.600 m, directions to 2 and 3
//     sim.level(10, 501, 81);                                 // back staff on 501, level sight
//     sim.level(11, 601, 84);                                 // fore staff on turning point 601
//     sim.staff(12, 601, 84, 1.5);                            // the same as a trigonometric sight
//     sim.numberedRecords();  sim.controlStations({1, 2, 3});  sim.benchmarks({501}, 0.003);
//
// Place the stations at height 0: the instrument height of a set-up is then the height of
// its axis. Conventions are those of SurveySim (angles in gon, zenith 100 level).

#include "core/surveysim.h"

#include <initializer_list>
#include <vector>

namespace meridan {

class LevelSim : public SurveySim {
public:
    using SurveySim::SurveySim;

    // A set-up (rc 35) on placed point `number`, its axis at `axisHeight`, with face I
    // directions (rc 45) to the placed `targets`.
    void station(int number, double axisHeight, std::initializer_list<int> targets);

    // A level sight (zenith exactly 100, or 300 in face II) to the staff on placed point
    // `point`: the staff reading is axis height - point height + curvature and refraction,
    // rounded. The computation gets the true height back exactly when the reading needs no
    // rounding and, at each set-up, the back and fore sights are equally long.
    CCal& level(int puntnr, int point, int rc, bool faceTwo = false);
    // A trigonometric sight to a target `targetHeight` m above the staff point.
    CCal& staff(int puntnr, int point, int rc, double targetHeight, bool faceTwo = false);

    // The level track of the tests: stations 1 (100, 100) and 2 (180, 100) with direction
    // target 3 (140, 300); benchmark 501 (70, 100, 10.000), turning point 601 (130, 100,
    // 10.250) and benchmark 502 (230, 100, 10.006). Station 1 levels 30 m back and fore with
    // its axis at 11.600, station 2 50 m at 11.700: staff distances 30, 30, 50, 50 (160 m).
    void placeExampleTrack();
    // Its sights 10 (81 on 501), 11 (84 on 601), 20 (88 on 601), 21 (89 on 502); with
    // `faceTwoToo` each station repeats them in face II as 12, 13 and 22, 23.
    void measureExampleTrack(bool faceTwoToo = false);

    double heightOf(int number) const { return at(number).z; }
    // The records with linenr set to their position (1-based), as the editor's grid does.
    std::vector<CCal> numberedRecords() const;
    // Placed points as benchmarks with their true height, `offset` m added to it.
    std::vector<CChp> benchmarks(std::initializer_list<int> numbers, double offset = 0) const;

private:
    double axisHeight_ = 0;
};

} // namespace meridan
