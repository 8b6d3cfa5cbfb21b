#include "core/formats.h"
#include "import/codefields.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

TEST(CodeFields, OddCodesOfDigitsGetAZeroAppendedCodesWithLettersOneInFront)
{
    struct Case {
        const char* text;
        bool pairs;
        const char* cleaned;
    };
    const Case cases[] = {
        {"5", true, "50"},       {"123", true, "1230"},     {"12", true, "12"},        {" 7 ", true, "70"},
        {"", true, "00"},        {"  ", false, "0"},        {"1.5", false, "1.5"},     {"A", true, "0A"},
        {"FENCE", true, "0FENCE"}, {"fence", true, "0fence"}, {"FENCE1", true, "FENCE1"}, {"ABC", false, "ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanCode(c.text, c.pairs), c.cleaned) << c.text;
    // A cleaned code is left alone from then on, and only a cleaned code is.
    for (const auto& c : cases) {
        EXPECT_TRUE(isCleanCode(c.cleaned, c.pairs)) << c.cleaned;
        EXPECT_EQ(isCleanCode(c.text, c.pairs), std::string(c.text) == c.cleaned) << c.text;
    }
    for (const char* text : {"\xc3\x84" "B", "\xc3\x84", "AB\t", "\x01"})
        EXPECT_EQ(isCleanCode(text, true), cleanCode(text, true) == text) << text;
    // An object code with letters comes out of the import as the grid makes it of the same
    // code typed in.
    for (const char* code : {"A", "FENCE", "b12"})
        EXPECT_EQ(normalizeObjectCode(cleanCode(code, true)), normalizeObjectCode(code)) << code;
}

} // namespace
} // namespace meridan::testing
