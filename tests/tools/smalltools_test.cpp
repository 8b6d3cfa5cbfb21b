/*
 * Checks three small tools: roundCoordinate and roundedPoint, which round to a step with ties to
 * even; the line-enlargement calculations for a grid position and for transverse Mercator; and
 * MicroScribeReceiver, which picks coordinate records out of a stream of keys. Results are
 * compared as written text or as whole numbers.
 */
#include "tools/coordinaterounding.h"
#include "tools/linescale.h"
#include "tools/microscribe.h"

#include "core/catalogue.h"
#include "tests/support/cataloguetexts.h"
#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

namespace meridan::tools {
namespace {

TEST(Rounding, NearestMultipleOfTheStepHalvesToEven)
{
    constexpr auto m = RoundingUnit::Metre, dm = RoundingUnit::Decimetre, cm = RoundingUnit::Centimetre,
                   mm = RoundingUnit::Millimetre;
    struct Case {
        double value;
        RoundingUnit unit;
        bool half;
        const char* expected;
    };
    // With half set the step is half the unit: 2.2501 m goes to 2.5. Ties go to the even multiple:
    // 2.25 goes to 2.0 and 2.75 to 3.0 in half metres, and 2.0005 goes to 2.000 in mm. -0.0001 is
    // written without a minus sign, and every result has four decimals.
    const Case cases[] = {
        {2.25, m, true, "2.0000"},          {2.75, m, true, "3.0000"},         {2.2501, m, true, "2.5000"},
        {2.0005, mm, false, "2.0000"},      {2.0015, mm, false, "2.0020"},     {-0.125, cm, false, "-0.1200"},
        {-0.135, cm, false, "-0.1400"},     {-0.0001, m, false, "0.0000"},     {0.35, dm, false, "0.4000"},
        {0.45, dm, false, "0.4000"},        {1.0025, cm, true, "1.0000"},      {1.0075, cm, true, "1.0100"},
        {2.0027, mm, true, "2.0025"}, {2.0028, mm, true, "2.0030"},{155000.4999, m, false, "155000.0000"},
        {1234567.1235, mm, false, "1234567.1240"}, // 12 characters, written in full
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundCoordinate(c.value, {c.unit, c.half}), c.expected)
            << c.value << " unit " << static_cast<int>(c.unit) << (c.half ? " half" : " whole");
}

TEST(Rounding, OnlyTheChosenAxesAndNeverTheUnknownHeight)
{
    const TablePoint point = tablePoint("7", 155000.26, 463000.74, 12.345);
    // The flags choose x, y and z; y stays as it was, while x and z are rounded to decimetres.
    const TablePoint rounded = roundedPoint(point, {true, false, true}, {RoundingUnit::Decimetre, false});
    EXPECT_DOUBLE_EQ(rounded.x, 155000.3);
    EXPECT_DOUBLE_EQ(rounded.y, 463000.74);
    EXPECT_DOUBLE_EQ(rounded.z, 12.3);
    // Every step would make 9999.9999 a height of 10 km.
    for (const RoundingUnit unit : {RoundingUnit::Metre, RoundingUnit::Millimetre})
        for (const bool half : {false, true})
            EXPECT_EQ(roundedPoint(tablePoint("8", 1, 2, kUnknownHeight), {true, true, true}, {unit, half}).z,
                      kUnknownHeight);
}

TEST(LineScale, DutchGridFromAnApproximatePosition)
{
    struct Case {
        const char* x;
        const char* y;
        int expected;
    };
    // Worked by hand: (0² + 0²) / 1629 - 9.2 = -9.2; (40.3² + 0²) / 1629 = 0.99699 -> -82.03;
    // (0² + 163²) / 1629 = 16.3100 -> 71.1; (1000, 1000): 1002394 / 1629 = 615.34 -> 6061.
    const Case cases[] = {{"155", "463", -92},   {"195.3", "463", -82},    {"155", "300", 71},
                          {"1000", "1000", 6061}, {"155,5", "463", -92},  {" 0 ", "0", 1371}};
    for (const Case& c : cases) {
        const auto enlargement = lineEnlargementFromPosition(c.x, c.y);
        ASSERT_TRUE(enlargement) << c.x << " " << c.y;
        EXPECT_EQ(*enlargement, c.expected) << c.x << " " << c.y;
    }
    setLanguage(kEnglish);
    ASSERT_CATALOGUE_TEXTS(301);
    // An x of 1000.1, a negative y, letters, the empty text and a second comma are each refused.
    for (const auto& [x, y] : {std::pair{"1000.1", "463"}, std::pair{"155", "-1"}, std::pair{"abc", "463"},
                               std::pair{"155", ""}, std::pair{"1,5,5", "463"}}) {
        const auto refused = lineEnlargementFromPosition(x, y);
        ASSERT_FALSE(refused) << x << " " << y;
        EXPECT_EQ(refused.refusal().text(), "Invalid input");
    }
}

TEST(LineScale, TransverseMercatorGrowsWithTheDistanceFromTheCentralMeridian)
{
    // UTM: -400 mm/km on the central meridian, about 0 on the secant lines 180 km either
    // side, about +1566 at 400 km (0.9996 cosh(400 / (0.9996 × 6381))).
    EXPECT_EQ(transverseMercatorLineEnlargement(500, 500, 0.9996), -400);
    EXPECT_EQ(transverseMercatorLineEnlargement(320, 500, 0.9996), -2);
    EXPECT_EQ(transverseMercatorLineEnlargement(680, 500, 0.9996), -2);
    EXPECT_EQ(transverseMercatorLineEnlargement(900, 500, 0.9996), 1566);
}

TEST(MicroScribe, KeyStreams)
{
    struct Case {
        const char* keys;
        std::vector<std::array<std::string, 3>> rows; // committed, in order
        int refusals;
        int endState;
    };
    const Case cases[] = {
        {"$1.5,2.5,3.5$", {{"1.5000", "2.5000", "3.5000"}}, 0, 0},
        {"$1,$2,3$", {{"1.0000", "2.0000", "3.0000"}}, 0, 0}, // the second "$" is ignored
        {"$1,2,3,4$$5,6,7$", {{"5.0000", "6.0000", "7.0000"}}, 1, 0},
        {"$1,2,3,4,5,6$", {}, 1, 0}, // the rest of a refused record is swallowed without a word
        {"$a,2,3$", {}, 1, 0},
        {"$1,,3$", {}, 1, 0},
        {"$1234567.12345,2,3$", {}, 1, 0}, // 12 characters with 4 decimals: no coordinate cell
        {"12$-1.23456,463000,0$", {{"-1.2346", "463000.0000", "0.0000"}}, 0, 0},
        {"$1,2", {}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        MicroScribeReceiver receiver;
        std::vector<std::array<std::string, 3>> rows;
        int refusals = 0;
        std::string grid; // the keys that are not the receiver's
        // Keys the receiver does not take are collected in grid, as they would reach the grid
        // cell.
        for (const char* key = c.keys; *key; ++key) {
            if (!receiver.takes(*key)) {
                grid += *key;
                continue;
            }
            const auto result = receiver.receive(*key);
            // Only a committed record adds a row, taken from the receiver's last committed values.
            if (result == MicroScribeReceiver::Result::Committed)
                rows.push_back(receiver.committed()->values);
            // Counts each key that ends in a refusal.
            refusals += result == MicroScribeReceiver::Result::Refused;
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(refusals, c.refusals);
        // "$1,2" stops partway through a record, so the state is not reset to 0.
        EXPECT_EQ(receiver.state(), c.endState);
        // Only the "12" typed before the first "$" goes past the receiver.
        EXPECT_EQ(grid, std::string(c.keys).starts_with("12") ? "12" : "");
    }
    setLanguage(kEnglish);
    // The MicroScribe message stays in Dutch under the English language setting.
    EXPECT_EQ(msgText(kMicroScribeInvalidInput), "Ongeldige invoer van MicroScribe.");
}

} // namespace
} // namespace meridan::tools
