/*
 * Tests the network adjustment against simulated surveys. A jittered grid of set-ups with
 * directions, distances and level runs is gathered into observations, combined with known corner
 * points and adjusted, and the adjusted points are compared with the simulation's true positions.
 * Helpers build the grid, pick the known corners, run gathering and adjustment in one call, and
 * measure the largest distance from the truth, after a similarity fit when the network was free.
 * The tests cover noise-free results, held known points, detection of a bad known point and of a
 * distance blunder, sigma0 under modelled noise, a hand-computed intersection, refused networks,
 * heights from benchmarks, and the quantiles behind the statistical tests.
 */
#include "reduction/adjustment.h"
#include "reduction/adjustmentstatistics.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tests/support/cataloguetexts.h"
#include "core/levelsim.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace meridan {
namespace {

using testing::ScriptedHostScope;

// Gon per radian, 200 / π; multiplying an angle in radians by it gives gon.
constexpr double kRho = 63.661977236758;

// A network of columns × rows points about 100 m apart (jittered), a set-up on every point
// sighting every point within `reach` with direction and distance, face I. At every
// second set-up a level run from the point before it to the point after it in number.
struct SimulatedNetwork {
    LevelSim sim;
    std::vector<int> numbers;
    std::vector<CCal> records; // numbered from 1 as the grid numbers them
};

SimulatedNetwork simulatedNetwork(int columns = 6, int rows = 5, double reach = 160)
{
    SimulatedNetwork net;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Numbering is row-major from 1: with 6 columns, row 1 column 2 is point 9.
            const int number = 1 + r * columns + c;
            // The jitter depends only on the point number, so every run builds the same network;
            // heights stay within 3 m of 20 m.
            net.sim.place(number, 1000 + 100 * c + 13 * std::sin(number * 1.7), 5000 + 100 * r + 11 * std::cos(number * 2.3),
                          20 + 3 * std::sin(number * 0.9));
            net.numbers.push_back(number);
        }
    for (const int station : net.numbers) {
        // Every set-up uses instrument height 1.55, and every sighting target height 1.30.
        net.sim.setUp(station, 1.55);
        for (const int target : net.numbers) {
            const auto& a = net.sim.at(station);
            const auto& b = net.sim.at(target);
            // A reach of 160 takes the neighbours at about 100 m and, depending on the jitter,
            // most diagonals at about 141 m, but no point two steps away at about 200 m.
            if (target != station && std::hypot(a.x - b.x, a.y - b.y) < reach)
                net.sim.direction(target, 1.30);
        }
        // The last point, 30, has no successor and so gets no level run. Staff readings get their
        // own numbers, 900 and 950 above the station's.
        if (station % 2 == 0 && station + 1 <= static_cast<int>(net.numbers.size())) {
            net.sim.staff(900 + station, station - 1, 81, 1.40);
            net.sim.staff(950 + station, station + 1, 84, 1.40);
        }
    }
    net.records = net.sim.records();
    for (std::size_t i = 0; i < net.records.size(); ++i)
        net.records[i].linenr = static_cast<std::int32_t>(i + 1);
    return net;
}

// The corners held in plan, two of them in height.
struct KnownCorners {
    std::vector<CChp> stations, benchmarks;
};
KnownCorners knownCorners(const SimulatedNetwork& net, int columns = 6, int rows = 5)
{
    // For 6 × 5 the plan corners are 1, 6, 25 and 30; points 1 and 30 also give heights.
    const int last = columns * rows;
    return {net.sim.controlStations({1, columns, last - columns + 1, last}),
            net.sim.controlStations({1, last}, true)};
}

std::optional<AdjustmentResult> adjust(const std::vector<CCal>& records, const KnownCorners& known,
                                       AdjustmentOptions options)
{
    const auto gathered = gatherAdjustmentObservations(records, options.dimension, options.sigmas, options.lineScale);
    // Gathering may refuse the records, and the caller then gets no result.
    if (!gathered)
        return std::nullopt;
    AdjustmentInput input;
    input.observations = gathered->observations;
    input.setUpStations = gathered->setUpStations;
    input.known = knownAdjustmentPoints(known.stations, known.benchmarks);
    return adjustNetwork(input, options);
}

const AdjustedPoint& pointOf(const AdjustmentResult& result, int number)
{
    for (const AdjustedPoint& p : result.points)
        if (p.number == number)
            return p;
    // An absent point fails the test with an exception instead of reading past the results.
    throw std::logic_error("no point " + std::to_string(number));
}

// The largest plan and height distance from the truth, after a similarity fit in plan and
// a shift in height when the network was free.
struct Deviation {
    double plan = 0, height = 0;
};
Deviation deviationFromTruth(const AdjustmentResult& result, const LevelSim& sim, bool fit)
{
    std::vector<const AdjustedPoint*> plan, height;
    for (const AdjustedPoint& p : result.points) {
        if (p.inPlan)
            plan.push_back(&p);
        if (p.inHeight)
            height.push_back(&p);
    }
    // x' = a x - b y + tx, y' = b x + a y + ty from the centroids (least squares).
    double a = 1, b = 0, tx = 0, ty = 0;
    // a and b are the scaled cosine and sine of the rotation. Because sxx sums both axes, a = 1
    // and b = 0 when the adjusted points already lie on the truth.
    if (fit && !plan.empty()) {
        double mx = 0, my = 0, tx0 = 0, ty0 = 0;
        for (const AdjustedPoint* p : plan) {
            mx += p->x, my += p->y, tx0 += sim.at(p->number).x, ty0 += sim.at(p->number).y;
        }
        const double n = static_cast<double>(plan.size());
        mx /= n, my /= n, tx0 /= n, ty0 /= n;
        double sxx = 0, sab = 0, sba = 0;
        for (const AdjustedPoint* p : plan) {
            const double x = p->x - mx, y = p->y - my;
            const double X = sim.at(p->number).x - tx0, Y = sim.at(p->number).y - ty0;
            sxx += x * x + y * y;
            sab += x * X + y * Y;
            sba += x * Y - y * X;
        }
        a = sab / sxx;
        b = sba / sxx;
        // The translation maps the adjusted centroid onto the true centroid.
        tx = tx0 - (a * mx - b * my);
        ty = ty0 - (b * mx + a * my);
    }
    double shift = 0;
    if (fit && !height.empty()) {
        for (const AdjustedPoint* p : height)
            shift += sim.at(p->number).z - p->z;
        // The height shift is the mean of true minus adjusted height.
        shift /= static_cast<double>(height.size());
    }
    // Without the fit, a, b, tx, ty and the shift keep their identity values, so the plain
    // distance to the truth is measured.
    Deviation d;
    for (const AdjustedPoint* p : plan)
        d.plan = std::max(d.plan, std::hypot(a * p->x - b * p->y + tx - sim.at(p->number).x,
                                             b * p->x + a * p->y + ty - sim.at(p->number).y));
    for (const AdjustedPoint* p : height)
        d.height = std::max(d.height, std::fabs(p->z + shift - sim.at(p->number).z));
    return d;
}

TEST(Adjustment, NoiseFreeNetworkLandsOnTheTruthInEveryDimensionFixedAndFree)
{
    const SimulatedNetwork net = simulatedNetwork();
    const KnownCorners known = knownCorners(net);
    // Each of the three dimension settings runs once with the corners held and once as a free
    // network.
    for (const int dimension : {1, 2, 3})
        for (const bool free : {false, true}) {
            SCOPED_TRACE(std::to_string(dimension) + (free ? "D free" : "D fixed"));
            ScriptedHostScope scope;
            AdjustmentOptions options;
            options.dimension = dimension;
            options.freeNetwork = free;
            const auto result = adjust(net.records, known, options);
            ASSERT_TRUE(result.has_value()) << ::testing::PrintToString(scope.host.texts());
            EXPECT_TRUE(scope.host.messages.empty());
            // At most four iterations are allowed for a network without noise.
            EXPECT_LE(result->iterations, 4);
            // The readings are rounded to 0.1 mgon and 1 mm: a millimetre or two at most.
            const Deviation d = deviationFromTruth(*result, net.sim, free);
            EXPECT_LT(d.plan, 0.002);
            EXPECT_LT(d.height, 0.002);
            // Every grid point is in the result, known ones included.
            EXPECT_EQ(result->points.size(), net.numbers.size());
            EXPECT_TRUE(result->globalTestAccepted) << result->sigma0;
            // No observation stands out, so no largest w-test value is reported.
            EXPECT_FALSE(result->largestW.has_value());
            for (const AdjustedPoint& p : result->points) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.sx) && std::isfinite(p.ellipse.a));
                EXPECT_GE(p.ellipse.a, p.ellipse.b);
            }
        }
}

TEST(Adjustment, FixedPointsStayAndAPlanRunKeepsHeightsOut)
{
    ScriptedHostScope scope;
    const SimulatedNetwork net = simulatedNetwork();
    const KnownCorners known = knownCorners(net);
    // Default options hold the four corners in plan and compute no heights.
    const auto result = adjust(net.records, known, AdjustmentOptions{});
    ASSERT_TRUE(result.has_value());
    for (const CChp& station : known.stations) {
        const AdjustedPoint& p = pointOf(*result, station.puntnr);
        EXPECT_TRUE(p.fixedPlan);
        // Held points keep their given coordinates exactly and get a zero standard deviation.
        EXPECT_EQ(p.x, station.x);
        EXPECT_EQ(p.y, station.y);
        EXPECT_EQ(p.sx, 0);
    }
    for (const AdjustedPoint& p : result->points) {
        EXPECT_FALSE(p.inHeight);
        EXPECT_EQ(p.z, kUnknownHeight);
    }
}

TEST(Adjustment, AKnownPointOffByFiveCentimetresIsNamed)
{
    ScriptedHostScope scope;
    const SimulatedNetwork net = simulatedNetwork();
    KnownCorners known = knownCorners(net);
    // 5 cm is far more than the readings allow, so the global test fails and the known point
    // itself is named.
    known.stations[0].x += 0.05; // point 1
    const auto result = adjust(net.records, known, AdjustmentOptions{});
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->globalTestAccepted);
    EXPECT_EQ(result->suspectKnownPoints, std::vector<std::int32_t>{1});
    EXPECT_EQ(pointOf(*result, 1).x, known.stations[0].x); // held all the same
}

// Every direction and distance of the records given the noise of its a-priori standard
// deviation, then rounded again as the file holds it.
std::vector<CCal> withNoise(std::vector<CCal> records, const AdjustmentSigmas& sigmas, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> normal;
    for (CCal& record : records) {
        // Only records with code 45 and a distance get noise.
        if (record.rc != 45 || record.sd == 0)
            continue;
        const double d = record.sd;
        // Two centrings, instrument and target, are expressed as an angle at distance d: 1 mm at
        // 100 m gives √2 × 0.001 / 100 × 63.66 ≈ 0.0009 gon.
        const double centring = std::sqrt(2.0) * sigmas.centringMm / 1000 / d * kRho;
        // directionMgon / 1000 turns mgon into gon before the two parts are combined in
        // quadrature.
        const double direction = std::hypot(sigmas.directionMgon / 1000, centring);
        const double distance = std::sqrt(std::pow(sigmas.distanceMm / 1000, 2) +
                                          std::pow(sigmas.distancePpm * 1e-6 * d, 2) +
                                          2 * std::pow(sigmas.centringMm / 1000, 2));
        // Adding 400 before fmod keeps a direction near 0 inside 0 to 400 after the noise is
        // added.
        record.hz = std::fmod(roundedAsWritten(record.hz + direction * normal(random), 4) + 400, 400);
        // Distances are rounded to the millimetre, as the file holds them.
        record.sd = roundedAsWritten(record.sd + distance * normal(random), 3);
    }
    return records;
}

TEST(Adjustment, SigmaZeroNearOneUnderNoiseOfTheAprioriDeviations)
{
    ScriptedHostScope scope;
    const SimulatedNetwork net = simulatedNetwork();
    const KnownCorners known = knownCorners(net);
    double sum = 0;
    // Twelve seeds average out the spread of a single sigma0.
    constexpr int kSeeds = 12;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        AdjustmentOptions options;
        const auto result = adjust(withNoise(net.records, options.sigmas, seed), known, options);
        ASSERT_TRUE(result.has_value());
        sum += result->sigma0;
    }
    // A mean near 1 shows that the a-priori model matches the noise that was added.
    EXPECT_NEAR(sum / kSeeds, 1.0, 0.05);
}

TEST(Adjustment, AFiveCentimetreBlunderInADistanceIsFoundAndSized)
{
    ScriptedHostScope scope;
    const SimulatedNetwork net = simulatedNetwork();
    AdjustmentOptions options;
    std::vector<CCal> records = withNoise(net.records, options.sigmas, 7);
    CCal& blundered = records[40];
    // Record 40 must be a direction-and-distance record, so the blunder lands on a distance.
    ASSERT_EQ(blundered.rc, 45);
    blundered.sd += 0.05;
    const auto result = adjust(records, knownCorners(net), options);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->globalTestAccepted);
    ASSERT_TRUE(result->largestW.has_value());
    // The records are gathered again as a plan network at line scale 1.0, so the flagged index can
    // be looked up in an observation list.
    const auto gathered = gatherAdjustmentObservations(records, 2, options.sigmas, 1.0);
    const AdjustmentObservation& flagged = gathered->observations[*result->largestW];
    EXPECT_EQ(flagged.kind, ObservationKind::Distance);
    EXPECT_EQ(flagged.linenr, blundered.linenr);
    const AdjustedObservation& test = result->observations[*result->largestW];
    EXPECT_GT(*test.w, kWTestCritical);
    // The estimated error recovers the 5 cm that was added, to within 1 cm.
    EXPECT_NEAR(*test.estimatedError, 0.05, 0.01);
}

// Known A (0, 100), B (100, 0), C (-100, 0); point 10 near (0, 0) from three distances of
// equal weight: 100.012 from A, 100.006 from B, 99.996 from C. About (0, 0) the rows are
// the negated unit vectors towards the known points: A (0, -1), B (-1, 0), C (1, 0); the
// misclosures l = (0.012, 0.006, -0.004). N = AᵀA = diag(2, 1), Aᵀl = (-0.006 - 0.004,
// -0.012) = (-0.010, -0.012), so the point moves by (-0.005, -0.012). Residuals A dx - l:
// A 0.012 - 0.012 = 0, B 0.005 - 0.006 = -0.001, C -0.005 + 0.004 = -0.001. Redundancy
// numbers 1 - aᵢ N⁻¹ aᵢᵀ: A 1 - 1 = 0, B and C 1 - 1/2 = 0.5. With σ = 2 mm:
// σ0² = (0.001² + 0.001²) / 0.002² / 1 = 0.5.
TEST(Adjustment, ThreeDistanceIntersectionByHand)
{
    ScriptedHostScope scope;
    AdjustmentInput input;
    // Each observation's setUp is an index into this list, so here index i is station i + 1.
    input.setUpStations = {1, 2, 3};
    const auto distance = [](int from, double value, int setUp) {
        AdjustmentObservation o;
        o.kind = ObservationKind::Distance;
        o.from = from;
        o.to = 10;
        o.value = value;
        o.sigma = 0.002;
        o.setUp = setUp;
        return o;
    };
    input.observations = {distance(1, 100.012, 0), distance(2, 100.006, 1), distance(3, 99.996, 2)};
    for (const auto& [number, x, y] : {std::tuple{1, 0.0, 100.0}, {2, 100.0, 0.0}, {3, -100.0, 0.0}})
        input.known.push_back({number, true, x, y, kUnknownHeight});
    const auto result = adjustNetwork(input, AdjustmentOptions{});
    ASSERT_TRUE(result.has_value());
    const AdjustedPoint& p = pointOf(*result, 10);
    EXPECT_EQ(trimText(formatField(p.x, 10, 4)), "-0.0050");
    EXPECT_EQ(trimText(formatField(p.y, 10, 4)), "-0.0120");
    const double residuals[] = {0, -0.001, -0.001}, redundancies[] = {0, 0.5, 0.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(result->observations[i].residual, residuals[i], 1e-6);
        EXPECT_NEAR(result->observations[i].redundancy, redundancies[i], 1e-6);
    }
    // Distance A has redundancy 0, so it gets no w-test.
    EXPECT_FALSE(result->observations[0].w.has_value());
    // Three distances for two unknowns leave one redundant observation.
    EXPECT_EQ(result->redundancy, 1);
    // The hand solution is linear; the distances' curvature moves sigma0 by 0.07 %.
    EXPECT_NEAR(result->sigma0, std::sqrt(0.5), 1e-3);
    // Cofactors N⁻¹ = diag(σ²/2, σ²): sx = 2 mm / √2, sy = 2 mm, the ellipse along north.
    EXPECT_NEAR(p.sx, 0.002 / std::sqrt(2.0), 1e-7);
    EXPECT_NEAR(p.sy, 0.002, 1e-7);
    // The semi-axis is sy times √(−2 ln 0.05) ≈ 2.448, the square root of the 95 % chi-square
    // quantile for 2 degrees of freedom.
    EXPECT_NEAR(p.ellipse.a, 0.002 * std::sqrt(-2 * std::log(0.05)), 1e-7);
    // A bearing near 0 and one near 200 gon both lie on the north–south axis.
    EXPECT_NEAR(std::min(p.ellipse.bearing, 200 - p.ellipse.bearing), 0, 0.01);
}

TEST(Adjustment, UnsolvableNetworksAreRefusedNamingThePoint)
{
    ASSERT_CATALOGUE_TEXTS(6701, 6702, 6706, 6707, 6709, 6710);
    LevelSim sim;
    sim.place(1, 0, 0, 10);
    sim.place(2, 100, 0, 11);
    sim.place(3, 50, 80, 12);
    sim.place(4, 60, -70, 13);
    sim.setUp(1, 1.5);
    sim.direction(2, 1.3);
    sim.direction(3, 1.3);
    sim.setUp(2, 1.5);
    sim.direction(1, 1.3);
    sim.direction(3, 1.3);
    // Set-up 2's direction to point 4 loses its distance, leaving point 4 with a single direction.
    sim.direction(4, 1.3).sd = 0; // a direction alone cannot place point 4
    // placed drops that last record, so point 4 no longer appears.
    const std::vector<CCal> placed(sim.records().begin(), sim.records().end() - 1);

    struct Case {
        const char* name;
        std::vector<CCal> records;
        KnownCorners known;
        int dimension;
        bool free;
        std::string message;
    };
    // Each case expects no result and exactly one host message.
    const std::vector<Case> cases = {
        {"direction only", sim.records(), {sim.controlStations({1, 2}), {}}, 2, false, msgText(6701) + " 4."},
        {"one known point", placed, {sim.controlStations({1}), {}}, 2, false, msgText(6706)},
        {"no known height", placed, {sim.controlStations({1, 2}), {}}, 1, false, msgText(6707)},
        {"no observations", {}, {}, 2, false, msgText(6709)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHostScope scope;
        AdjustmentOptions options;
        options.dimension = c.dimension;
        options.freeNetwork = c.free;
        EXPECT_FALSE(adjust(c.records, c.known, options).has_value());
        ASSERT_EQ(scope.host.messages.size(), 1u);
        EXPECT_EQ(scope.host.messages[0].text, c.message);
    }

    // A free network without any distance has no scale.
    std::vector<CCal> directionsOnly = placed;
    // Clearing every distance removes the scale a free network needs.
    for (CCal& record : directionsOnly)
        record.sd = 0;
    ScriptedHostScope scope;
    AdjustmentOptions options;
    options.freeNetwork = true;
    EXPECT_FALSE(adjust(directionsOnly, {}, options).has_value());
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_EQ(scope.host.messages[0].text, msgText(6710));
}

TEST(Adjustment, HeightsComeFromBenchmarksNeverFromAnUnknownHeight)
{
    const SimulatedNetwork net = simulatedNetwork();
    KnownCorners known = knownCorners(net);
    // The stations carry the no-height mark; a benchmark holds point 1 only.
    known.benchmarks = net.sim.controlStations({1}, true);
    ScriptedHostScope scope;
    AdjustmentOptions options;
    options.dimension = 3;
    const auto result = adjust(net.records, known, options);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(pointOf(*result, 1).fixedHeight);
    EXPECT_FALSE(pointOf(*result, 6).fixedHeight);
    // Point 6's height is carried through the observations, landing within 2 mm of the truth with
    // a non-zero standard deviation.
    EXPECT_NEAR(pointOf(*result, 6).z, net.sim.at(6).z, 0.002);
    EXPECT_GT(pointOf(*result, 6).sz, 0);
}

} // namespace
} // namespace meridan

namespace meridan::testing {
namespace {

// The quantiles behind the global test, the w-test and the ellipses, against the tables.
TEST(AdjustmentStatistics, QuantilesMatchTheTables)
{
    struct Case {
        double p;
        int dof;
        double quantile;
    };
    // For 2 degrees of freedom the quantile is −2 ln(1 − p): 0.95 gives 5.991465, and 0.3935 gives
    // about 1.0001.
    for (const Case& c : {Case{0.95, 1, 3.841459}, Case{0.95, 2, 5.991465}, Case{0.99, 2, 9.210340},
                          Case{0.3935, 2, 1.000101}, Case{0.95, 3, 7.814728}, Case{0.95, 30, 43.772972}})
        EXPECT_NEAR(chiSquareQuantile(c.p, c.dof), c.quantile, 2e-6) << c.p << " " << c.dof;
    // 0.975 gives the two-sided 95 % point of the normal distribution.
    EXPECT_NEAR(normalQuantile(0.975), 1.959964, 1e-6);
}

} // namespace
} // namespace meridan::testing
