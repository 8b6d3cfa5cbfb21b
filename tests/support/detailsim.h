#pragma once
// A detail job for tests, on top of SurveySim: set-ups oriented on known points, staff
// sights on benchmarks, and every kind of detail sight the detail computation places
// (polar points, eccentric points, offsets, constructions on the previous points, copies,
// 3D constructions, closes), each with the true position its computed point must land on.
//
// Usage:
//     DetailSim job(50);                                // line enlargement 50 mm/km
//     job.sim().place(1, 1000, 2000, 10); ...           // control stations and benchmarks
//     job.station(1, 1.55, {2, 3});                     // set-up on 1, oriented on 2 and 3
//     job.level(50, 51);                                // back staff on 50, fore staff on 51
//     job.polar(101, {1020, 2010, 11.2}, 1.3);          // rc 85
//     job.offset(102, {1030, 2015, 0}, 54, 1.25);       // sighted at the first, 1.25 m left
//     DetailPointResult r = computeDetailPoints(job.records(), options);
//     for (const auto& e : job.expected()) ... compare with the result of e.puntnr
//
// Every expectation carries the tolerance that the rounding of the file explains: hz and V
// to 0.0001 gon, distances and measures to 1 mm, control points to 0.1 mm.

#include "core/surveysim.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace meridan::testing {

struct ExpectedDetail {
    int puntnr = 0;
    SimPoint truth;
    bool hasHeight = false; // the computed point carries a height (else 9999.9999)
    int rc = 55;            // positioning code of the computed point
    double tolerance = 0.0; // m, in plan and in height
};

class DetailSim {
public:
    explicit DetailSim(int lineEnlargement = 0) : sim_(lineEnlargement) {}

    SurveySim& sim() { return sim_; }
    std::vector<CCal>& records() { return sim_.records(); }
    const std::vector<ExpectedDetail>& expected() const { return expected_; }

    // A set-up on `station` oriented on the targets in face I (rc 45), and with `faceTwo`
    // on the same targets again in face II (rc 46).
    void station(int station, double instrumentHeight, std::initializer_list<int> targets, bool faceTwo = false);
    // A back staff (rc 81) on benchmark `back` and a fore staff (rc 89) on `fore`: a level
    // track of one set-up (88 and 84 for the turning points of a longer one).
    void level(int back, int fore, double staffHeight = 1.5, int backRc = 81, int foreRc = 89);

    // A polar point at `truth` with a prism `targetHeight` above it (rc 85, 55, 82, 83).
    CCal& polar(int puntnr, SimPoint truth, double targetHeight, int rc = 85, const std::string& tc = "00",
                bool faceTwo = false);
    // An eccentric point (51, 59): the prism at the point's own height, `eccentricity` m
    // nearer (59) or farther (51) along the line of sight.
    CCal& eccentric(int puntnr, SimPoint truth, double eccentricity, int rc, bool withHeight, bool faceTwo = false);
    // An offset point (52, 54, 56, 58): sighted at `sighted`, the point `measure` m from it.
    CCal& offset(int puntnr, SimPoint sighted, int rc, double measure, bool faceTwo = false);
    // A construction (72, 74, 76, 78) `measure` m from the last point, with the two
    // construction dummies of the two last points before it, as the conversion writes them.
    CCal& construction(int puntnr, int rc, double measure);
    // A 3D construction (71, 79) on the line through the two last points (with heights).
    CCal& construction3D(int puntnr, int rc, double measure);
    // A copy (rc 75) of the earlier point `reference`.
    CCal& copy(int puntnr, int reference);

private:
    ExpectedDetail& expect(int puntnr, SimPoint truth, bool hasHeight, int rc, double tolerance);
    const ExpectedDetail& known(int puntnr) const;
    // Two construction dummies (copies of `first` and `second`) and the record itself.
    CCal& constructionRecord(int puntnr, int rc, double measure, int first, int second);
    double sightTolerance(const SimPoint& target) const;

    SurveySim sim_;
    std::vector<ExpectedDetail> expected_;
    std::map<int, std::size_t> byNumber_;
    std::vector<int> lastPoints_; // the point numbers of the detail points, in order
    SimPoint station_;
};

} // namespace meridan::testing
