/*
 * Pairs document points with reference points by number, checks that the pairs can fix a motion in
 * space, and finds the weighted least-squares rotation, optional scale and centroids, then each
 * pair's residual and the RMS. fitSpatial drives this. It indexes both lists with NumberIndex and
 * keeps the usable pairs. It reduces them to their weighted centroids, tests them with spreadOf
 * and turns them with bestRotation. FittedPair rows come from fitted. Pair points into the
 * caller's spans, so these must outlive the call.
 */
#include "tools/spatialfit.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/records.h"
#include "tools/symmetriceigen.h"

#include <algorithm>
#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kMsgNoPointsToTransform = 1732;
constexpr int kMsgPointsCoincide = 1733;
constexpr int kMsgPointsOnALine = 1734;
constexpr int kMsgBadConformity = 1735;
constexpr int kMsgNotEnoughDataPoints = 1753;
constexpr int kMsgDoublePointNumber = 1785;
constexpr int kMsgDoublePointNumberMiddle = 1786;
constexpr int kMsgInReferenceFile = 1731;

constexpr double kCoincident = 0.0001; // m: every point this close to the centroid
constexpr double kOnALine = 0.00005;   // m: no point farther than this from the line

// Kept pairs carry an effective weight of 1 or more; weight 0 only appears among the excluded.
struct Pair {
    const SpacePoint* document;
    const SpacePoint* reference;
    double weight;
};

Point3D pointOf(const SpacePoint& p) { return {p.x, p.y, p.z}; }
Point3D minus(const Point3D& a, const Point3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double lengthOf(const Point3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

struct Spread {
    std::size_t farthest = 0; // the pair farthest from the centroid
    std::size_t offLine = 0;  // the pair farthest from the line through the centroid and `farthest`
    double farthestDistance = 0;
    double offLineDistance = 0;
};

// How far the reduced points spread: the first pair of greatest distance from the centroid,
// then the first of greatest distance from the line towards it.
Spread spreadOf(const std::vector<Point3D>& reduced)
{
    Spread spread;
    for (std::size_t j = 0; j < reduced.size(); ++j)
        if (const double d = lengthOf(reduced[j]); d > spread.farthestDistance) {
            spread.farthestDistance = d;
            spread.farthest = j;
        }
    if (spread.farthestDistance == 0)
        return spread;
    const Point3D& f = reduced[spread.farthest];
    const Point3D u{f.x / spread.farthestDistance, f.y / spread.farthestDistance, f.z / spread.farthestDistance};
    for (std::size_t j = 0; j < reduced.size(); ++j) {
        const Point3D& r = reduced[j];
        const double along = r.x * u.x + r.y * u.y + r.z * u.z;
        // The length of r minus its projection on u. Example: (1,0,0), (−1,0,0), (0,0.5,0) give
        // farthest 0 at 1 m, u = (1,0,0), offLine 2 at 0.5 m.
        const double d = lengthOf({r.x - along * u.x, r.y - along * u.y, r.z - along * u.z});
        if (d > spread.offLineDistance) {
            spread.offLineDistance = d;
            spread.offLine = j;
        }
    }
    return spread;
}

bool refused(int message)
{
    plainBox(msgText(message));
    return false;
}

// The points of a list by number, the first row of a number found: an open-addressing
// table in one array, so that large lists need no node per point.
class NumberIndex {
public:
    // The slot count is a power of two, at least 16 and at least twice the rows, so the table is
    // at most half full and every probe run meets an empty slot. Example: 20 rows give 16 → 32 →
    // 64 slots, mask 63.
    explicit NumberIndex(std::span<const SpacePoint> points) : points_(points)
    {
        std::size_t size = 16;
        while (size < 2 * points.size())
            size *= 2;
        mask_ = size - 1;
        slots_.assign(size, kEmpty);
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::size_t slot = slotOf(points[i].number);
            // Probing stops at an empty slot or at the slot holding this number; a later row of
            // that number is not stored, and only the first such number is kept.
            while (slots_[slot] != kEmpty && points_[slots_[slot]].number != points[i].number)
                slot = (slot + 1) & mask_;
            if (slots_[slot] == kEmpty)
                slots_[slot] = i;
            else if (!doubled_)
                doubled_ = points[i].number;
        }
    }
    const SpacePoint* find(std::int64_t number) const
    {
        // Follows the same probe sequence and fails at the first empty slot, so it gives the first
        // row of a number, or null.
        for (std::size_t slot = slotOf(number); slots_[slot] != kEmpty; slot = (slot + 1) & mask_)
            if (points_[slots_[slot]].number == number)
                return &points_[slots_[slot]];
        return nullptr;
    }
    // A number that occurs twice, if any.
    std::optional<std::int64_t> doubled() const { return doubled_; }

private:
    static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
    std::size_t slotOf(std::int64_t number) const
    {
        // The number, as unsigned so negatives wrap, is multiplied with wrap-around, shifted right
        // 17 bits and masked.
        return static_cast<std::size_t>(static_cast<std::uint64_t>(number) * 0x9E3779B97F4A7C15ull >> 17) & mask_;
    }
    std::span<const SpacePoint> points_;
    std::vector<std::size_t> slots_;
    std::size_t mask_ = 0;
    std::optional<std::int64_t> doubled_;
};

struct Turn {
    Matrix3 rotation;
    double agreement; // sum of w r . (R d): the largest eigenvalue
};

// The rotation that best turns the reduced document points onto the reduced reference
// points (Horn 1987): the unit quaternion of the largest eigenvalue of N.
Turn bestRotation(const std::vector<Pair>& pairs, const std::vector<Point3D>& d, const std::vector<Point3D>& r)
{
    // The weighted cross-covariance, s[a][b] = Σ w d_a r_b over the reduced pairs.
    double s[3][3] = {};
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        const double w = pairs[j].weight;
        const double dv[3] = {d[j].x, d[j].y, d[j].z};
        const double rv[3] = {r[j].x, r[j].y, r[j].z};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                s[a][b] += w * dv[a] * rv[b];
    }
    const double sxx = s[0][0], sxy = s[0][1], sxz = s[0][2];
    const double syx = s[1][0], syy = s[1][1], syz = s[1][2];
    const double szx = s[2][0], szy = s[2][1], szz = s[2][2];
    // For a unit quaternion q, qᵀ N q equals Σ w r · (R d), so the largest eigenvalue is the best
    // agreement and its eigenvector the best rotation.
    const Matrix4 n{{{sxx + syy + szz, syz - szy, szx - sxz, sxy - syx},
                     {syz - szy, sxx - syy - szz, sxy + syx, szx + sxz},
                     {szx - sxz, sxy + syx, -sxx + syy - szz, syz + szy},
                     {sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz}}};
    const Eigenpair4 largest = largestEigenpair(n);
    const auto [q0, qx, qy, qz] = largest.vector;
    // The rotation matrix of the quaternion, q0 its scalar part; a unit quaternion gives
    // determinant +1, never a reflection.
    return {Matrix3{{{q0 * q0 + qx * qx - qy * qy - qz * qz, 2 * (qx * qy - q0 * qz), 2 * (qx * qz + q0 * qy)},
                    {2 * (qy * qx + q0 * qz), q0 * q0 - qx * qx + qy * qy - qz * qz, 2 * (qy * qz - q0 * qx)},
                    {2 * (qz * qx - q0 * qy), 2 * (qz * qy + q0 * qx), q0 * q0 - qx * qx - qy * qy + qz * qz}}},
            largest.value};
}

FittedPair fitted(const RigidMotion& motion, const SpacePoint& document, const SpacePoint& reference, double weight,
                  double markBeyond)
{
    FittedPair pair;
    pair.number = document.number;
    pair.reference = reference.number;
    pair.weight = weight;
    pair.moved = motion.apply(pointOf(document));
    pair.dx = pair.moved.x - reference.x;
    pair.dy = pair.moved.y - reference.y;
    pair.dz = pair.moved.z - reference.z;
    // Any one axis beyond the limit marks the pair: with 20 mm, markBeyond is 0.02 m and dz =
    // 0.025 alone marks it.
    pair.marked = std::fabs(pair.dx) > markBeyond || std::fabs(pair.dy) > markBeyond || std::fabs(pair.dz) > markBeyond;
    return pair;
}

} // namespace

std::vector<PairingEntry> pairingByEqualNumbers(std::span<const SpacePoint> document,
                                                std::span<const SpacePoint> reference)
{
    const NumberIndex referenceIndex(reference);
    std::vector<PairingEntry> pairing;
    pairing.reserve(document.size());
    for (const SpacePoint& p : document) {
        // Every document row gets an entry, doubled numbers included; the reference stays empty
        // when no reference point has that number.
        PairingEntry entry{p.number, std::nullopt, 1};
        if (referenceIndex.find(p.number))
            entry.reference = p.number;
        pairing.push_back(entry);
    }
    return pairing;
}

double effectiveWeight(int weight, std::size_t rowCount)
{
    if (weight == 0)
        return 0;
    // Example: weight 3 with 10 pairing rows counts 1 + 10·2 = 21 times; 1 and negative weights
    // count once.
    return weight > 1 ? 1 + static_cast<double>(rowCount) * (weight - 1) : 1;
}

std::optional<SpatialFit> fitSpatial(std::span<const SpacePoint> document, std::span<const SpacePoint> reference,
                                     std::span<const PairingEntry> pairing, const SpatialFitOptions& options)
{
    if (reference.size() < 3) {
        refused(kMsgNotEnoughDataPoints);
        return std::nullopt;
    }
    const NumberIndex referenceIndex(reference);
    // A doubled reference number stops the fit, since find would only ever reach its first row.
    if (const auto doubled = referenceIndex.doubled()) {
        warning(msgText(kMsgDoublePointNumber) + numberText(*doubled) + msgText(kMsgDoublePointNumberMiddle) +
                msgText(kMsgInReferenceFile));
        return std::nullopt;
    }
    const NumberIndex documentIndex(document);

    SpatialFit fit;
    std::vector<Pair> pairs;
    std::vector<Pair> excluded;
    for (const PairingEntry& entry : pairing) {
        if (!entry.reference)
            continue;
        const SpacePoint* ref = referenceIndex.find(*entry.reference);
        const SpacePoint* doc = documentIndex.find(entry.number);
        if (!ref || !doc)
            continue;
        // n is the whole pairing's row count, skipped rows included.
        const double weight = effectiveWeight(entry.weight, pairing.size());
        if (weight == 0)
            excluded.push_back({doc, ref, 0});
        else
            pairs.push_back({doc, ref, weight});
    }
    // Sorting by reference number puts rows naming the same reference next to each other, and
    // leaves fit.pairs in ascending reference order. Stability keeps pairing order among equals.
    // Comparing pointers suffices, as a number always resolves to its first row.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.reference->number < b.reference->number; });
    const auto twice = std::adjacent_find(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.reference == b.reference;
    });
    if (twice != pairs.end()) {
        plainBox(msgText(kMsgDoublePointNumber) + numberText(twice->reference->number));
        return std::nullopt;
    }
    // Pairs lacking a height on either side are dropped after the doubles test and listed in
    // reference order; weight-0 pairs never reach this list.
    std::erase_if(pairs, [&](const Pair& pair) {
        if (hasHeight(pair.document->z) && hasHeight(pair.reference->z))
            return false;
        fit.withoutHeight.push_back(pair.document->number);
        return true;
    });
    if (pairs.size() < 3) {
        refused(kMsgNoPointsToTransform);
        return std::nullopt;
    }
    Point3D documentCentre, referenceCentre;
    double weightSum = 0;
    for (const Pair& pair : pairs) {
        weightSum += pair.weight;
        documentCentre.x += pair.weight * pair.document->x;
        documentCentre.y += pair.weight * pair.document->y;
        documentCentre.z += pair.weight * pair.document->z;
        referenceCentre.x += pair.weight * pair.reference->x;
        referenceCentre.y += pair.weight * pair.reference->y;
        referenceCentre.z += pair.weight * pair.reference->z;
    }
    // weightSum is at least the pair count, since each kept weight is 1 or more.
    for (Point3D* c : {&documentCentre, &referenceCentre}) {
        c->x /= weightSum;
        c->y /= weightSum;
        c->z /= weightSum;
    }
    std::vector<Point3D> d, r;
    d.reserve(pairs.size());
    r.reserve(pairs.size());
    for (const Pair& pair : pairs) {
        d.push_back(minus(pointOf(*pair.document), documentCentre));
        r.push_back(minus(pointOf(*pair.reference), referenceCentre));
    }

    // The reference is tested for coincidence first; a document collapsing to a point is reported
    // as lying on a line.
    const Spread referenceSpread = spreadOf(r);
    if (referenceSpread.farthestDistance < kCoincident) {
        refused(kMsgPointsCoincide);
        return std::nullopt;
    }
    const Spread documentSpread = spreadOf(d);
    if (referenceSpread.offLineDistance < kOnALine || documentSpread.farthestDistance < kCoincident ||
        documentSpread.offLineDistance < kOnALine) {
        refused(kMsgPointsOnALine);
        return std::nullopt;
    }
    // thresholdMm / 20 read as metres: the default 20 mm allows 1 m. Only the two pairs chosen
    // from the reference spread are compared; the first failing one shows the message and the fit
    // goes on.
    const double conformity = options.thresholdMm / 20;
    for (const std::size_t j : {referenceSpread.farthest, referenceSpread.offLine})
        if (std::fabs(lengthOf(d[j]) - lengthOf(r[j])) > conformity) {
            fit.badConformity = true;
            refused(kMsgBadConformity);
            break;
        }

    const Turn turn = bestRotation(pairs, d, r);
    fit.motion.rotation = turn.rotation;
    if (options.withScale) {
        // The least-squares scale of r = s R d: sum w r . (R d) over sum w |d|^2.
        double spread = 0;
        for (std::size_t j = 0; j < pairs.size(); ++j)
            spread += pairs[j].weight * (d[j].x * d[j].x + d[j].y * d[j].y + d[j].z * d[j].z);
        fit.motion.scale = turn.agreement / spread;
    }
    // The centroids the reduced coordinates were taken about.
    fit.motion.from = documentCentre;
    fit.motion.to = referenceCentre;

    const double markBeyond = options.thresholdMm / 1000;
    fit.pairs.reserve(pairs.size());
    double sumX = 0, sumY = 0, sumZ = 0;
    for (const Pair& pair : pairs) {
        FittedPair f = fitted(fit.motion, *pair.document, *pair.reference, pair.weight, markBeyond);
        fit.markedCount += f.marked ? 1 : 0;
        sumX += f.dx * f.dx;
        sumY += f.dy * f.dy;
        sumZ += f.dz * f.dz;
        fit.pairs.push_back(f);
    }
    const double count = static_cast<double>(pairs.size());
    // Plain mean of squares over at least three pairs, unweighted.
    fit.rmsX = std::sqrt(sumX / count);
    fit.rmsY = std::sqrt(sumY / count);
    fit.rmsZ = std::sqrt(sumZ / count);
    // Weight-0 pairs get residuals only when both heights are known; they took no part in the
    // centroids or rotation and are never marked.
    for (const Pair& pair : excluded)
        if (hasHeight(pair.document->z) && hasHeight(pair.reference->z)) {
            FittedPair f = fitted(fit.motion, *pair.document, *pair.reference, 0, markBeyond);
            f.marked = false;
            fit.excluded.push_back(f);
        }
    return fit;
}

} // namespace meridan::tools
