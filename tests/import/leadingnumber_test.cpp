#include "import/leadingnumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// Eight digits are read at a time: a character that is no digit is found wherever it is,
// whatever its byte (those next to "0" and "9" included), and every length reads exactly.
TEST(DigitsValue, ReadsOnlyTextsOfDigitsUpToNineteen)
{
    EXPECT_EQ(digitsValue("0000000000001234"), 1234u);
    EXPECT_EQ(digitsValue("9999999999999999999"), 9999999999999999999u);
    EXPECT_EQ(digitsValue("12345678"), 12345678u);
    EXPECT_EQ(digitsValue("7"), 7u);
    EXPECT_EQ(digitsValue(""), std::nullopt);
    EXPECT_EQ(digitsValue("00000000000000000000"), std::nullopt); // 20 digits
    const std::string digits = "1234567890123456789";
    for (std::size_t length = 1; length <= digits.size(); ++length)
        EXPECT_EQ(digitsValue(std::string_view(digits).substr(0, length)),
                  std::stoull(digits.substr(0, length))) << length;
    for (std::size_t at = 0; at < 16; ++at) {
        for (const int bad : {0x00, 0x20, 0x2B, 0x2D, 0x2E, 0x2F, 0x3A, 0x3F, 0x41, 0x80, 0xB0, 0xF9, 0xFF}) {
            std::string text(16, '5');
            text[at] = static_cast<char>(bad);
            EXPECT_EQ(digitsValue(text), std::nullopt) << "byte " << bad << " at " << at;
        }
    }
}

} // namespace
} // namespace meridan::testing
