#pragma once
// Level runs for tests: true positions and heights go in, the calculation records of a
// total station measuring staff sights come out, rounded as the .cal file rounds them.
//
// Usage:
//     LevelSim sim;
//     sim.place(1, 100, 100);  sim.place(2, 200, 100);       // control stations (plan)
//     sim.place(501, 60, 100, 10.000);                        // benchmarks and turning points
//     sim.place(601, 140, 100, 10.250);
//     sim.setUp(1, 11.600, {2, 3});                           // station 1, axis height, two directions
//     sim.level(10, 501, 81);                                 // back staff on 501, level sight
//     sim.level(11, 601, 84);                                 // fore staff on turning point 601
//     ...
//     sim.records();  sim.controlStations({1, 2, 3});  sim.benchmarks({501}, 0.003);
//
// Conventions: angles in gon, bearings clockwise from north, zenith 0 up and 100 level;
// the circle reading is bearing - orientation (0 unless given). A sight's slope distance,
// zenith angle and staff reading are those a computation reverses exactly: the height
// difference sd cos V plus curvature and refraction 0.068 (sd / 1000)² m equals the true
// one, and horizontal distances are divided by the line scale s = 1 + e / 1 000 000.

#include "core/records.h"

#include <initializer_list>
#include <map>
#include <vector>

namespace meridan::testing {

class LevelSim {
public:
    explicit LevelSim(int lineEnlargement = 0);

    void place(int number, double x, double y, double z = 0);
    double heightOf(int number) const;

    // A station record (rc 35) on placed point `station` whose instrument axis lies at
    // height `axisHeight`, and face I directions (rc 45) to the placed `targets`.
    void setUp(int station, double axisHeight, std::initializer_list<int> targets, double orientation = 0);

    // A level sight (zenith 100, no height difference) to the staff on placed point `point`:
    // the staff reading is axis height - point height + curvature and refraction. Exact
    // when the reading falls on the file's decimals, as for the point heights of a test.
    CCal& level(int puntnr, int point, int rc, bool faceTwo = false);
    // A trigonometric sight to a target `targetHeight` m above the point (reading `maat`).
    CCal& staff(int puntnr, int point, int rc, double targetHeight, bool faceTwo = false);

    std::vector<CCal>& records() { return records_; }
    // The records with linenr set to their position (1-based), as the editor's grid does.
    std::vector<CCal> numberedRecords() const;
    // Placed points as control stations (height unknown) or as benchmarks with their true
    // height, `offset` m added to it (a known closing error).
    std::vector<CChp> controlStations(std::initializer_list<int> numbers) const;
    std::vector<CChp> benchmarks(std::initializer_list<int> numbers, double offset = 0) const;
    double lineScale() const { return scale_; }
    int lineEnlargement() const { return lineEnlargement_; }

private:
    struct Point {
        double x = 0, y = 0, z = 0;
    };
    CCal& sight(int puntnr, int point, int rc, double zenith, double sd, double maat, bool faceTwo);
    double bearingTo(const Point& p) const;

    std::map<int, Point> points_;
    std::vector<CCal> records_;
    int lineEnlargement_ = 0;
    double scale_ = 1;
    Point station_;
    double axisHeight_ = 0;
    double orientation_ = 0;
};

} // namespace meridan::testing
