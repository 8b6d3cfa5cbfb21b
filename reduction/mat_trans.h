#pragma once
// MAT_Trans: fitting a list of points onto a reference file. The plan transformation moves
// the list rigidly (one rotation and one shift, scale 1) so that its paired points come as
// close as possible to their reference points; the height translation shifts every height
// by the weighted mean height difference of the pairs. Coordinates in metres, x east, y
// north; weights are relative (only their ratios count).
//
// The plan fit is the closed-form weighted least-squares solution: it minimises
// S = sum of w * ((x - x')^2 + (y - y')^2) over the pairs exactly, where a step search would
// only come within its last step (0.00001 m) of the same placement.

#include "core/records.h"
#include "reduction/coordinateaveraging.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// The points of a reference file: a control-station (type 1) or coordinate file (type 2).
struct ReferenceData {
    std::filesystem::path path;
    std::vector<CCoo> points;
    // The reference point of a number, or null.
    const CCoo* find(std::int64_t puntnr) const;
};

// Reads a reference; a file without points shows "Error: No points found in file." and
// gives nothing, as does a file that cannot be read (its message shown).
std::optional<ReferenceData> loadReference(const std::filesystem::path& path, int fileType);

// One row of the pairing grid: a point of the list, the reference number paired with it
// (empty: none) and its weight, as texts.
struct PairingRow {
    std::string number;
    std::string reference;
    std::string weight;
};

// The pairing grid as it opens: one row per list point; a point that the reference holds is
// paired with it at weight "1.0", any other has an empty reference and weight "0.0".
std::vector<PairingRow> initialPairing(std::span<const std::string> numbers, const ReferenceData& reference);

// A pair that takes part: pairing row `row` (0-based) and its reference point.
struct TransformPair {
    int row = 0;
    std::string number;
    std::int64_t referenceNumber = 0;
    double weight = 1;
    double x = 0, y = 0, z = kUnknownHeight;          // the list's point
    double refX = 0, refY = 0, refZ = kUnknownHeight; // the reference point
};

// OK of the pairing dialog: the rows with a reference and a weight above 0. Refused (message
// shown, the dialog stays open) when fewer than `minimumPairs` take part, when two of them
// name the same reference number (message 1785 and the number), or when a reference number
// is not in the reference file or a weight is not a number (message 301).
std::optional<std::vector<TransformPair>> takingPart(std::span<const PairingRow> rows, const ReferenceData& reference,
                                                     int minimumPairs);

// A rigid motion in plan: p' = centre' + R (p - centre), R the rotation by `angle` radians
// counter-clockwise (mathematical sense, x east, y north).
struct PlanMotion {
    double angle = 0;
    double fromX = 0, fromY = 0; // centre of the list's pairs (weighted)
    double toX = 0, toY = 0;     // where that centre goes
    void apply(double x, double y, double& outX, double& outY) const;
};

// The fit of the pairs, or nothing: when the list's pairs (or the reference pairs) all lie
// within 1 mm of each other a message says so; when the pairs differ greatly after a first
// rough rotation (S / n above 1 m^2) message 309 asks whether to go on, and No gives
// nothing. The caller then shows "Transformation aborted".
std::optional<PlanMotion> fitPlanMotion(std::span<const TransformPair> pairs);

// Moves every row with readable x and y (columns.x() and the next) by `motion`, written with
// 4 decimals, and gives the rows moved. When a moved coordinate would take more than
// `maxLength` characters nothing changes: a message names the row's point number and the
// result is nothing.
std::optional<std::vector<int>> placeRows(CoordinateRows& rows, const CoordinateColumns& columns,
                                          const PlanMotion& motion, int maxLength);

// The weighted mean height difference (reference minus list) of the pairs whose heights are
// both known; nothing when there is no such pair.
std::optional<double> meanHeightDifference(std::span<const TransformPair> pairs);

// Report texts (lines ending in CR LF). The heading: title line, date, product line, empty
// line, "Reference file " and the path, empty line.
std::string transformationReportHeading(const std::filesystem::path& listFile, const std::filesystem::path& reference);
// The pairs of the plan transformation and the remaining distance at each after `motion`.
std::string planReportBody(std::span<const TransformPair> pairs, const PlanMotion& motion);
// The pairs of the height translation with their differences, the pairs left out for an
// unknown height, and the mean difference.
std::string heightReportBody(std::span<const TransformPair> pairs, double meanDifference);

// Where the report of a transformation of `listFile` is saved: job.cfp gives job.translog.
std::filesystem::path transformationReportPath(const std::filesystem::path& listFile);

} // namespace meridan
