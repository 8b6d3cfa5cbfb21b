/*
 * Fits a list of points onto a reference file: a rigid plan motion (rotation plus shift, no scale)
 * and a mean height shift. It also builds the texts of the transformation report. The dialog code
 * calls these in order: loadReference, initialPairing to fill the grid, takingPart on OK, then
 * fitPlanMotion and placeRows for plan, or meanHeightDifference for heights, and finally the
 * report functions. takingPart leaves each pair's list coordinates (x, y, z) at their defaults, so
 * they must be set before the fitting and report functions read them.
 */
#include "reduction/mat_trans.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace meridan {
namespace {

constexpr int kMsgInvalidInput = 301;
constexpr int kMsgGreatDifference = 309;  // "Great difference between polygons; transform anyway?"
constexpr int kMsgWeight = 128;
constexpr int kMsgNoPointsFound = 719;
constexpr int kMsgError = 964;            // "Error:"
constexpr int kMsgReportTitle = 970;      // "Report of transformation of "
constexpr int kMsgAdjustingDistance = 971;
constexpr int kMsgReference = 1205;
constexpr int kMsgReferenceFile = 1208;
constexpr int kMsgNumber = 1414;
constexpr int kMsgMeanHeightDifference = 1690;
constexpr int kMsgDifference = 1703;
constexpr int kMsgDoubleReference = 1785; // "Error: Double point number"
constexpr int kMsgCoincidentPairs = 3000;
constexpr int kMsgTooFewPairs = 3001;
constexpr int kMsgHeightUnknown = 3002;
constexpr int kMsgTransformDoesNotFit = 3005;

// Both allWithin and fitPlanMotion use this limit; with every point inside it the cross and dot
// sums are near zero, so the angle would be meaningless.
constexpr double kCoincidence = 0.001; // m: pairs closer than this give no rotation

// A height counts as unknown when it equals the kUnknownHeight marker to within 1e-9.
bool isUnknown(double z) { return std::abs(z - kUnknownHeight) < 1e-9; }

// Only checks distances to the first pair, so `pairs` must not be empty. `reference` picks the
// reference coordinates instead of the list's.
bool allWithin(std::span<const TransformPair> pairs, bool reference)
{
    const auto at = [reference](const TransformPair& p) {
        return reference ? std::pair{p.refX, p.refY} : std::pair{p.x, p.y};
    };
    const auto [x0, y0] = at(pairs.front());
    for (const TransformPair& p : pairs) {
        const auto [x, y] = at(p);
        if (std::hypot(x - x0, y - y0) > kCoincidence)
            return false;
    }
    return true;
}

// S / n after the rough first placement: both sets on their (unweighted) centres and the
// list turned so that its point farthest from the centre points at its reference point.
double roughMeanSquare(std::span<const TransformPair> pairs)
{
    // Both centres are plain means over the pair count. The weights only enter the final sum.
    const double n = static_cast<double>(pairs.size());
    double cx = 0, cy = 0, rx = 0, ry = 0;
    for (const TransformPair& p : pairs) {
        cx += p.x / n;
        cy += p.y / n;
        rx += p.refX / n;
        ry += p.refY / n;
    }
    // The anchor is the list point farthest from the list centre. Ties keep the earlier pair, so a
    // single pair anchors itself.
    const TransformPair* anchor = &pairs.front();
    for (const TransformPair& p : pairs)
        if (std::hypot(p.x - cx, p.y - cy) > std::hypot(anchor->x - cx, anchor->y - cy))
            anchor = &p;
    // The angle is the reference bearing of the anchor minus its list bearing. For example, a list
    // bearing of 0 and a reference bearing of π/2 turn every list point a quarter turn
    // counter-clockwise.
    const double angle = std::atan2(anchor->refY - ry, anchor->refX - rx) - std::atan2(anchor->y - cy, anchor->x - cx);
    const double c = std::cos(angle), s = std::sin(angle);
    double sum = 0;
    for (const TransformPair& p : pairs) {
        const double ax = p.x - cx, ay = p.y - cy;
        const double dx = c * ax - s * ay - (p.refX - rx);
        const double dy = s * ax + c * ay - (p.refY - ry);
        sum += p.weight * (dx * dx + dy * dy);
    }
    // The weighted sum is divided by the count, not the total weight. fitPlanMotion compares this
    // value with 1 m².
    return sum / n;
}

std::string columnLine(bool withDifference)
{
    // Built by appending: GCC 12 warns wrongly (-Wrestrict) on "," + a temporary here.
    std::string line = alignRight(msgText(kMsgNumber), 8);
    line += ',';
    line += alignRight(msgText(kMsgReference), 10);
    line += ',';
    line += alignRight(msgText(kMsgWeight), 8);
    if (withDifference) {
        line += ',';
        line += alignRight(msgText(kMsgDifference), 10);
    }
    return line + kCrLf;
}

// A list number that does not parse as an integer is right-aligned as text, so the three fields
// keep the 8, 10 and 8 widths of columnLine.
std::string pairLine(const TransformPair& p)
{
    const auto number = parseInt64(p.number);
    return (number ? formatField(static_cast<long long>(*number), 8) : alignRight(p.number, 8)) + "," +
           formatField(static_cast<long long>(p.referenceNumber), 10) + "," + formatField(p.weight, 8, 1);
}

} // namespace

// A linear search; with repeated numbers in the file, the first point wins.
const CCoo* ReferenceData::find(std::int64_t puntnr) const
{
    for (const CCoo& point : points)
        if (point.puntnr == puntnr)
            return &point;
    return nullptr;
}

std::optional<ReferenceData> loadReference(const std::filesystem::path& path, int fileType)
{
    ReferenceData reference{path, {}};
    // Type 2 reads a coordinate file, and any other type reads a control-station file converted to
    // coordinate records. A read failure returns nothing without a message from here.
    if (fileType == 2) {
        RecordFile<CCoo> file = readCooRecords(path);
        if (!file.ok)
            return std::nullopt;
        reference.points = std::move(file.records);
    } else {
        const RecordFile<CChp> file = readChpRecords(path);
        if (!file.ok)
            return std::nullopt;
        reference.points = chpToCoo(file.records);
    }
    if (reference.points.empty()) {
        warning(msgText(kMsgError) + " " + msgText(kMsgNoPointsFound));
        return std::nullopt;
    }
    return reference;
}

std::vector<PairingRow> initialPairing(std::span<const std::string> numbers, const ReferenceData& reference)
{
    std::unordered_set<std::int64_t> known;
    for (const CCoo& point : reference.points)
        known.insert(point.puntnr);
    std::vector<PairingRow> rows;
    rows.reserve(numbers.size());
    for (const std::string& number : numbers) {
        const auto value = parseInt64(number);
        // The reference text is rebuilt from the parsed value rather than copied. A list number
        // that does not parse is never paired.
        if (value && known.count(*value))
            rows.push_back({number, std::to_string(*value), "1.0"});
        else
            rows.push_back({number, "", "0.0"});
    }
    return rows;
}

std::optional<std::vector<TransformPair>> takingPart(std::span<const PairingRow> rows, const ReferenceData& reference,
                                                     int minimumPairs)
{
    // try_emplace keeps the first point of a repeated reference number, matching
    // ReferenceData::find.
    std::unordered_map<std::int64_t, const CCoo*> points;
    for (const CCoo& point : reference.points)
        points.try_emplace(point.puntnr, &point);
    std::vector<TransformPair> pairs;
    std::unordered_set<std::int64_t> used;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PairingRow& row = rows[i];
        // A row with a blank reference is skipped whatever its weight.
        if (trimView(row.reference).empty())
            continue;
        const auto weight = parseDouble(row.weight);
        const auto number = parseInt64(row.reference);
        // The reference and weight are validated before the zero-weight skip, so an unknown
        // reference or an unreadable weight refuses OK even at weight 0. A negative weight is also
        // invalid.
        if (!weight || *weight < 0 || !number || !points.count(*number)) {
            warning(msgText(kMsgInvalidInput));
            return std::nullopt;
        }
        if (*weight <= 0)
            continue;
        // The duplicate check covers only rows that take part, so the same reference at weight 0
        // in another row is allowed.
        if (!used.insert(*number).second) {
            warning(msgText(kMsgDoubleReference) + numberText(*number));
            return std::nullopt;
        }
        const CCoo& point = *points.at(*number);
        TransformPair pair;
        pair.row = static_cast<int>(i);
        pair.number = trimText(row.number);
        pair.referenceNumber = *number;
        pair.weight = *weight;
        pair.refX = point.x;
        pair.refY = point.y;
        pair.refZ = point.z;
        pairs.push_back(std::move(pair));
    }
    // Rows left out at weight 0 do not count towards `minimumPairs`.
    if (static_cast<int>(pairs.size()) < minimumPairs) {
        information(msgText(kMsgTooFewPairs));
        return std::nullopt;
    }
    return pairs;
}

void PlanMotion::apply(double x, double y, double& outX, double& outY) const
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double ax = x - fromX, ay = y - fromY;
    outX = toX + c * ax - s * ay;
    outY = toY + s * ax + c * ay;
}

std::optional<PlanMotion> fitPlanMotion(std::span<const TransformPair> pairs)
{
    if (pairs.empty())
        return std::nullopt;
    // The empty check comes first because allWithin and roughMeanSquare read the first pair.
    if (allWithin(pairs, false) || allWithin(pairs, true)) {
        warning(msgText(kMsgCoincidentPairs));
        return std::nullopt;
    }
    // The question is asked only when the rough placement is poor; answering anything but Yes
    // (button 1) gives nothing.
    if (roughMeanSquare(pairs) > 1.0 &&
        msg(msgText(kMsgGreatDifference), MsgButtons::YesNo, {}, MsgIcon::Question, 1) != 1)
        return std::nullopt;

    // Every weight that takingPart lets through is above 0, so `total` is positive and the centres
    // are weighted means.
    PlanMotion motion;
    double total = 0;
    for (const TransformPair& p : pairs)
        total += p.weight;
    for (const TransformPair& p : pairs) {
        motion.fromX += p.weight * p.x / total;
        motion.fromY += p.weight * p.y / total;
        motion.toX += p.weight * p.refX / total;
        motion.toY += p.weight * p.refY / total;
    }
    // Around the weighted centres, the least-squares rotation is atan2 of the weighted cross and
    // dot sums. For example, list points (0,0) and (1,0) against references (0,0) and (0,1) at
    // weight 1: the centred vectors give dot 0 and cross 0.5, so the angle is π/2.
    double dot = 0, cross = 0;
    for (const TransformPair& p : pairs) {
        const double ax = p.x - motion.fromX, ay = p.y - motion.fromY;
        const double bx = p.refX - motion.toX, by = p.refY - motion.toY;
        dot += p.weight * (ax * bx + ay * by);
        cross += p.weight * (ax * by - ay * bx);
    }
    motion.angle = std::atan2(cross, dot);
    return motion;
}

std::optional<std::vector<int>> placeRows(CoordinateRows& rows, const CoordinateColumns& columns,
                                          const PlanMotion& motion, int maxLength)
{
    // Every row is placed first, so that a row that does not fit leaves them all as they were.
    struct Placed {
        int row;
        std::string x, y;
    };
    std::vector<Placed> placed;
    // Rows are 1-based. A row whose x or y text does not parse is neither moved nor reported.
    for (int row = 1; row <= rows.rowCount(); ++row) {
        const auto x = parseDouble(rows.cellText(row, columns.x()));
        const auto y = parseDouble(rows.cellText(row, columns.x() + 1));
        if (!x || !y)
            continue;
        double tx = 0, ty = 0;
        motion.apply(*x, *y, tx, ty);
        Placed p{row, trimText(formatField(tx, maxLength, 4)), trimText(formatField(ty, maxLength, 4))};
        // checkReal gets copies, so the texts stored in `placed` stay exactly as formatted.
        std::string checkX = p.x, checkY = p.y;
        if (!checkReal(checkX, maxLength, 4) || !checkReal(checkY, maxLength, 4)) {
            warning(msgText(kMsgTransformDoesNotFit) + trimText(rows.cellText(row, columns.numberColumn)));
            return std::nullopt;
        }
        placed.push_back(std::move(p));
    }
    std::vector<int> moved;
    moved.reserve(placed.size());
    // The grid is written only after every row has passed the width check.
    for (const Placed& p : placed) {
        rows.setCellText(p.row, columns.x(), p.x);
        rows.setCellText(p.row, columns.x() + 1, p.y);
        moved.push_back(p.row);
    }
    return moved;
}

std::optional<double> meanHeightDifference(std::span<const TransformPair> pairs)
{
    double sum = 0, weights = 0;
    // Pairs with either height unknown are left out of both sums. For example, weights 1 and 3
    // with differences 0.10 and 0.20 give (0.10 + 0.60) / 4 = 0.175.
    for (const TransformPair& p : pairs)
        if (!isUnknown(p.z) && !isUnknown(p.refZ)) {
            sum += p.weight * (p.refZ - p.z);
            weights += p.weight;
        }
    // Also covers an empty span. The caller then has no shift to apply.
    if (weights <= 0)
        return std::nullopt;
    return sum / weights;
}

std::string transformationReportHeading(const std::filesystem::path& listFile, const std::filesystem::path& reference)
{
    return reportHeader(msgText(kMsgReportTitle) + listFile.string()) + msgText(kMsgReferenceFile) +
           reference.string() + kCrLf + kCrLf;
}

std::string planReportBody(std::span<const TransformPair> pairs, const PlanMotion& motion)
{
    std::string text = columnLine(false);
    for (const TransformPair& p : pairs)
        text += pairLine(p) + kCrLf;
    text += kCrLf;
    // Each distance is what remains between the moved list point and its reference point after
    // `motion`.
    for (const TransformPair& p : pairs) {
        double x = 0, y = 0;
        motion.apply(p.x, p.y, x, y);
        text += msgText(kMsgAdjustingDistance) + p.number + " = " +
                trimText(formatField(std::hypot(x - p.refX, y - p.refY), 12, 4)) + kCrLf;
    }
    return text + kCrLf;
}

std::string heightReportBody(std::span<const TransformPair> pairs, double meanDifference)
{
    std::string text = columnLine(true);
    std::string leftOut;
    // Pairs with an unknown height are collected and listed after the table instead of in it.
    for (const TransformPair& p : pairs) {
        if (isUnknown(p.z) || isUnknown(p.refZ)) {
            leftOut += msgText(kMsgHeightUnknown) + p.number + kCrLf;
            continue;
        }
        text += pairLine(p) + "," + formatField(p.refZ - p.z, 10, 4) + kCrLf;
    }
    return text + leftOut + msgText(kMsgMeanHeightDifference) + trimText(formatField(meanDifference, 12, 4)) + kCrLf;
}

std::filesystem::path transformationReportPath(const std::filesystem::path& listFile)
{
    // The first matching extension decides. Any other list file is passed on as if it were .cfp.
    for (const std::string_view kind : {".cfp", ".chp", ".coo", ".cal"})
        if (hasExtension(listFile, kind))
            return sideFilePath(listFile, kind, ".translog");
    return sideFilePath(listFile, ".cfp", ".translog");
}

} // namespace meridan
