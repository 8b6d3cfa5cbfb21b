/*
 * Rotates a whole coordinate table about the line through two of its points and writes the result
 * as a separate coordinate file. axisOf looks up and checks the two axis points, and both
 * axisDirectionText and rotatedAboutAxis rely on it. rotatedAboutAxis turns a copy of the rows
 * with the rigid motion about that line. writeRotationExport saves the turned copy, and
 * rotationExportPath proposes where to save it.
 */
#include "tools/axisrotation.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "drawing/constants.h"
#include "tools/newpoint.h"
#include "tools/rigidmotion.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kMsgPointNr = 230;
constexpr int kMsgNotFound = 791;
constexpr int kMsgCooHeader = 1536;
constexpr double kShortestAxis = 0.0001; // m

struct Axis {
    Point3D p1, p2;
};

// The axis, or nothing when the points do not define one; `missing` names a number that is
// not in the table.
std::optional<Axis> axisOf(const PointTable& table, std::int64_t first, std::int64_t second,
                           std::optional<std::int64_t>& missing)
{
    // If both numbers are absent, `missing` reports the first one.
    const TablePoint* a = table.find(first);
    const TablePoint* b = table.find(second);
    if (!a || !b) {
        missing = a ? second : first;
        return std::nullopt;
    }
    // a == b means both numbers found the same row, so the axis has no length.
    if (a == b || !hasHeight(a->z) || !hasHeight(b->z))
        return std::nullopt;
    const Axis axis{{a->x, a->y, a->z}, {b->x, b->y, b->z}};
    if (std::hypot(b->x - a->x, b->y - a->y, b->z - a->z) < kShortestAxis)
        return std::nullopt;
    return axis;
}

} // namespace

std::string axisDirectionText(const PointTable& table, std::int64_t first, std::int64_t second)
{
    std::optional<std::int64_t> missing;
    const auto axis = axisOf(table, first, second, missing);
    if (!axis)
        return {};
    // Division by this length is safe because axisOf refuses axes shorter than kShortestAxis.
    const double length =
        std::hypot(axis->p2.x - axis->p1.x, axis->p2.y - axis->p1.y, axis->p2.z - axis->p1.z);
    return "x: " + formatField((axis->p2.x - axis->p1.x) / length, 7, 4) + kCrLf +
           "y: " + formatField((axis->p2.y - axis->p1.y) / length, 7, 4) + kCrLf +
           "z: " + formatField((axis->p2.z - axis->p1.z) / length, 7, 4);
}

std::optional<std::vector<TablePoint>> rotatedAboutAxis(const PointTable& table, std::int64_t first,
                                                        std::int64_t second, const std::string& angleGon)
{
    std::optional<std::int64_t> missing;
    const auto axis = axisOf(table, first, second, missing);
    // A missing number is reported before the other checks, so it gets its own message rather than
    // the general invalid-input one.
    if (missing) {
        plainBox(msgText(kMsgPointNr) + " " + std::to_string(*missing) + msgText(kMsgNotFound));
        return std::nullopt;
    }
    const auto angle = isReal(angleGon) ? realValue(angleGon) : std::nullopt;
    if (!axis || !angle) {
        plainBox(msgText(kInvalidInputMessage));
        return std::nullopt;
    }
    // The angle is in gon; dividing by kRho gives radians.
    const RigidMotion turn = rotationAboutLine(axis->p1, axis->p2, *angle / kRho);
    std::vector<TablePoint> points = table.points();
    for (TablePoint& p : points)
        if (const auto moved = turn.moved(p.x, p.y, p.z)) {
            p.x = moved->x;
            p.y = moved->y;
            p.z = moved->z;
        }
    return points;
}

bool writeRotationExport(const std::filesystem::path& path, const std::vector<TablePoint>& points)
{
    std::vector<CCoo> records = PointTable(points).toRecords();
    // Every exported row is switched on, whatever its state in the table.
    for (CCoo& record : records)
        record.enabled = true;
    return writeCooRecords(path, records, msgText(kMsgCooHeader));
}

std::filesystem::path rotationExportPath(const std::filesystem::path& document)
{
    // The document's own extension is replaced by .txt next to it, so x.coo becomes x.txt.
    return sideFilePath(document, document.extension().string(), ".txt");
}

} // namespace meridan::tools
