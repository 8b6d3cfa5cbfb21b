#pragma once
// The spatial fit: the rigid motion in space (three rotation angles and a shift, scale 1)
// that brings the paired points of a document onto their reference points by weighted
// least squares, and the residuals it leaves. It works on plain values, so the editor (the
// grid's points), meridan-cli and the chained free-station network (points read from
// files) call it alike.
//
// Usage:
//   const auto fit = fitSpatial(document, reference, pairingByEqualNumbers(document, reference), {});
//   if (fit) for (const SpacePoint& p : points) if (auto q = fit->motion.moved(p.x, p.y, p.z)) ...
//
// The fit is closed-form (Horn's unit quaternion): the least-squares minimum itself, always
// a proper rotation, never a reflection. A weight is a factor on its pair in the sums.
// Coordinates in metres; z is kUnknownHeight (core/records.h) for a point without height.

#include "tools/rigidmotion.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan::tools {

struct SpacePoint {
    std::int64_t number = 0;
    double x = 0, y = 0, z = 0;
};

// One row of the pairing grid: a document point, the reference point paired with it
// (nothing: none) and its weight as a whole number (the grid's text rounded). Weight 0
// leaves the pair out of the fit; a weight w above 1 counts the pair 1 + n (w - 1) times,
// n the number of pairing rows; any other weight counts once.
struct PairingEntry {
    std::int64_t number = 0;
    std::optional<std::int64_t> reference;
    int weight = 1;
};

// The pairing as the pairing grid opens: one row per document point, paired with the
// reference point of the same number at weight 1 when there is one.
std::vector<PairingEntry> pairingByEqualNumbers(std::span<const SpacePoint> document,
                                                std::span<const SpacePoint> reference);

double effectiveWeight(int weight, std::size_t rowCount);

struct SpatialFitOptions {
    double thresholdMm = 20; // a residual beyond it is marked; see also the conformity check
    // A scale factor besides the rotation and the shift (a 7-parameter similarity). Off
    // keeps the motion rigid, as the chained network needs it.
    bool withScale = false;
};

// A pair after the fit: the document point moved, and its residual (moved minus reference).
struct FittedPair {
    std::int64_t number = 0;    // the document point
    std::int64_t reference = 0; // the reference point
    double weight = 1;          // effective weight; 0 for a pair left out by its weight
    Point3D moved;
    double dx = 0, dy = 0, dz = 0;
    bool marked = false; // a residual beyond the threshold
};

struct SpatialFit {
    RigidMotion motion;
    std::vector<FittedPair> pairs;    // in ascending reference number
    std::vector<FittedPair> excluded; // weight 0, with the residual against their reference
    // Pairs left out because the document or the reference point has no height.
    std::vector<std::int64_t> withoutHeight;
    bool badConformity = false;
    int markedCount = 0;
    double rmsX = 0, rmsY = 0, rmsZ = 0; // of the residuals of the pairs (unweighted)
};

// The fit, or nothing when it is refused; every refusal has been shown through the host:
// 1753 for a reference of fewer than 3 points; 1785 + number + 1786 + 1731 (a warning) for
// a number twice in the reference, and 1785 + number when two rows pair the same reference
// point; 1732 for fewer than 3 pairs; 1733 when the reference points coincide; 1734 when the
// reference or the document points lie on a line. A pair whose two lengths from the
// centroid (first and second chosen pair) differ by more than threshold / 20 metres shows
// 1735 and the fit goes on. Rows whose document or reference number is not there are passed
// over.
std::optional<SpatialFit> fitSpatial(std::span<const SpacePoint> document, std::span<const SpacePoint> reference,
                                     std::span<const PairingEntry> pairing, const SpatialFitOptions& options);

} // namespace meridan::tools
