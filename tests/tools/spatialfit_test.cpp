// The spatial fit against motions whose truth is known: the EPSG 7-2 example without its
// scale, generated rigid motions with and without noise, and the pairing rows that decide
// which pairs take part and how much each counts.

#include "tools/spatialfit.h"

#include "core/catalogue.h"
#include "core/records.h"
#include "drawing/constants.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace meridan::tools {
namespace {

using testing::ScriptedHostScope;

// Keeps the point's number with the moved coordinates, so pairingByEqualNumbers still pairs each
// moved point with the one it came from.
SpacePoint moved(const RigidMotion& motion, const SpacePoint& p)
{
    const Point3D q = motion.apply({p.x, p.y, p.z});
    return {p.number, q.x, q.y, q.z};
}

// Keeps the input order, so result[i] is the image of points[i]; sumOfSquares relies on that index
// match.
std::vector<SpacePoint> movedAll(const RigidMotion& motion, const std::vector<SpacePoint>& points)
{
    std::vector<SpacePoint> result;
    for (const SpacePoint& p : points)
        result.push_back(moved(motion, p));
    return result;
}

// Points scattered within `radius` metres of a centre, numbered from 1.
std::vector<SpacePoint> cloud(Point3D centre, double radius, int count, unsigned seed)
{
    // A fixed seed gives the same cloud on every run, so calls with equal arguments build
    // identical points, as in both EPSG tests with seed 72. Each axis draws from ±radius/√3, which
    // keeps even a corner within radius of the centre: for radius 100 each offset is at most
    // 57.735, and √(3·57.735²) = 100.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> offset(-radius / std::sqrt(3.0), radius / std::sqrt(3.0));
    std::vector<SpacePoint> points;
    for (int i = 1; i <= count; ++i)
        points.push_back({i, centre.x + offset(random), centre.y + offset(random), centre.z + offset(random)});
    return points;
}

// Sums the squared 3D distances between each moved document point and the reference point at the
// same index. The fit's shift and scale are kept and only its rotation is swapped. Every pair
// counts once whatever its weight, so both vectors must be in matching order and the reference
// must be at least as long as the document.
double sumOfSquares(const SpatialFit& fit, const Matrix3& rotation, const std::vector<SpacePoint>& document,
                    const std::vector<SpacePoint>& reference)
{
    RigidMotion motion = fit.motion;
    motion.rotation = rotation;
    double sum = 0;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const SpacePoint q = moved(motion, document[i]);
        sum += (q.x - reference[i].x) * (q.x - reference[i].x) + (q.y - reference[i].y) * (q.y - reference[i].y) +
               (q.z - reference[i].z) * (q.z - reference[i].z);
    }
    return sum;
}

// EPSG Guidance Note 7-2, WGS 72 to WGS 84 as a Position Vector transformation: tZ = +4.5 m,
// rZ = +0.554", dS = +0.219 ppm (scale 1 + dS), about the geocentre.
const Point3D kExample{3657660.66, 255768.55, 5201382.11};

RigidMotion epsgExample(double scale)
{
    // Turns 0.554 arcseconds into radians: /3600 gives degrees and ·π/180 gives about 2.686e-6
    // rad.
    const double rz = 0.554 / 3600 * kPi / 180;
    RigidMotion motion;
    // A counter-clockwise turn about z by rz for a column vector.
    motion.rotation = Matrix3{{{std::cos(rz), -std::sin(rz), 0}, {std::sin(rz), std::cos(rz), 0}, {0, 0, 1}}};
    motion.to = {0, 0, 4.5};
    motion.scale = scale;
    return motion;
}

// English is set before each test so the expected message strings compare as written. scope
// collects what the code under test reports, and messages() returns just the texts in stored
// order.
class SpatialFitTest : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    ScriptedHostScope scope;
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& m : scope.host.messages)
            texts.push_back(m.text);
        return texts;
    }
};

TEST_F(SpatialFitTest, TheEpsgExampleWithoutItsScaleIsReturned)
{
    // The scale left out.
    const RigidMotion truth = epsgExample(1);

    // Eight points within 100 m of the example point. The fit never sees the example point itself,
    // so placing it checks the motion away from the fitted points.
    const std::vector<SpacePoint> document = cloud(kExample, 100, 8, 72);
    const std::vector<SpacePoint> reference = movedAll(truth, document);
    const auto fit = fitSpatial(document, reference, pairingByEqualNumbers(document, reference), {});
    ASSERT_TRUE(fit);
    EXPECT_TRUE(messages().empty());

    const Point3D placed = fit->motion.apply(kExample);
    // The expected values are the example point turned by rz and raised 4.5 m: x − rz·y =
    // 3657660.66 − 0.687 and y + rz·x = 255768.55 + 9.824.
    EXPECT_NEAR(placed.x, 3657659.973, 0.001);
    EXPECT_NEAR(placed.y, 255778.374, 0.001);
    EXPECT_NEAR(placed.z, 5201386.610, 0.001);
    ASSERT_EQ(fit->pairs.size(), 8u);
    for (const FittedPair& pair : fit->pairs) {
        // With noise-free data each residual must stay below 0.05 mm.
        EXPECT_LT(std::fabs(pair.dx), 0.00005);
        EXPECT_LT(std::fabs(pair.dy), 0.00005);
        EXPECT_LT(std::fabs(pair.dz), 0.00005);
    }
    // No residual is large enough to be marked.
    EXPECT_EQ(fit->markedCount, 0);
}

TEST_F(SpatialFitTest, TheFullEpsgExampleWithItsScaleIsReturnedWhenAskedFor)
{
    // The same example with its scale dS = +0.219 ppm: the example point lands on the
    // printed (3657660.78, 255778.43, 5201387.75) to its 0.01 m.
    const RigidMotion truth = epsgExample(1 + 0.219e-6);

    const std::vector<SpacePoint> document = cloud(kExample, 100, 8, 72);
    const std::vector<SpacePoint> reference = movedAll(truth, document);
    SpatialFitOptions options;
    options.withScale = true;
    const auto fit = fitSpatial(document, reference, pairingByEqualNumbers(document, reference), options);
    ASSERT_TRUE(fit);
    // The scale must come back within 1e-10, that is 0.0001 ppm of the 0.219 ppm.
    EXPECT_NEAR(fit->motion.scale, 1 + 0.219e-6, 1e-10);
    const Point3D placed = fit->motion.apply(kExample);
    // The scale adds about 0.219e-6 · 3657660 ≈ 0.80 m to the rigid x of 3657659.973, giving about
    // 3657660.774. z gains 1.139 m, giving 5201387.749.
    EXPECT_NEAR(placed.x, 3657660.78, 0.01);
    EXPECT_NEAR(placed.y, 255778.43, 0.01);
    EXPECT_NEAR(placed.z, 5201387.75, 0.01);

    // Without the option the fit stays rigid.
    EXPECT_EQ(fitSpatial(document, reference, pairingByEqualNumbers(document, reference), {})->motion.scale, 1);
}

// One generated motion. Its angles are in gon and are divided by kRho before rigidMotion passes
// them on.
struct Motion {
    double angleGon;
    Point3D axis; // tilted unless the case says otherwise
    double phiGon;
    Point3D target; // where the cloud's centre goes
};

// Builds the rotation as tilt × turn by an explicit 3×3 product, so a column vector is turned
// about the axis first and tilted second. Only the turn's rotation is used, and from and to make
// the cloud centre land on the target.
RigidMotion rigidMotion(const Motion& m, Point3D centre)
{
    // A turn about the tilted axis, then a turn that sets phi, then a shift to the target.
    const RigidMotion turn = rotationAboutLine({0, 0, 0}, m.axis, m.angleGon / kRho);
    const Matrix3 tilt = rotationFromAngles({0, m.phiGon / kRho, 0});
    RigidMotion motion;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Each entry starts at 0 because the sum over k accumulates into it; the default
            // rotation of RigidMotion is not relied on.
            motion.rotation[i][j] = 0;
            for (int k = 0; k < 3; ++k)
                motion.rotation[i][j] += tilt[i][k] * turn.rotation[k][j];
        }
    motion.from = centre;
    motion.to = m.target;
    return motion;
}

// The cases span no turn, a 0.001 gon turn, a quarter and a half turn, and phi just short of ±100
// gon. Targets have both national-grid-sized and geocentric-sized coordinates.
const Motion kMotions[] = {
    {0, {0.3, -0.2, 1}, 0, {155000, 463000, 12}},          {0.001, {1, 1, 1}, 0, {155000, 463000, 12}},
    {37, {0.5, 2, 1}, 10, {3657660, 255768, 5201382}},     {100, {-1, 0.4, 0.3}, 0, {80000, 420000, -3}},
    {200, {0.1, 0.2, -1}, 50, {5500000, 6100000, 300}},     {23, {0.2, 0.7, 1}, 99.99, {155000, 463000, 12}},
    {23, {0.2, 0.7, 1}, -99.99, {155000, 463000, 12}},
};

TEST_F(SpatialFitTest, RigidMotionsWithoutNoiseAreRecoveredToAMicrometre)
{
    const Point3D local{1000, 2000, 50};
    for (const Motion& m : kMotions) {
        SCOPED_TRACE(::testing::Message() << m.angleGon << " gon, phi " << m.phiGon);
        const RigidMotion truth = rigidMotion(m, local);
        // Twelve fitted points lie within 150 m. The twenty probes come from another seed and
        // reach 400 m, so an error in the rotation is checked beyond the fitted region, where it
        // grows with distance.
        const std::vector<SpacePoint> document = cloud(local, 150, 12, 7);
        const std::vector<SpacePoint> reference = movedAll(truth, document);
        const auto fit = fitSpatial(document, reference, pairingByEqualNumbers(document, reference), {});
        ASSERT_TRUE(fit);
        const std::vector<SpacePoint> probes = cloud(local, 400, 20, 11);
        for (const SpacePoint& p : probes) {
            const Point3D want = truth.apply({p.x, p.y, p.z});
            const Point3D got = fit->motion.apply({p.x, p.y, p.z});
            EXPECT_NEAR(got.x, want.x, 1e-6);
            EXPECT_NEAR(got.y, want.y, 1e-6);
            EXPECT_NEAR(got.z, want.z, 1e-6);
        }
        const Matrix3& r = fit->motion.rotation;
        // Cofactor expansion along the first row. A result of 1 rather than −1 shows a proper
        // rotation and not a reflection.
        const double determinant = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                                   r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                                   r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
        EXPECT_NEAR(determinant, 1, 1e-12);
    }
}

TEST_F(SpatialFitTest, WithNoiseNoTurnOfAnAngleLowersTheSum)
{
    const Point3D local{1000, 2000, 50};
    // One generator for all motions, seeded once, so each motion gets different noise of 3 mm
    // standard deviation while every run repeats it.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 0.003);
    for (const Motion& m : kMotions) {
        SCOPED_TRACE(::testing::Message() << m.angleGon << " gon, phi " << m.phiGon);
        const std::vector<SpacePoint> document = cloud(local, 150, 12, 5);
        std::vector<SpacePoint> reference = movedAll(rigidMotion(m, local), document);
        for (SpacePoint& p : reference) {
            p.x += noise(random);
            p.y += noise(random);
            p.z += noise(random);
        }
        const auto fit = fitSpatial(document, reference, pairingByEqualNumbers(document, reference), {});
        ASSERT_TRUE(fit);
        // Going through omega, phi, kappa and back must give the same sum to 1e-12, so the angles
        // describe the fitted rotation before they are nudged.
        const RotationAngles angles = anglesOf(fit->motion.rotation);
        const double best = sumOfSquares(*fit, rotationFromAngles(angles), document, reference);
        EXPECT_NEAR(best, sumOfSquares(*fit, fit->motion.rotation, document, reference), 1e-12);
        // Each angle in turn, reached through a member pointer, is nudged by ±1e-7 while the fit's
        // shift is kept. If the fitted rotation is a least-squares minimum, no nudge may lower the
        // sum.
        for (double RotationAngles::*angle : {&RotationAngles::omega, &RotationAngles::phi, &RotationAngles::kappa})
            for (const double step : {1e-7, -1e-7}) {
                RotationAngles turned = angles;
                turned.*angle += step;
                EXPECT_GE(sumOfSquares(*fit, rotationFromAngles(turned), document, reference), best);
            }
    }
}

TEST_F(SpatialFitTest, AShiftAloneLeavesNoResidualAndNoAngle)
{
    // The document is the reference less (10, 20, 0.5). The fit must find that shift with all
    // three angles zero to 1e-12 and residuals below 1 nm.
    const std::vector<SpacePoint> reference{{1, 100, 200, 10}, {2, 150, 210, 12}, {3, 120, 260, 9}, {4, 90, 230, 11}};
    std::vector<SpacePoint> document;
    for (const SpacePoint& p : reference)
        document.push_back({p.number, p.x - 10, p.y - 20, p.z - 0.5});
    const auto fit = fitSpatial(document, reference, pairingByEqualNumbers(document, reference), {});
    ASSERT_TRUE(fit);
    const RotationAngles angles = anglesOf(fit->motion.rotation);
    EXPECT_NEAR(angles.omega, 0, 1e-12);
    EXPECT_NEAR(angles.phi, 0, 1e-12);
    EXPECT_NEAR(angles.kappa, 0, 1e-12);
    for (const FittedPair& pair : fit->pairs)
        EXPECT_LT(std::hypot(pair.dx, pair.dy, pair.dz), 1e-9);
    EXPECT_EQ(fit->markedCount, 0);
}

// The document as the reference turned by 37 gon about z and shifted, with point 5 of the
// document placed where reference point 105 lies and a reference point 5 far from both.
struct PairingFixture {
    std::vector<SpacePoint> reference;
    std::vector<SpacePoint> document;
    // Document 5 takes reference 105's coordinates, and reference 5 is skipped so every document
    // number occurs once. Each point is shifted by (−7, +3, 0) before the −37 gon turn about the z
    // axis through the origin.
    PairingFixture()
    {
        reference = {{1, 100, 200, 10}, {2, 150, 210, 12}, {3, 120, 260, 9}, {4, 90, 230, 11},
                     {5, 500, 900, 40}, {105, 140, 240, 14}};
        const RigidMotion back = rotationAboutLine({0, 0, 0}, {0, 0, 1}, -37 / kRho);
        for (const SpacePoint& p : reference)
            if (p.number != 5)
                document.push_back(moved(back, {p.number == 105 ? 5 : p.number, p.x - 7, p.y + 3, p.z}));
    }
};

TEST_F(SpatialFitTest, PairingRowsDecideThePairsAndTheirWeights)
{
    const PairingFixture f;
    // Rows read {document, reference, weight}. Expected pairs, weights and excluded document
    // numbers are listed in the order the fit gives them.
    struct Case {
        const char* name;
        std::vector<PairingEntry> rows;
        std::vector<std::pair<std::int64_t, std::int64_t>> pairs; // document, reference
        std::vector<double> weights;
        std::vector<std::int64_t> excluded;
    };
    // Equal numbers pair document 5 with the far reference 5, yet the fit still returns. A weight
    // of 2 over five rows counts the pair 1 + 5·(2 − 1) = 6 times. Weight 0 moves the pair to
    // excluded. A row without reference, with document 77 or with reference 777 is dropped
    // silently and appears in neither pairs nor excluded.
    const Case cases[] = {
        {"equal numbers", pairingByEqualNumbers(f.document, f.reference), {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
         {1, 1, 1, 1, 1}, {}},
        {"5 to 105, weight 1",
         {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 105, 1}},
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 105}},
         {1, 1, 1, 1, 1},
         {}},
        {"5 to 105, weight 2 in 5 rows",
         {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 105, 2}},
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 105}},
         {1, 1, 1, 1, 6},
         {}},
        {"5 to 105, weight 0",
         {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 105, 0}},
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
         {1, 1, 1, 1},
         {5}},
        {"no reference, unknown numbers",
         {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, std::nullopt, 1}, {77, 1, 1}, {5, 777, 1}},
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
         {1, 1, 1, 1},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fit = fitSpatial(f.document, f.reference, c.rows, {});
        ASSERT_TRUE(fit);
        std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
        std::vector<double> weights;
        for (const FittedPair& p : fit->pairs) {
            pairs.emplace_back(p.number, p.reference);
            weights.push_back(p.weight);
        }
        // Compared as ordered vectors, so the fit must keep the rows' order as well as their
        // content.
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(weights, c.weights);
        std::vector<std::int64_t> excluded;
        for (const FittedPair& p : fit->excluded)
            excluded.push_back(p.number);
        EXPECT_EQ(excluded, c.excluded);
    }
}

TEST_F(SpatialFitTest, AWeightCountsAsThatManyCopiesOfItsPair)
{
    // A weight of 2 in 10 rows counts the pair 1 + 10 * (2 - 1) = 11 times: the fit equals
    // the one with the pair given eleven times at weight 1.
    std::vector<SpacePoint> reference = cloud({0, 0, 0}, 50, 10, 21);
    // The document is the reference turned 0.3 about the line through the origin along (1, 2, 3).
    // Being an exact motion, it leaves residuals only through the shift added below.
    std::vector<SpacePoint> document = movedAll(rotationAboutLine({0, 0, 0}, {1, 2, 3}, 0.3), reference);
    document[3].x += 0.05; // one pair off by 5 cm, so that its weight shows
    std::vector<PairingEntry> weighted = pairingByEqualNumbers(document, reference);
    weighted[3].weight = 2;
    const auto fit = fitSpatial(document, reference, weighted, {});
    ASSERT_TRUE(fit);

    std::vector<SpacePoint> copiedReference = reference, copiedDocument = document;
    // Ten copies numbered 1001 to 1010 sit at pair 3's coordinates on both sides, so together with
    // the original the pair enters eleven times at weight 1.
    for (int copy = 1; copy <= 10; ++copy) {
        copiedReference.push_back({1000 + copy, reference[3].x, reference[3].y, reference[3].z});
        copiedDocument.push_back({1000 + copy, document[3].x, document[3].y, document[3].z});
    }
    const auto copied =
        fitSpatial(copiedDocument, copiedReference, pairingByEqualNumbers(copiedDocument, copiedReference), {});
    ASSERT_TRUE(copied);
    EXPECT_EQ(fit->pairs[3].weight, 11);
    EXPECT_EQ(fit->pairs.size(), 10u); // the weighted pair is listed once
    // The two motions are compared by where they put the document points, to 1 nm, and not by
    // their parameters.
    for (const SpacePoint& p : document) {
        const Point3D a = fit->motion.apply({p.x, p.y, p.z});
        const Point3D b = copied->motion.apply({p.x, p.y, p.z});
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
    }
}

TEST_F(SpatialFitTest, APairWithoutHeightStaysOutOfTheFit)
{
    const PairingFixture f;
    std::vector<SpacePoint> document = f.document;
    // document[1] is number 2. Losing its height takes pair 2 out and lists it under
    // withoutHeight, while the other four pairs, 5 with 105 among them, fit exactly.
    document[1].z = kUnknownHeight;
    const std::vector<PairingEntry> rows{{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {5, 105, 1}};
    const auto fit = fitSpatial(document, f.reference, rows, {});
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->withoutHeight, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(fit->pairs.size(), 4u);
    for (const FittedPair& p : fit->pairs)
        EXPECT_LT(std::hypot(p.dx, p.dy, p.dz), 1e-9);
}

TEST_F(SpatialFitTest, RefusalsNameTheirReason)
{
    // Three usable points; each case changes one thing so that exactly one refusal message is
    // expected.
    const std::vector<SpacePoint> good{{1, 100, 200, 10}, {2, 150, 210, 12}, {3, 120, 260, 9}};
    struct Case {
        const char* name;
        std::vector<SpacePoint> document;
        std::vector<SpacePoint> reference;
        std::vector<PairingEntry> rows; // empty: by equal numbers
        std::string message;
    };
    // In the two-pairs case document 9 has no reference, leaving only pairs 1 and 2. Coinciding
    // points lie within 0.01 mm of each other, and the line cases step by (10, 10, 1).
    const Case cases[] = {
        {"two reference points", good, {good[0], good[1]}, {}, "Not enough data points."},
        {"a number twice in the reference",
         good,
         {good[0], good[1], good[2], {2, 1, 1, 1}},
         {},
         "Error: Double point number 2 in reference file."},
        {"two rows on one reference point",
         good,
         good,
         {{1, 1, 1}, {2, 2, 1}, {3, 2, 1}},
         "Error: Double point number 2"},
        {"two pairs", {good[0], good[1], {9, 0, 0, 0}}, good, {}, "No points to transform"},
        {"coinciding reference points",
         good,
         {{1, 5, 5, 5}, {2, 5, 5, 5.00001}, {3, 5.00001, 5, 5}},
         {},
         "All points coincide."},
        {"reference on a line",
         good,
         {{1, 0, 0, 0}, {2, 10, 10, 1}, {3, 20, 20, 2}},
         {},
         "Points on a line, transformation not possible."},
        {"document on a line",
         {{1, 0, 0, 0}, {2, 10, 10, 1}, {3, 20, 20, 2}},
         good,
         {},
         "Points on a line, transformation not possible."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that the single expected message is compared on its own.
        scope.host.messages.clear();
        const auto rows = c.rows.empty() ? pairingByEqualNumbers(c.document, c.reference) : c.rows;
        // A refusal returns no fit and reports exactly one message.
        EXPECT_FALSE(fitSpatial(c.document, c.reference, rows, {}));
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(SpatialFitTest, BadConformityWarnsAndTheFitGoesOn)
{
    const std::vector<SpacePoint> reference{{1, 100, 200, 10}, {2, 150, 210, 12}, {3, 120, 260, 9}};
    std::vector<SpacePoint> document = reference;
    document[1].x += 3; // 3 m: beyond 20 mm / 20 = 1 m
    const auto fit = fitSpatial(document, reference, pairingByEqualNumbers(document, reference), {});
    ASSERT_TRUE(fit);
    // The fit is still returned; a bad conformity only warns, sets the flag and marks the large
    // residuals.
    EXPECT_TRUE(fit->badConformity);
    EXPECT_EQ(messages(), std::vector<std::string>{"Bad conformity."});
    EXPECT_GT(fit->markedCount, 0);
}

} // namespace
} // namespace meridan::tools
