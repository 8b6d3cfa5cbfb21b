#include "import/leadingnumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::testing {
namespace {

// Every value exact: whole numbers up to 2^53 are read without the general parser, larger
// ones, more than 19 digits and decimals through it.
TEST(LeadingReal, ReadsTheLeadingNumberExactly)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"00001234", 1234.0},
        {"+0000000000000021", 21.0},
        {"000000000000000000001", 1.0},             // 21 digits
        {"9007199254740992", 9007199254740992.0},   // 2^53
        {"9007199254740993", 9007199254740992.0},   // 2^53 + 1: rounded as the compiler rounds
        {"12345678901234567", 12345678901234567.0},
        {"99999999999999999999", 1e20},             // would overflow 64 bits
        {"-12.5x", -12.5},
        {"0000123.25", 123.25},
        {" 7+", 7.0},
        {"abc", 0.0},
        {".", 0.0},
        {"", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingReal(c.text), c.value) << c.text;
    EXPECT_TRUE(std::signbit(leadingReal("-0000")));
}

TEST(LeadingInteger, StopsAtTheFirstNonDigitAndSaturates)
{
    EXPECT_EQ(leadingInteger("+00000008+0000000"), 8);
    EXPECT_EQ(leadingInteger("-0042x"), -42);
    EXPECT_EQ(leadingInteger("abc"), 0);
    EXPECT_EQ(leadingInteger("9223372036854775807"), 9223372036854775807L); // the largest long
    EXPECT_EQ(leadingInteger("9223372036854775808"), 9223372036854775807L);
    EXPECT_EQ(leadingInteger("99999999999999999999"), 9223372036854775807L);
    EXPECT_EQ(leadingInteger("-99999999999999999999"), -9223372036854775807L);
}

} // namespace
} // namespace meridan::testing
