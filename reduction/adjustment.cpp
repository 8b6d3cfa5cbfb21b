/*
 * Adjusts a surveying network of plan distances, directions and height differences by iterated
 * least squares. The network may be held by its known points or left free, and the result carries
 * adjusted coordinates, precisions, error ellipses, residuals and statistical tests. Network::run
 * checks the input, then sets up one unknown per free coordinate and per set-up orientation, and
 * in a free network holds the fewest unknowns needed to remove the datum defect. It repeats
 * linearise, factorise and solve until no coordinate step exceeds the convergence limit. A free
 * solution is then moved onto the minimum-norm datum, and fillResult derives every statistic from
 * the last factor.
 */
#include "reduction/adjustment.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"
#include "reduction/adjustmentapproximations.h"
#include "reduction/adjustmentstatistics.h"
#include "reduction/sparseinverse.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace meridan {
namespace {

// Message numbers looked up through msgText for the warnings issued when the adjustment gives up.
constexpr int kMsgSingularAtPoint = 6704;
constexpr int kMsgSingularAtSetUp = 6705;
constexpr int kMsgNoPlanDatum = 6706;
constexpr int kMsgNoHeightDatum = 6707;
constexpr int kMsgNoConvergence = 6708;
constexpr int kMsgNoObservations = 6709;
constexpr int kMsgFreeWithoutDistance = 6710;

// A step smaller than this (m) in every coordinate ends the iterations.
constexpr double kConvergedStep = 1e-5;
// A step larger than this (m) is a network running away, not converging.
constexpr double kRunawayStep = 1e6;
constexpr double kPi = 3.14159265358979323846;

// Dividing by kRho turns gon into radians, so multiplying by kRho, as done below, turns radians
// back into gon.
double gonToRadians(double gon) { return gon / kRho; }

// An angle difference in radians brought into (-π, π].
double wrapRadians(double angle)
{
    // std::fmod keeps the sign of its argument, so this leaves (-2π, 2π); e.g. 3.5π becomes 1.5π
    // here and then -0.5π below.
    angle = std::fmod(angle, 2 * kPi);
    if (angle <= -kPi)
        angle += 2 * kPi;
    else if (angle > kPi)
        angle -= 2 * kPi;
    return angle;
}

// Both height kinds are linearised alike and are left out of every plan check, plan pair and plan
// datum test.
bool isHeightKind(ObservationKind kind)
{
    return kind == ObservationKind::HeightDifference || kind == ObservationKind::LevelledHeightDifference;
}

enum class Axis { X, Y, Z };

// Each point seen in any observation, with its held values and its unknown indices; x, y and z
// also hold the approximate position of free points, which the free datum uses.
struct PointState {
    std::int32_t number = 0;
    bool inPlan = false, inHeight = false;
    bool fixedPlan = false, fixedHeight = false;
    double x = 0, y = 0, z = kUnknownHeight; // held values of fixed coordinates
    int ix = -1, iy = -1, iz = -1;           // unknowns, -1 when held
};

// One linearised observation: at most five unknowns (two points and an orientation).
struct Row {
    std::array<int, 5> unknown{};
    std::array<double, 5> coefficient{};
    int size = 0;
    double computed = 0;   // at the current values, in the observation's unit (directions radians)
    double misclosure = 0; // observed - computed, radians or m
    double weight = 0;     // 1 / σ², σ in radians or m
    double sigma = 0;      // in the observation's own unit (gon or m)

    // A negative index is a held coordinate or a set-up without orientation; it adds no column, so
    // size counts only real unknowns (height rows 2, distance rows up to 4, direction rows up to
    // 5).
    void add(int index, double value)
    {
        if (index < 0)
            return;
        unknown[static_cast<std::size_t>(size)] = index;
        coefficient[static_cast<std::size_t>(size)] = value;
        ++size;
    }
};

// Holds all state of one adjustment; the members must be called in the order run uses, since later
// steps read the unknowns, constraints and null space set by earlier ones.
class Network {
public:
    Network(const AdjustmentInput& input, const AdjustmentOptions& options) : input_(input), options_(options) {}

    std::optional<AdjustmentResult> run();

private:
    void setUpUnknowns(const NetworkPoints& points, const NetworkApproximation& approximation);
    bool checkFreeScale() const;
    bool checkDatum(const NetworkPoints& points) const;
    void chooseMinimalConstraints();

    double value(const PointState& p, Axis axis) const;
    Row linearise(const AdjustmentObservation& o) const;
    // The normal equations at the current values; false after a refusal (singular).
    bool factorise(std::vector<Row>& rows, Eigen::VectorXd& rightHand);
    // The rows of every observation at the current values, without the normals.
    void lineariseAll(std::vector<Row>& rows);

    void minimumNorm();
    double cofactor(const SparseInverse& inverse, int a, int b) const;
    void fillResult(AdjustmentResult& result, const std::vector<Row>& rows, const SparseInverse& inverse);

    // Only references: the caller's input and options must outlive the Network, which
    // adjustNetwork ensures by running it in one expression.
    const AdjustmentInput& input_;
    const AdjustmentOptions& options_;
    std::vector<PointState> points_;
    // Point number to its index in points_, filled as points are first met in setUpUnknowns.
    std::map<std::int32_t, std::size_t> byNumber_;
    std::vector<int> orientationUnknown_; // per set-up, -1 without directions
    std::vector<double> values_;          // current value of each unknown (m, orientations radians)
    std::vector<double> start_;           // the approximate values
    std::vector<bool> constrained_;       // held at its approximate value to fix a free datum
    std::vector<bool> coordinate_;        // a coordinate rather than an orientation
    std::vector<std::int32_t> owners_;    // the point or set-up station of each unknown

    SparseNormals normals_;
    NormalsFactor factor_;
    // The sparsity pattern depends only on which unknowns each row touches, which stays the same
    // between iterations, so it is analysed once.
    bool analysed_ = false;

    // Free network: the datum's null space G, H = G (GᵀWG)⁻¹ and M = Qc W G, K = GᵀW M.
    Eigen::MatrixXd G_, H_, M_, K_;
};

// A free coordinate reads its current iterated value; a held one reads the fixed value stored in
// the point.
double Network::value(const PointState& p, Axis axis) const
{
    const int index = axis == Axis::X ? p.ix : axis == Axis::Y ? p.iy : p.iz;
    if (index >= 0)
        return values_[static_cast<std::size_t>(index)];
    return axis == Axis::X ? p.x : axis == Axis::Y ? p.y : p.z;
}

// Unknowns are numbered in a fixed order: plan coordinates (x then y per point), then heights,
// then one orientation per set-up with directions. values_, coordinate_ and owners_ grow in step
// so an index means the same in each.
void Network::setUpUnknowns(const NetworkPoints& points, const NetworkApproximation& approximation)
{
    std::map<std::int32_t, const KnownAdjustmentPoint*> known;
    for (const KnownAdjustmentPoint& k : input_.known)
        known[k.number] = &k;
    // Returns the point for a number, creating it on first sight so a point in both plan and
    // height lists gets a single PointState.
    const auto state = [&](std::int32_t number) -> PointState& {
        const auto [it, added] = byNumber_.emplace(number, points_.size());
        if (added)
            points_.push_back(PointState{.number = number});
        return points_[it->second];
    };
    const auto addUnknown = [&](double start, std::int32_t owner, bool isCoordinate) {
        values_.push_back(start);
        coordinate_.push_back(isCoordinate);
        owners_.push_back(owner);
        return static_cast<int>(values_.size()) - 1;
    };
    for (const std::int32_t number : points.plan) {
        PointState& p = state(number);
        p.inPlan = true;
        const PlanPosition& at = approximation.plan.at(number);
        const auto it = known.find(number);
        // A free network holds no known point; otherwise a known point with plan coordinates is
        // held and gets no x or y unknown.
        p.fixedPlan = !options_.freeNetwork && it != known.end() && it->second->hasPlan;
        p.x = at.x;
        p.y = at.y;
        if (!p.fixedPlan) {
            p.ix = addUnknown(at.x, number, true);
            p.iy = addUnknown(at.y, number, true);
        }
    }
    for (const std::int32_t number : points.height) {
        PointState& p = state(number);
        p.inHeight = true;
        const auto it = known.find(number);
        p.fixedHeight = !options_.freeNetwork && it != known.end() && hasHeight(it->second->z);
        p.z = approximation.heights.at(number);
        if (!p.fixedHeight)
            p.iz = addUnknown(p.z, number, true);
    }
    // Orientation unknowns are created at the first direction of each set-up and reused by its
    // later directions.
    orientationUnknown_.assign(input_.setUpStations.size(), -1);
    for (const AdjustmentObservation& o : input_.observations) {
        const auto s = static_cast<std::size_t>(o.setUp);
        if (o.kind != ObservationKind::Direction || orientationUnknown_[s] >= 0)
            continue;
        // Every set-up with a direction has an orientation: the placer found it from a placed target.
        const double orientation = approximation.orientations[s].value_or(0.0);
        orientationUnknown_[s] = addUnknown(gonToRadians(orientation), input_.setUpStations[s], false);
    }
    // start_ keeps the approximate values; minimumNorm measures the datum shift against them.
    constrained_.assign(values_.size(), false);
    start_ = values_;
}

// A free network takes its scale from its distances.
bool Network::checkFreeScale() const
{
    if (!options_.freeNetwork)
        return true;
    // Any non-height observation makes the network a plan one; with directions alone its scale
    // would stay free and the normals singular.
    bool plan = false, distance = false;
    for (const AdjustmentObservation& o : input_.observations) {
        plan = plan || !isHeightKind(o.kind);
        distance = distance || o.kind == ObservationKind::Distance;
    }
    if (plan && !distance) {
        warning(msgText(kMsgFreeWithoutDistance));
        return false;
    }
    return true;
}

// A network held by its known points needs two of them in plan and one height.
bool Network::checkDatum(const NetworkPoints& points) const
{
    if (options_.freeNetwork)
        return true;
    // Counts the known points that pass isKnown and also occur in the given list of network
    // points, so known points outside the observations do not count.
    const auto held = [&](const std::vector<std::int32_t>& numbers, auto isKnown) {
        int count = 0;
        for (const KnownAdjustmentPoint& k : input_.known)
            if (isKnown(k) && std::find(numbers.begin(), numbers.end(), k.number) != numbers.end())
                ++count;
        return count;
    };
    // Two held plan points fix shift, turn and scale; an empty plan list needs no plan datum at
    // all.
    if (!points.plan.empty() && held(points.plan, [](const KnownAdjustmentPoint& k) { return k.hasPlan; }) < 2) {
        warning(msgText(kMsgNoPlanDatum));
        return false;
    }
    if (!points.height.empty() && held(points.height, [](const KnownAdjustmentPoint& k) { return hasHeight(k.z); }) < 1) {
        warning(msgText(kMsgNoHeightDatum));
        return false;
    }
    return true;
}

// Free network: the fewest unknowns held to make the normal equations regular (the first
// point in plan, the coordinate across the line to the point farthest from it, the first
// height); the minimum-norm datum is put on the solution afterwards.
void Network::chooseMinimalConstraints()
{
    if (!options_.freeNetwork)
        return;
    // first is the first plan point in points_ order; far is the plan point farthest from it,
    // found in the same pass.
    const PointState* first = nullptr;
    const PointState* far = nullptr;
    double farthest = -1;
    for (const PointState& p : points_) {
        if (!p.inPlan)
            continue;
        if (!first) {
            first = &p;
            continue;
        }
        const double d = std::hypot(p.x - first->x, p.y - first->y);
        if (d > farthest) {
            farthest = d;
            far = &p;
        }
    }
    if (first) {
        // Holding both coordinates of one point removes the two shifts.
        constrained_[static_cast<std::size_t>(first->ix)] = true;
        constrained_[static_cast<std::size_t>(first->iy)] = true;
    }
    // Holding the coordinate across the line first to far removes the turn; e.g. first (0, 0) and
    // far (100, 20) give |dx| ≥ |dy|, so far's y is held. With a single plan point far stays null.
    if (far)
        constrained_[static_cast<std::size_t>(std::fabs(far->x - first->x) >= std::fabs(far->y - first->y) ? far->iy
                                                                                                          : far->ix)] = true;
    // Holding the first height removes the height shift.
    for (const PointState& p : points_)
        if (p.inHeight) {
            constrained_[static_cast<std::size_t>(p.iz)] = true;
            break;
        }

    // The null space of the free datum: shifts in x, y, the turn about the centroid, the
    // shift in height. The turn also turns every orientation.
    const bool plan = first != nullptr;
    const bool height = std::any_of(points_.begin(), points_.end(), [](const PointState& p) { return p.inHeight; });
    // Columns 0 to 2 are the plan shifts and turn, the last column the height shift; with heights
    // only that is column 0.
    const int columns = (plan ? 3 : 0) + (height ? 1 : 0);
    G_ = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(values_.size()), columns);
    double cx = 0, cy = 0;
    int count = 0;
    for (const PointState& p : points_)
        if (p.inPlan) {
            cx += p.x;
            cy += p.y;
            ++count;
        }
    if (count > 0) {
        cx /= count;
        cy /= count;
    }
    // A small turn ε about the centroid moves a point by ε(y - cy) in x and -ε(x - cx) in y, which
    // is what column 2 holds per unit ε.
    for (const PointState& p : points_) {
        if (p.inPlan) {
            G_(p.ix, 0) = 1;
            G_(p.iy, 1) = 1;
            G_(p.ix, 2) = p.y - cy;
            G_(p.iy, 2) = -(p.x - cx);
        }
        if (p.inHeight)
            G_(p.iz, columns - 1) = 1;
    }
    // That turn raises every bearing atan2(dx, dy) by ε, so each orientation rises by the same ε
    // and the directions stay unchanged.
    if (plan)
        for (const int o : orientationUnknown_)
            if (o >= 0)
                G_(o, 2) = 1;
}

// Builds one observation equation at the current values: the partial derivatives of the computed
// value with respect to each unknown, the misclosure and the weight.
Row Network::linearise(const AdjustmentObservation& o) const
{
    const PointState& from = points_[byNumber_.at(o.from)];
    const PointState& to = points_[byNumber_.at(o.to)];
    Row row;
    // A height difference is z(to) - z(from), so its coefficients are +1 and -1 and it is already
    // linear.
    if (isHeightKind(o.kind)) {
        row.add(to.iz, 1);
        row.add(from.iz, -1);
        row.computed = value(to, Axis::Z) - value(from, Axis::Z);
        row.misclosure = o.value - row.computed;
        row.sigma = o.sigma;
        row.weight = 1 / (o.sigma * o.sigma);
        return row;
    }
    const double dx = value(to, Axis::X) - value(from, Axis::X);
    const double dy = value(to, Axis::Y) - value(from, Axis::Y);
    const double d2 = dx * dx + dy * dy;
    const double d = std::sqrt(d2);
    // The partial derivatives of the distance are the unit vector from from to to, with opposite
    // signs for the two ends.
    if (o.kind == ObservationKind::Distance) {
        row.add(to.ix, dx / d);
        row.add(to.iy, dy / d);
        row.add(from.ix, -dx / d);
        row.add(from.iy, -dy / d);
        row.computed = d;
        row.misclosure = o.value - d;
        row.sigma = o.sigma;
        row.weight = 1 / (o.sigma * o.sigma);
        return row;
    }
    // A direction is the bearing atan2(dx, dy), measured from the y axis towards x, less the
    // set-up's orientation, which enters with coefficient -1.
    const int orientation = orientationUnknown_[static_cast<std::size_t>(o.setUp)];
    row.add(to.ix, dy / d2);
    row.add(to.iy, -dx / d2);
    row.add(from.ix, -dy / d2);
    row.add(from.iy, dx / d2);
    row.add(orientation, -1);
    row.computed = std::atan2(dx, dy) - values_[static_cast<std::size_t>(orientation)];
    // Wrapping keeps a misclosure near 400 gon from reading as a full turn; e.g. observed 399.99
    // gon against computed 0.01 gon gives -0.02 gon.
    row.misclosure = wrapRadians(gonToRadians(o.value) - row.computed);
    // Centring of instrument and target moves the direction by up to centring / length each.
    const double sigma = std::hypot(gonToRadians(o.sigma), std::sqrt(2.0) * o.centring / d);
    // σ is combined in radians; e.g. 1 mm centring at 100 m adds √2 × 1e-5 rad in quadrature to
    // the angular σ.
    row.sigma = sigma * kRho;
    row.weight = 1 / (sigma * sigma);
    return row;
}

// Used after convergence so the misclosures are the residuals at the solution rather than at the
// values before the last step.
void Network::lineariseAll(std::vector<Row>& rows)
{
    rows.clear();
    rows.reserve(input_.observations.size());
    for (const AdjustmentObservation& o : input_.observations)
        rows.push_back(linearise(o));
}

// Builds the normal equations AᵀPA x = AᵀPl from the rows in sparse form, keeping rows so the
// caller can reuse them.
bool Network::factorise(std::vector<Row>& rows, Eigen::VectorXd& rightHand)
{
    const auto n = static_cast<Eigen::Index>(values_.size());
    rows.clear();
    rows.reserve(input_.observations.size());
    std::vector<Eigen::Triplet<double>> triplets;
    // A row of at most five unknowns gives at most 15 entries on and below the diagonal, plus one
    // diagonal entry per held unknown.
    triplets.reserve(input_.observations.size() * 15 + values_.size());
    rightHand = Eigen::VectorXd::Zero(n);
    for (const AdjustmentObservation& o : input_.observations) {
        Row row = linearise(o);
        for (int a = 0; a < row.size; ++a) {
            const int i = row.unknown[static_cast<std::size_t>(a)];
            // A held unknown gets no right-hand side and no off-diagonal entries, so its step is
            // zero.
            if (constrained_[static_cast<std::size_t>(i)])
                continue;
            const double pa = row.weight * row.coefficient[static_cast<std::size_t>(a)];
            rightHand(i) += pa * row.misclosure;
            for (int b = 0; b < row.size; ++b) {
                const int j = row.unknown[static_cast<std::size_t>(b)];
                // Only the lower triangle is stored, j ≤ i; setFromTriplets sums the duplicate
                // entries that different observations add to the same place.
                if (j <= i && !constrained_[static_cast<std::size_t>(j)])
                    triplets.emplace_back(i, j, pa * row.coefficient[static_cast<std::size_t>(b)]);
            }
        }
        rows.push_back(row);
    }
    // A unit diagonal for each held unknown keeps the matrix regular without changing the other
    // equations.
    for (Eigen::Index i = 0; i < n; ++i)
        if (constrained_[static_cast<std::size_t>(i)])
            triplets.emplace_back(i, i, 1.0);
    normals_.resize(n, n);
    normals_.setFromTriplets(triplets.begin(), triplets.end());
    if (!analysed_) {
        factor_.analyzePattern(normals_);
        analysed_ = true;
    }
    factor_.factorize(normals_);
    // The unknown where the factorisation failed names the point, or for an orientation the set-up
    // station, in the warning.
    if (const std::optional<int> singular = singularUnknown(factor_, normals_)) {
        const bool orientation = !coordinate_[static_cast<std::size_t>(*singular)];
        const std::int32_t number = owners_[static_cast<std::size_t>(*singular)];
        warning(msgText(orientation ? kMsgSingularAtSetUp : kMsgSingularAtPoint) + numberText(number) +
                input_.ids.suffix(number) + ".");
        return false;
    }
    return true;
}

// The cofactor of two unknowns after the datum is applied; a negative index is a held coordinate,
// whose cofactor is 0.
double Network::cofactor(const SparseInverse& inverse, int a, int b) const
{
    if (a < 0 || b < 0)
        return 0;
    // Unknowns held only to fix the free datum have no meaningful cofactor in the constrained
    // inverse, so their part starts at 0.
    double q = constrained_[static_cast<std::size_t>(a)] || constrained_[static_cast<std::size_t>(b)] ? 0 : inverse(a, b);
    // Q = S Qc Sᵀ written out: Qc - H Mᵀ - M Hᵀ + H K Hᵀ, taken for rows a and b. G_ has columns
    // only in a free network, where minimumNorm has set H_, M_ and K_.
    if (G_.cols() > 0)
        q += -H_.row(a).dot(M_.row(b)) - M_.row(a).dot(H_.row(b)) + (H_.row(a) * K_ * H_.row(b).transpose()).value();
    return q;
}

// The solution and its cofactors moved onto the minimum-norm datum over the approximate
// coordinates: x := x - H GᵀW (x - x₀), Q := S Qc Sᵀ with S = I - H GᵀW.
void Network::minimumNorm()
{
    const auto n = static_cast<Eigen::Index>(values_.size());
    // Weights 1 for coordinates and 0 for orientations, so the datum minimises coordinate changes
    // only.
    Eigen::VectorXd weight(n);
    for (Eigen::Index i = 0; i < n; ++i)
        weight(i) = coordinate_[static_cast<std::size_t>(i)] ? 1.0 : 0.0;
    const Eigen::MatrixXd WG = weight.asDiagonal() * G_;
    // GᵀWG is small (at most 4 × 4); it is regular whenever each G column touches some coordinate.
    H_ = G_ * (G_.transpose() * WG).inverse();
    M_.resize(n, G_.cols());
    // Each column of Qc W G comes from solving the constrained normals with the last factor;
    // zeroing the held entries before and after matches treating them as fixed.
    for (Eigen::Index c = 0; c < G_.cols(); ++c) {
        Eigen::VectorXd column = WG.col(c);
        for (Eigen::Index i = 0; i < n; ++i)
            if (constrained_[static_cast<std::size_t>(i)])
                column(i) = 0;
        Eigen::VectorXd solved = factor_.solve(column);
        for (Eigen::Index i = 0; i < n; ++i)
            if (constrained_[static_cast<std::size_t>(i)])
                solved(i) = 0;
        M_.col(c) = solved;
    }
    K_ = WG.transpose() * M_;
    Eigen::VectorXd change(n);
    for (Eigen::Index i = 0; i < n; ++i)
        change(i) = values_[static_cast<std::size_t>(i)] - start_[static_cast<std::size_t>(i)];
    // The shift lies in the span of G, the datum's null space, so to first order it leaves every
    // computed observation and so every residual unchanged.
    const Eigen::VectorXd shift = H_ * (WG.transpose() * change);
    for (Eigen::Index i = 0; i < n; ++i)
        values_[static_cast<std::size_t>(i)] -= shift(i);
}

// Fills points, relative ellipses, orientations, observation statistics, the global test and
// suspect known points. It needs the rows from the solution and, for a free network, minimumNorm
// to have run first.
void Network::fillResult(AdjustmentResult& result, const std::vector<Row>& rows, const SparseInverse& inverse)
{
    const double confidence = options_.confidence;
    // The two-sided normal factor for the confidence level; e.g. 0.95 gives the 0.975 quantile,
    // about 1.96.
    const double heightScale = normalQuantile(0.5 + confidence / 2);
    for (const PointState& p : points_) {
        AdjustedPoint point;
        point.number = p.number;
        point.inPlan = p.inPlan;
        point.inHeight = p.inHeight;
        point.fixedPlan = p.fixedPlan;
        point.fixedHeight = p.fixedHeight;
        if (p.inPlan) {
            point.x = value(p, Axis::X);
            point.y = value(p, Axis::Y);
            // Held points get zero cofactors here through the negative indices, so their standard
            // deviations are 0.
            const double qxx = cofactor(inverse, p.ix, p.ix), qyy = cofactor(inverse, p.iy, p.iy);
            const double qxy = cofactor(inverse, p.ix, p.iy);
            point.sx = std::sqrt(std::max(0.0, qxx));
            point.sy = std::sqrt(std::max(0.0, qyy));
            point.ellipse = errorEllipse(qxx, qxy, qyy, confidence);
        }
        if (p.inHeight) {
            point.z = value(p, Axis::Z);
            point.sz = std::sqrt(std::max(0.0, cofactor(inverse, p.iz, p.iz)));
            point.heightInterval = heightScale * point.sz;
        }
        result.points.push_back(point);
    }
    // Points come out in number order, whatever order they were met in.
    std::sort(result.points.begin(), result.points.end(),
              [](const AdjustedPoint& a, const AdjustedPoint& b) { return a.number < b.number; });

    // Each pair of points linked by a plan observation gets one relative ellipse, whatever the
    // direction or number of observations.
    std::set<std::pair<std::int32_t, std::int32_t>> pairs;
    for (const AdjustmentObservation& o : input_.observations)
        if (!isHeightKind(o.kind))
            pairs.insert(std::minmax(o.from, o.to));
    for (const auto& [a, b] : pairs) {
        const PointState& p = points_[byNumber_.at(a)];
        const PointState& q = points_[byNumber_.at(b)];
        // A pair of held points has no relative uncertainty to show.
        if (p.fixedPlan && q.fixedPlan)
            continue;
        // The cofactor of the coordinate difference q - p, from Q(p,p) + Q(q,q) - Q(p,q) - Q(q,p).
        const auto difference = [&](int pa, int pb, int qa, int qb) {
            return cofactor(inverse, pa, pb) + cofactor(inverse, qa, qb) - cofactor(inverse, pa, qb) -
                   cofactor(inverse, qa, pb);
        };
        result.relative.push_back(
            {a, b, errorEllipse(difference(p.ix, p.ix, q.ix, q.ix), difference(p.ix, p.iy, q.ix, q.iy),
                                difference(p.iy, p.iy, q.iy, q.iy), confidence)});
    }

    for (std::size_t s = 0; s < orientationUnknown_.size(); ++s) {
        const int o = orientationUnknown_[s];
        // Orientations are reported in gon within [0, 400); a set-up without directions reports 0.
        double gon = o >= 0 ? std::fmod(values_[static_cast<std::size_t>(o)] * kRho, 400.0) : 0.0;
        result.orientations.push_back(gon < 0 ? gon + 400 : gon);
    }

    double vPv = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        const AdjustmentObservation& o = input_.observations[k];
        AdjustedObservation adjusted;
        const bool direction = o.kind == ObservationKind::Direction;
        // Residual: adjusted - observed, in the observation's unit.
        adjusted.residual = -row.misclosure * (direction ? kRho : 1.0);
        // A direction's adjusted value is brought into [0, 400) gon.
        adjusted.adjusted = o.value + adjusted.residual;
        if (direction)
            adjusted.adjusted = std::fmod(adjusted.adjusted + 400.0, 400.0);
        // a Qc aᵀ for the row, from the constrained inverse without the minimum-norm terms.
        double q = 0;
        for (int a = 0; a < row.size; ++a)
            for (int b = 0; b < row.size; ++b) {
                const int i = row.unknown[static_cast<std::size_t>(a)], j = row.unknown[static_cast<std::size_t>(b)];
                if (!constrained_[static_cast<std::size_t>(i)] && !constrained_[static_cast<std::size_t>(j)])
                    q += row.coefficient[static_cast<std::size_t>(a)] * row.coefficient[static_cast<std::size_t>(b)] *
                         inverse(i, j);
            }
        // The redundancy number r = 1 - p a Q aᵀ, clamped against rounding into [0, 1].
        adjusted.redundancy = std::clamp(1 - row.weight * q, 0.0, 1.0);
        // vPv is summed in radians and metres, consistent with the weights.
        vPv += row.weight * row.misclosure * row.misclosure;
        // A redundancy this small leaves the observation uncontrolled: no test.
        constexpr double kTestableRedundancy = 1e-6;
        if (adjusted.redundancy > kTestableRedundancy) {
            // The standardised residual -v / (σ √r) and the estimated gross error -v / r, both in
            // the observation's unit.
            adjusted.w = -adjusted.residual / (row.sigma * std::sqrt(adjusted.redundancy));
            adjusted.estimatedError = -adjusted.residual / adjusted.redundancy;
        }
        result.observations.push_back(adjusted);
    }

    int unknowns = 0;
    for (const bool held : constrained_)
        unknowns += !held;
    // Observations less free unknowns; in a free network the held unknowns equal the datum defect,
    // so this stays the true redundancy.
    result.redundancy = static_cast<int>(rows.size()) - unknowns;
    if (result.redundancy > 0) {
        result.globalTestValue = vPv / result.redundancy;
        result.sigma0 = std::sqrt(result.globalTestValue);
        // The variance factor vPv / r is accepted when it does not exceed the chi-square quantile
        // divided by r.
        result.globalTestCritical = chiSquareQuantile(1 - kGlobalTestAlpha, result.redundancy) / result.redundancy;
        result.globalTestAccepted = result.globalTestValue <= result.globalTestCritical;
    }

    // largestW is set only for a rejected observation, to the one with the largest |w|.
    double largest = kWTestCritical;
    std::map<std::int32_t, std::pair<int, int>> atKnown; // rejected, tested observations
    for (std::size_t k = 0; k < result.observations.size(); ++k) {
        const std::optional<double> w = result.observations[k].w;
        if (!w)
            continue;
        const bool rejected = std::fabs(*w) > kWTestCritical;
        if (rejected && std::fabs(*w) > largest) {
            largest = std::fabs(*w);
            result.largestW = k;
        }
        const AdjustmentObservation& o = input_.observations[k];
        // For each held end point of a tested observation, counts how many of its tested
        // observations were rejected.
        for (const std::int32_t number : {o.from, o.to}) {
            const PointState& p = points_[byNumber_.at(number)];
            if (isHeightKind(o.kind) ? p.fixedHeight : p.fixedPlan) {
                atKnown[number].first += rejected;
                ++atKnown[number].second;
            }
        }
    }
    // A known point off its place pulls most of its own observations out of the test, and
    // more of them than it pulls at the other known points.
    int most = 2;
    // A held point is suspect when at least half its tested observations, and at least two, are
    // rejected, and its rejected count is the highest such count; e.g. 3 of 4 at one point and 2
    // of 3 at another flags only the first.
    for (const auto& [number, counts] : atKnown)
        if (2 * counts.first >= counts.second)
            most = std::max(most, counts.first);
    for (const auto& [number, counts] : atKnown)
        if (counts.first == most && 2 * counts.first >= counts.second)
            result.suspectKnownPoints.push_back(number);
}

// Any failed check or singular factorisation returns nullopt after its warning; only a converged
// solution yields a result.
std::optional<AdjustmentResult> Network::run()
{
    if (input_.observations.empty()) {
        warning(msgText(kMsgNoObservations));
        return std::nullopt;
    }
    if (!checkFreeScale())
        return std::nullopt;
    // Splits the points into those needing plan and height unknowns; the datum check must see
    // these lists before any unknown exists.
    const NetworkPoints points = networkPoints(input_.observations);
    if (!checkDatum(points))
        return std::nullopt;
    // A failed approximation returns nullopt with no further warning from here.
    const std::optional<NetworkApproximation> approximation =
        approximateNetwork(input_, points, options_.freeNetwork);
    if (!approximation)
        return std::nullopt;
    setUpUnknowns(points, *approximation);
    chooseMinimalConstraints();

    AdjustmentResult result;
    std::vector<Row> rows;
    Eigen::VectorXd rightHand;
    bool converged = false;
    // Each iteration relinearises at the current values, solves for the step and applies it to
    // every free unknown.
    for (int iteration = 1; iteration <= kAdjustmentIterationLimit && !converged; ++iteration) {
        if (!factorise(rows, rightHand))
            return std::nullopt;
        const Eigen::VectorXd step = factor_.solve(rightHand);
        double largest = 0;
        for (Eigen::Index i = 0; i < step.size(); ++i) {
            if (constrained_[static_cast<std::size_t>(i)])
                continue;
            values_[static_cast<std::size_t>(i)] += step(i);
            if (coordinate_[static_cast<std::size_t>(i)])
                largest = std::max(largest, std::fabs(step(i)));
        }
        // A non-finite or huge step stops the loop with converged still false, which ends in the
        // no-convergence warning below.
        if (!std::isfinite(largest) || largest > kRunawayStep)
            break;
        // Records only iterations whose step was applied without running away.
        result.iterations = iteration;
        converged = largest < kConvergedStep;
    }
    if (!converged) {
        warning(msgText(kMsgNoConvergence));
        return std::nullopt;
    }
    // The residuals at the solution. The cofactors come from the last iteration's factor: its
    // step moved no coordinate by more than the convergence limit, far below what changes them.
    lineariseAll(rows);
    // The inverse is built from the factor before minimumNorm, which solves with the same factor.
    const SparseInverse inverse(factor_);
    if (options_.freeNetwork)
        minimumNorm();
    fillResult(result, rows, inverse);
    return result;
}

} // namespace

// Merges control stations and benchmarks into one list of known points by point number, in
// ascending number order.
std::vector<KnownAdjustmentPoint> knownAdjustmentPoints(std::span<const CChp> controlStations,
                                                        std::span<const CChp> benchmarks)
{
    std::map<std::int32_t, KnownAdjustmentPoint> known;
    for (const CChp& station : controlStations) {
        KnownAdjustmentPoint& k = known[station.puntnr];
        k.number = station.puntnr;
        k.hasPlan = true;
        k.x = station.x;
        k.y = station.y;
        if (hasHeight(station.z))
            k.z = station.z;
    }
    // A benchmark is processed after the stations, so its height overrides a station height under
    // the same number; a benchmark without a height adds nothing.
    for (const CChp& benchmark : benchmarks) {
        if (!hasHeight(benchmark.z))
            continue;
        KnownAdjustmentPoint& k = known[benchmark.puntnr];
        k.number = benchmark.puntnr;
        k.z = benchmark.z;
    }
    std::vector<KnownAdjustmentPoint> list;
    for (const auto& [number, k] : known)
        list.push_back(k);
    return list;
}

// Builds a Network over the caller's input and options and runs it once; the Network lives only
// for this call.
std::optional<AdjustmentResult> adjustNetwork(const AdjustmentInput& input, const AdjustmentOptions& options)
{
    return Network(input, options).run();
}

} // namespace meridan
