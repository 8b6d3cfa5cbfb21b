#pragma once
// What the benchmarks of the detail and auxiliary computations build their jobs from: a
// control point, the readings of a noise-free sight, and set-ups on a grid of control
// stations, each oriented on two neighbours and levelled between two benchmarks.

#include "core/records.h"
#include "drawing/constants.h"

#include <cmath>
#include <string>
#include <vector>

namespace meridan::bench {

inline CChp controlPoint(int number, double x, double y, double z)
{
    CChp point;
    point.puntnr = number;
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

// The readings of a noise-free sight from (sx, sy) with orientation 0 (the circle reads
// bearings) to (x, y), level.
inline CCal sight(int puntnr, const std::string& tc, int rc, double maat, const std::string& verwijsnr, double sx,
                  double sy, double x, double y)
{
    CCal record;
    record.puntnr = puntnr;
    record.tc = tc;
    record.lc = "12";
    record.rc = rc;
    record.maat = maat;
    record.verwijsnr = verwijsnr;
    double hz = std::atan2(x - sx, y - sy) * kRho;
    if (hz < 0)
        hz += 400.0;
    record.hz = hz;
    record.V = 99.5;
    record.sd = std::hypot(x - sx, y - sy) / std::sin(99.5 / kRho);
    return record;
}

// Control stations on a square grid 200 m apart, large enough for `setUps` set-ups, each
// with a benchmark 30 m east of it.
struct SurveyGrid {
    std::vector<CChp> stations;
    std::vector<CChp> benchmarks;
    int side = 0; // set-ups per row

    explicit SurveyGrid(int setUps) : side(static_cast<int>(std::ceil(std::sqrt(setUps))) + 1)
    {
        constexpr double kSpacing = 200.0;
        for (int row = 0; row <= side; ++row)
            for (int column = 0; column <= side; ++column) {
                const int number = 1 + row * (side + 1) + column;
                stations.push_back(controlPoint(number, 100000 + column * kSpacing, 400000 + row * kSpacing,
                                                kUnknownHeight));
                benchmarks.push_back(controlPoint(100000 + number, 100000 + column * kSpacing + 30,
                                                  400000 + row * kSpacing, 5.0 + 0.001 * number));
            }
    }

    // Set-up `s` (rc 35) on its station, oriented on the east and north neighbours, a back
    // staff on its benchmark and a fore staff on the next one (numbered on from `puntnr`).
    // Gives the station.
    const CChp& appendSetUp(int s, std::vector<CCal>& records, int& puntnr) const
    {
        const int row = s / side, column = s % side;
        const auto at = [this](int r, int c) { return static_cast<std::size_t>(r * (side + 1) + c); };
        const CChp& station = stations[at(row, column)];
        const CChp& east = stations[at(row, column + 1)];
        const CChp& north = stations[at(row + 1, column)];
        const double sx = station.x, sy = station.y;
        CCal setup;
        setup.puntnr = station.puntnr;
        setup.tc = "00";
        setup.rc = 35;
        setup.maat = 1.55;
        setup.verwijsnr = std::to_string(station.puntnr);
        records.push_back(setup);
        records.push_back(sight(east.puntnr, "00", 45, 0, std::to_string(east.puntnr), sx, sy, east.x, east.y));
        records.push_back(sight(north.puntnr, "00", 45, 0, std::to_string(north.puntnr), sx, sy, north.x, north.y));
        const CChp& back = benchmarks[at(row, column)];
        const CChp& fore = benchmarks[at(row, column + 1)];
        records.push_back(sight(++puntnr, "00", 81, 1.5, std::to_string(back.puntnr), sx, sy, back.x, back.y));
        records.push_back(sight(++puntnr, "00", 89, 1.5, std::to_string(fore.puntnr), sx, sy, fore.x, fore.y));
        return station;
    }
};

} // namespace meridan::bench
