/*
 * Derives approximate plan positions, set-up orientations and heights for the adjustment from the
 * observations alone. approximateNetwork seeds the maps with the known points the network uses. A
 * PlanPlacer then fills the plan map by repeated polar, free-station and distance-intersection
 * passes, and placeInLocalFrame handles whatever stays unreached. Heights are carried along the
 * height differences by carryHeights. PlanPlacer writes straight into the NetworkApproximation it
 * is given by reference, so placer and caller share that state, and refuseMissing ends the run at
 * the first point left without a value.
 */
#include "reduction/adjustmentapproximations.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

namespace meridan {
namespace {

constexpr int kMsgNoPosition = 6701;
constexpr int kMsgNoHeight = 6702;

// Wraps any angle into 0 <= a < 400; fmod keeps the sign of its argument, so -10 becomes 390.
double normalGon(double angle)
{
    angle = std::fmod(angle, 400.0);
    return angle < 0 ? angle + 400.0 : angle;
}

// Clockwise from north: atan2 takes the east difference first, so a target due east of the station
// gives 100 gon.
double bearingGon(const PlanPosition& from, const PlanPosition& to)
{
    return normalGon(std::atan2(to.x - from.x, to.y - from.y) * kRho);
}

// The inverse of bearingGon: 100 gon and 5 m from (1, 2) give (6, 2).
PlanPosition polar(const PlanPosition& from, double bearing, double distance)
{
    return {from.x + distance * std::sin(bearing / kRho), from.y + distance * std::cos(bearing / kRho)};
}

// The mean of angles near one another (gon), taken across the 0/400 seam.
class AngleMean {
public:
    // Each angle is kept as its offset from the first, folded into -200 ... 200. Adding 399 and
    // then 1 gives offsets 0 and 2 and a mean of 400, which wraps to 0 rather than the 200 a plain
    // average would give.
    void add(double angle)
    {
        if (count_ == 0)
            first_ = angle;
        double difference = normalGon(angle - first_);
        if (difference > 200)
            difference -= 400;
        sum_ += difference;
        ++count_;
    }
    bool empty() const { return count_ == 0; }
    double mean() const { return normalGon(first_ + sum_ / count_); }

private:
    double first_ = 0, sum_ = 0;
    int count_ = 0;
};

struct Sight {
    std::int32_t target = 0;
    std::optional<double> hz;       // gon
    std::optional<double> distance; // m
};

// Groups the direction and distance observations by set-up, one Sight per target in order of first
// appearance. A repeated direction or distance to the same target keeps the first value. Each
// observation's setUp must index into setUpStations.
std::vector<std::vector<Sight>> sightsPerSetUp(const AdjustmentInput& input)
{
    std::vector<std::vector<Sight>> setUps(input.setUpStations.size());
    for (const AdjustmentObservation& o : input.observations) {
        if (o.kind != ObservationKind::Direction && o.kind != ObservationKind::Distance)
            continue;
        std::vector<Sight>& sights = setUps[static_cast<std::size_t>(o.setUp)];
        auto it = std::find_if(sights.begin(), sights.end(), [&](const Sight& s) { return s.target == o.to; });
        if (it == sights.end())
            it = sights.insert(sights.end(), Sight{o.to, {}, {}});
        if (o.kind == ObservationKind::Direction && !it->hz)
            it->hz = o.value;
        if (o.kind == ObservationKind::Distance && !it->distance)
            it->distance = o.value;
    }
    return setUps;
}

class PlanPlacer {
public:
    // Shares the caller's plan and orientation maps by reference and resets the orientations to
    // one empty slot per set-up. Each distance is indexed under both of its ends, so trilateration
    // can use it whichever end it was measured from.
    PlanPlacer(const AdjustmentInput& input, NetworkApproximation& approximation)
        : input_(input), sights_(sightsPerSetUp(input)), plan_(approximation.plan),
          orientations_(approximation.orientations)
    {
        orientations_.assign(input.setUpStations.size(), std::nullopt);
        for (const AdjustmentObservation& o : input.observations)
            if (o.kind == ObservationKind::Distance) {
                distancesTo_[o.to].emplace_back(o.from, o.value);
                distancesTo_[o.from].emplace_back(o.to, o.value);
            }
    }

    // A frame of its own starts from the first set-up with a distance.
    void seed()
    {
        for (std::size_t s = 0; s < sights_.size(); ++s)
            for (const Sight& sight : sights_[s])
                if (sight.hz && sight.distance) {
                    // Only the station is placed, with orientation 0; its targets follow in
                    // placeAll. Without such a sight nothing is seeded, and the local frame stays
                    // empty.
                    plan_[input_.setUpStations[s]] = {0, 0};
                    orientations_[s] = 0.0;
                    return;
                }
    }

    void placeAll()
    {
        // Runs full passes until one adds nothing. A point placed late in a pass can enable a
        // set-up that was checked earlier, hence the rerun. Each success adds a point or an
        // orientation, and neither is ever removed, so the loop ends.
        for (bool placed = true; placed;) {
            placed = false;
            for (std::size_t s = 0; s < sights_.size(); ++s)
                placed = placeFrom(s) || placed;
            for (const auto& [point, distances] : distancesTo_)
                placed = trilaterate(point, distances) || placed;
        }
    }

    // Every set-up oriented anew on the placed points (after points were added from outside).
    void reorient()
    {
        // With every orientation cleared, placeFrom recomputes each set-up's orientation as the
        // mean over all of its targets placed by now, then places any target still missing.
        orientations_.assign(orientations_.size(), std::nullopt);
        placeAll();
    }

private:
    // A placed station without an orientation first gets one: the mean of bearing minus direction
    // over its placed targets. Each unplaced target is then placed polar from the station. Returns
    // true when anything was added, so placeAll goes round again; an unplaced station goes to
    // freeStation.
    bool placeFrom(std::size_t s)
    {
        const std::int32_t station = input_.setUpStations[s];
        const auto at = plan_.find(station);
        if (at == plan_.end())
            return freeStation(s);
        bool placed = false;
        if (!orientations_[s]) {
            AngleMean orientation;
            for (const Sight& sight : sights_[s])
                if (const auto target = plan_.find(sight.target); sight.hz && target != plan_.end())
                    orientation.add(bearingGon(at->second, target->second) - *sight.hz);
            if (orientation.empty())
                return false;
            orientations_[s] = orientation.mean();
            placed = true;
        }
        const PlanPosition origin = at->second;
        for (const Sight& sight : sights_[s])
            if (sight.hz && sight.distance && !plan_.contains(sight.target)) {
                plan_[sight.target] = polar(origin, *sight.hz + *orientations_[s], *sight.distance);
                placed = true;
            }
        return placed;
    }

    // A station not yet placed, on two placed targets it measured direction and distance to.
    bool freeStation(std::size_t s)
    {
        // Local positions are computed as if the station stood at the origin with orientation 0.
        std::vector<std::pair<PlanPosition, PlanPosition>> pairs; // (placed, local from the station)
        for (const Sight& sight : sights_[s])
            if (const auto target = plan_.find(sight.target); sight.hz && sight.distance && target != plan_.end())
                pairs.emplace_back(target->second, polar({0, 0}, *sight.hz, *sight.distance));
        if (pairs.size() < 2)
            return false;
        // The orientation comes from the first two pairs only: the bearing between the placed
        // points minus the bearing between the same points in the local frame.
        const double orientation =
            bearingGon(pairs[0].first, pairs[1].first) - bearingGon(pairs[0].second, pairs[1].second);
        PlanPosition sum;
        // Each local vector, turned by that orientation, gives a station estimate placed - turned;
        // the estimates are averaged.
        for (const auto& [placed, local] : pairs) {
            const PlanPosition turned = polar({0, 0}, bearingGon({0, 0}, local) + orientation, std::hypot(local.x, local.y));
            sum.x += placed.x - turned.x;
            sum.y += placed.y - turned.y;
        }
        plan_[input_.setUpStations[s]] = {sum.x / pairs.size(), sum.y / pairs.size()};
        orientations_[s] = normalGon(orientation);
        return true;
    }

    // A point not yet placed, from its distances to three or more placed points: the circles
    // taken two by two give straight lines, solved together by least squares.
    bool trilaterate(std::int32_t point, const std::vector<std::pair<std::int32_t, double>>& distances)
    {
        if (plan_.contains(point))
            return false;
        std::vector<std::pair<PlanPosition, double>> placed;
        for (const auto& [other, distance] : distances)
            if (const auto at = plan_.find(other); at != plan_.end())
                placed.emplace_back(at->second, distance);
        if (placed.size() < 3)
            return false;
        // Subtracting the circle about p0 from each other circle removes the squared unknowns,
        // leaving one linear equation per further point, whose normal equations are summed below.
        // Example: p0 (0, 0) at 5 m, (10, 0) at √65 m and (0, 10) at √45 m give a11 = a22 = 400,
        // a12 = 0, b1 = 1200 and b2 = 1600. These yield the point (3, 4).
        const auto& [p0, d0] = placed.front();
        double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
        for (std::size_t k = 1; k < placed.size(); ++k) {
            const auto& [pk, dk] = placed[k];
            // Relative to p0: 2 (pk - p0) · (x - p0) = d0² - dk² + |pk - p0|².
            const double ax = 2 * (pk.x - p0.x), ay = 2 * (pk.y - p0.y);
            const double b = d0 * d0 - dk * dk + (pk.x - p0.x) * (pk.x - p0.x) + (pk.y - p0.y) * (pk.y - p0.y);
            a11 += ax * ax;
            a12 += ax * ay;
            a22 += ay * ay;
            b1 += ax * b;
            b2 += ay * b;
        }
        const double determinant = a11 * a22 - a12 * a12;
        // Placed points on one line leave the side of the line open.
        if (std::fabs(determinant) <= 1e-9 * (a11 * a22 + 1e-300))
            return false;
        // Cramer's rule on the 2x2 normal equations gives the offset from p0.
        plan_[point] = {p0.x + (a22 * b1 - a12 * b2) / determinant, p0.y + (a11 * b2 - a12 * b1) / determinant};
        return true;
    }

    const AdjustmentInput& input_;
    // Per point, the other end and the length of every distance observation touching it.
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, double>>> distancesTo_;
    std::vector<std::vector<Sight>> sights_;
    // The caller's approximation maps, not copies; the placer must not outlive them.
    std::unordered_map<std::int32_t, PlanPosition>& plan_;
    std::vector<std::optional<double>>& orientations_;
};

// The points that the known points alone cannot reach (their set-ups see no known target):
// the network placed afresh in a frame of its own from its first set-up, then carried onto
// the known points by the similarity transformation of the points both frames hold (two at
// least); without any known point in plan the own frame stands. Every set-up is oriented
// again on the points so placed.
void placeInLocalFrame(const AdjustmentInput& input, NetworkApproximation& approximation, PlanPlacer& placer)
{
    // A separate placer on an empty approximation, so the local frame is built without the known
    // points.
    NetworkApproximation local;
    PlanPlacer localPlacer(input, local);
    localPlacer.seed();
    localPlacer.placeAll();
    std::vector<std::pair<PlanPosition, PlanPosition>> common; // (local, known)
    for (const auto& [number, at] : local.plan)
        if (const auto known = approximation.plan.find(number); known != approximation.plan.end())
            common.emplace_back(at, known->second);
    // When there are known plan points but fewer than two shared with the local frame, the
    // transformation is undetermined and nothing is added; refuseMissing then names the first
    // unplaced point. With no known plan point at all, the identity below keeps the local frame.
    if (!approximation.plan.empty() && common.size() < 2)
        return;
    // x' = a x - b y + tx, y' = b x + a y + ty about the centroids.
    double a = 1, b = 0, tx = 0, ty = 0;
    if (!common.empty()) {
        PlanPosition from, to;
        for (const auto& [l, k] : common) {
            from.x += l.x, from.y += l.y, to.x += k.x, to.y += k.y;
        }
        const double n = static_cast<double>(common.size());
        from = {from.x / n, from.y / n};
        to = {to.x / n, to.y / n};
        // These sums give the least-squares a and b, the scale times the cosine and the sine of
        // the rotation from local to known.
        double norm = 0, along = 0, across = 0;
        for (const auto& [l, k] : common) {
            const double x = l.x - from.x, y = l.y - from.y, X = k.x - to.x, Y = k.y - to.y;
            norm += x * x + y * y;
            along += x * X + y * Y;
            across += x * Y - y * X;
        }
        a = along / norm;
        b = across / norm;
        // The translation maps the local centroid onto the known centroid.
        tx = to.x - (a * from.x - b * from.y);
        ty = to.y - (b * from.x + a * from.y);
    }
    for (const auto& [number, at] : local.plan)
        approximation.plan.try_emplace(number, PlanPosition{a * at.x - b * at.y + tx, b * at.x + a * at.y + ty});
    // The set-ups are oriented again, now on the transformed positions.
    placer.reorient();
}

bool isHeightObservation(const AdjustmentObservation& o)
{
    return o.kind == ObservationKind::HeightDifference || o.kind == ObservationKind::LevelledHeightDifference;
}

void carryHeights(std::span<const AdjustmentObservation> observations, std::unordered_map<std::int32_t, double>& heights)
{
    // Passes repeat until none adds a height. Each observation runs from -> to, so the far end
    // gets near + value, or the near end gets far - value. The first observation to reach a point
    // sets its height, and later ones leave it unchanged.
    for (bool placed = true; placed;) {
        placed = false;
        for (const AdjustmentObservation& o : observations) {
            if (!isHeightObservation(o))
                continue;
            const auto from = heights.find(o.from);
            const auto to = heights.find(o.to);
            if (from != heights.end() && to == heights.end()) {
                heights[o.to] = from->second + o.value;
                placed = true;
            } else if (from == heights.end() && to != heights.end()) {
                heights[o.from] = to->second - o.value;
                placed = true;
            }
        }
    }
}

// Checks in list order, so the message names the first point, in order of first appearance, that
// has no value.
bool refuseMissing(const std::vector<std::int32_t>& points, const auto& placed, int message, const PointIds& ids)
{
    for (const std::int32_t number : points)
        if (!placed.contains(number)) {
            warning(msgText(message) + numberText(number) + ids.suffix(number) + ".");
            return true;
        }
    return false;
}

} // namespace

// Height differences feed the height list, and directions and distances the plan list. Each list
// holds a point once, with from listed before to within one observation.
NetworkPoints networkPoints(std::span<const AdjustmentObservation> observations)
{
    NetworkPoints points;
    std::unordered_set<std::int32_t> inPlan, inHeight;
    for (const AdjustmentObservation& o : observations) {
        auto& list = isHeightObservation(o) ? points.height : points.plan;
        auto& seen = isHeightObservation(o) ? inHeight : inPlan;
        for (const std::int32_t number : {o.from, o.to})
            if (seen.insert(number).second)
                list.push_back(number);
    }
    return points;
}

std::optional<NetworkApproximation> approximateNetwork(const AdjustmentInput& input, const NetworkPoints& points,
                                                       bool freeNetwork)
{
    NetworkApproximation approximation;
    const std::unordered_set<std::int32_t> inPlan(points.plan.begin(), points.plan.end());
    const std::unordered_set<std::int32_t> inHeight(points.height.begin(), points.height.end());
    // Known points that no observation uses stay out of the approximation.
    for (const KnownAdjustmentPoint& known : input.known) {
        if (known.hasPlan && inPlan.contains(known.number))
            approximation.plan[known.number] = {known.x, known.y};
        if (hasHeight(known.z) && inHeight.contains(known.number))
            approximation.heights[known.number] = known.z;
    }

    PlanPlacer placer(input, approximation);
    placer.placeAll();
    // The local frame is built only when some plan point is still unplaced.
    if (std::any_of(points.plan.begin(), points.plan.end(),
                    [&](std::int32_t number) { return !approximation.plan.contains(number); }))
        placeInLocalFrame(input, approximation, placer);
    if (refuseMissing(points.plan, approximation.plan, kMsgNoPosition, input.ids))
        return std::nullopt;

    // A free network without any known height gets its first height point at 0, as the start for
    // carrying heights.
    if (freeNetwork && approximation.heights.empty() && !points.height.empty())
        approximation.heights[points.height.front()] = 0.0;
    carryHeights(input.observations, approximation.heights);
    if (refuseMissing(points.height, approximation.heights, kMsgNoHeight, input.ids))
        return std::nullopt;
    return approximation;
}

} // namespace meridan
