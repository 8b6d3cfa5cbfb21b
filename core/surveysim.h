#pragma once
// A small survey simulator: the true 3D coordinates of points go in, the
// noise-free readings a total station would record come out, rounded as the .cal file
// rounds them, as calculation records or a written .cal, together with .cfp/.chp files of
// the known points. A computation run on them must land on the truth within what that
// rounding explains. The tests check the computations with it; the worked example
// (reduction/examplejob.h) is surveyed with it.
//
// Usage:
//     SurveySim sim;                                  // line enlargement 0 mm/km
//     sim.place(1, 100.0, 200.0, 5.0);                // true x (east), y (north), z, metres
//     sim.place(2, 180.0, 260.0, 6.0);
//     sim.place(3, 150.0, 120.0, 4.5);
//     sim.setUp(1, 1.55);                             // station record (rc 35), i = 1.55 m
//     sim.direction(3, 1.30);                         // backsight, face I (rc 45)
//     sim.direction(2, 1.30);                         // foresight
//     sim.detail(101, 2.0, 50.0, 300.5, "15", 1.80);  // a detail point at given coordinates
//     sim.writeCal(dir / "job01.cal");
//     sim.writeCfp(dir / "job.cfp", {2, 3});
//
// Conventions: angles in gon (400 per circle); bearings clockwise from north; the circle
// reading of a set-up is bearing - orientation (the orientation unknown of the set-up, by
// default an arbitrary value per station); zenith angles 0 up, 100 level. Readings honour
// the line scale s = 1 + e / 1 000 000 (a computation multiplies horizontal distances by s,
// so the simulator divides by it) and curvature and refraction (a computation adds
// 0.068 × (sd / 1000)² m to a trigonometric height difference, so the zenith angle is
// simulated without it). Records are appended in the order the calls are made; a returned
// record reference is valid until the next record is added.
//
// Engineers who need more kinds of sights (staff sights, offsets, ...) add them in files of
// their own beside this one, on top of `observe` and `sight`.

#include "core/recordfiles.h"

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace meridan {

struct SimPoint {
    double x = 0, y = 0, z = 0; // metres
};

// What the instrument reads from the current set-up to a target, before any rounding.
struct SimReading {
    double hz = 0; // circle reading, gon, 0 <= hz < 400
    double V = 0;  // zenith angle, gon
    double sd = 0; // slope distance, m
};

class SurveySim {
public:
    // The line enlargement e of the project data, mm/km (a whole number, as the file holds it).
    explicit SurveySim(int lineEnlargement = 0);

    // The true position of a numbered point.
    void place(int number, double x, double y, double z = 0);
    const SimPoint& at(int number) const; // the point must have been placed
    double lineScale() const { return scale_; }

    // A set-up on the placed point `station` with instrument height `instrumentHeight` (m):
    // appends the station record (rc 35, or 39 for an eccentric station) and makes the
    // station current. `orientation` (gon) is the bearing of the circle's zero; without
    // one, an arbitrary value derived from the station number.
    CCal& setUp(int station, double instrumentHeight, int rc = 35);
    CCal& setUp(int station, double instrumentHeight, int rc, double orientation);

    // The readings from the current set-up to a position, a target of `targetHeight` m
    // above it, unrounded. Face II turns the telescope: hz + 200, V = 400 - V.
    SimReading observe(const SimPoint& target, double targetHeight, bool faceTwo = false) const;

    // A record of a sight from the current set-up, rounded as the file holds it (hz and V
    // 4 decimals, sd and maat with the current decimal settings), appended and returned:
    // puntnr = `puntnr`, verwijsnr = `verwijsnr`, maat = the target height, tc and lc "00".
    CCal& sight(int puntnr, const SimPoint& target, double targetHeight, int rc, const std::string& verwijsnr,
                bool faceTwo = false);

    // A direction to a placed point (rc 45 face I, 46 face II as the editor keeps it):
    // puntnr and verwijsnr are the target's number.
    CCal& direction(int target, double targetHeight, int rc = 45);
    // A detail point at a true position with the caller's codes; verwijsnr "0".
    CCal& detail(int puntnr, double x, double y, double z, const std::string& tc, double targetHeight,
                 int rc = 0, const std::string& lc = "00");

    // A traverse: every inner point of `chain` is set up on (circle zero arbitrary, or
    // `orientation` when given) and aims back at the point before it and on at the point
    // after it, face I.
    void setUpsAlong(const std::vector<int>& chain, double instrumentHeight, double targetHeight,
                     std::optional<double> orientation = std::nullopt);

    std::vector<CCal>& records() { return records_; }
    const std::vector<CCal>& records() const { return records_; }

    // The project data the .cal is written with: total-station layout and the line
    // enlargement of this simulator.
    CProjectSettings project() const;
    // The records as a calculation file (true when written).
    bool writeCal(const std::filesystem::path& path) const;
    // Control stations (.cfp: height unknown, 9999.9999) and benchmarks (.chp: true z) of
    // the placed points given.
    bool writeCfp(const std::filesystem::path& path, std::initializer_list<int> numbers) const;
    bool writeChp(const std::filesystem::path& path, std::initializer_list<int> numbers) const;
    // The same points as records, for computations that take them in memory.
    std::vector<CChp> controlStations(std::initializer_list<int> numbers, bool withHeight = false) const;

private:
    std::map<int, SimPoint> points_;
    std::vector<CCal> records_;
    int lineEnlargement_ = 0;
    double scale_ = 1;
    SimPoint station_;
    double instrumentHeight_ = 0;
    double orientation_ = 0;
};

// A value rounded as formatField writes it with `decimals` decimals and read back.
double roundedAsWritten(double value, int decimals);

} // namespace meridan
