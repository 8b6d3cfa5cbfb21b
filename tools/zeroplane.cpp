/*
 * Picks three table points by number and refuses them when two or more axes hold equal values or
 * when they lie on one line. It then returns their images in a local frame: the first at the
 * origin, the second on +x at its distance, and the third in the xy plane with y ≥ 0.
 * zeroPlanePath names the side file, and writeZeroPlaneTargets writes the three targets there as
 * coordinate records.
 */
#include "tools/zeroplane.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "drawing/geometry.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kMsgPointNr = 230;
constexpr int kMsgNotFound = 791;
constexpr int kMsgOnALine = 1768;
constexpr int kMsgCooHeader = 1536;
constexpr double kEqual = 0.0001; // m: an axis whose three values lie this close holds no plane

bool allEqual(double a, double b, double c)
{
    return std::fabs(a - b) <= kEqual && std::fabs(a - c) <= kEqual && std::fabs(b - c) <= kEqual;
}

} // namespace

std::optional<std::array<SpacePoint, 3>> zeroPlaneTargets(const PointTable& table,
                                                          const std::array<std::int64_t, 3>& numbers)
{
    std::array<Point3D, 3> p;
    for (std::size_t i = 0; i < 3; ++i) {
        // The lookups stop at the first missing number, and only that number is named in the
        // message.
        const TablePoint* point = table.find(numbers[i]);
        if (!point) {
            plainBox(msgText(kMsgPointNr) + " " + std::to_string(numbers[i]) + msgText(kMsgNotFound));
            return std::nullopt;
        }
        p[i] = {point->x, point->y, point->z};
    }
    const int equalAxes = int(allEqual(p[0].x, p[1].x, p[2].x)) + int(allEqual(p[0].y, p[1].y, p[2].y)) +
                          int(allEqual(p[0].z, p[1].z, p[2].z));
    if (equalAxes >= 2) {
        plainBox("vlak niet mogelijk");
        return std::nullopt;
    }
    // A failure of circle3DThrough3Points is taken to mean the points lie on one line.
    if (!circle3DThrough3Points(p[0], p[1], p[2]).resultaat) {
        plainBox(msgText(kMsgOnALine));
        return std::nullopt;
    }
    // Q3 by the foot of P3 on P1P2 and its height above that line: the same point as the
    // triangle's sides and Heron's area give, without a root of a rounded negative product.
    const CVector u{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
    const double a = u.length();
    const CVector w{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
    // along is the projection of P1P3 onto P1P2, and height is the cross product's length over a.
    // For example, P1 (0,0,0), P2 (4,0,0) and P3 (1,3,5) give a = 4, along = 1 and height = √34.
    const double along = dot(u, w) / a;
    const double height = cross(u, w).length() / a;
    // Every target has z 0, so the fit carries these three points onto the plane z = 0.
    return std::array<SpacePoint, 3>{SpacePoint{numbers[0], 0, 0, 0}, SpacePoint{numbers[1], a, 0, 0},
                                     SpacePoint{numbers[2], along, height, 0}};
}

std::filesystem::path zeroPlanePath(const std::filesystem::path& document)
{
    const std::string extension = document.extension().string();
    return sideFilePath(document, extension, extension + "nul");
}

bool writeZeroPlaneTargets(const std::filesystem::path& path, const std::array<SpacePoint, 3>& targets)
{
    std::vector<CCoo> records;
    for (const SpacePoint& target : targets) {
        CCoo record;
        record.puntnr = static_cast<std::int32_t>(target.number);
        record.x = target.x;
        record.y = target.y;
        record.z = target.z;
        records.push_back(record);
    }
    // The header text is message 1536; the result is writeCooRecords' own.
    return writeCooRecords(path, records, msgText(kMsgCooHeader));
}

} // namespace meridan::tools
