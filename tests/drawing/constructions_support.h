#pragma once
// Detail points for the construction-pass tests: records built directly, and true shapes
// "measured" as the detail computation would give them (coordinates rounded to the 4
// decimals of the .cpt file).

#include "core/catalogue.h"
#include "core/records.h"

#include <cmath>
#include <string>
#include <vector>

namespace meridan::testing {

inline CCpt detailPoint(int puntnr, const std::string& tc, double x, double y, double z = 10.0, int rc = 85)
{
    CCpt point;
    point.puntnr = puntnr;
    point.tc = tc;
    point.lc = "12";
    point.rc = rc;
    point.verwijsnr = "0";
    point.x = x;
    point.y = y;
    point.z = z;
    point.stplnr = 1000;
    return point;
}

// As the .cpt file holds it: 4 decimals.
inline double fileRounded(double value) { return std::round(value * 10000.0) / 10000.0; }

inline CCpt measured(int puntnr, const std::string& tc, double x, double y, double z = 10.0)
{
    return detailPoint(puntnr, tc, fileRounded(x), fileRounded(y), fileRounded(z));
}

inline std::vector<std::string> codes(const std::vector<CCpt>& points)
{
    std::vector<std::string> result;
    for (const CCpt& point : points)
        result.push_back(point.tc);
    return result;
}

inline std::vector<int> numbers(const std::vector<CCpt>& points)
{
    std::vector<int> result;
    for (const CCpt& point : points)
        result.push_back(point.puntnr);
    return result;
}

// The report split into its lines (each must end in CR LF).
inline std::vector<std::string> reportLines(const std::string& report)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < report.size()) {
        const std::size_t end = report.find(kCrLf, begin);
        if (end == std::string::npos) {
            lines.push_back(report.substr(begin) + "<no CR LF>");
            break;
        }
        lines.push_back(report.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

} // namespace meridan::testing
