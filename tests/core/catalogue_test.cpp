/*
 * Checks the message catalogue lookups. msgText answers in the language set by setLanguage and
 * msgTextIn in a given one, and an unused number or an unknown language gives an empty text.
 */
#include "core/catalogue.h"

#include <gtest/gtest.h>

namespace meridan {
namespace {

TEST(Catalogue, MonthNamesInEveryLanguage)
{
    setLanguage(kEnglish);
    EXPECT_EQ(msgText(1), "january,february,march,april,may,june,july,august,september,october,november,december");
    EXPECT_EQ(msgTextIn(1, kGerman).substr(0, 14), "Januar,Februar");
    EXPECT_EQ(msgTextIn(1, kDutch).substr(0, 16), "januari,februari");
}

TEST(Catalogue, UnusedNumberAndBadLanguageAreEmpty)
{
    setLanguage(kEnglish);
    EXPECT_EQ(msgText(13), "");
    EXPECT_EQ(msgText(999999), "");
    EXPECT_EQ(msgTextIn(1, 4), "");
}

TEST(Catalogue, FaceLabelIsTwoCharactersWide)
{
    // faceLabel pads to two characters, and a face other than 1, here 0, reads "II".
    EXPECT_EQ(faceLabel(1), " I");
    EXPECT_EQ(faceLabel(2), "II");
    EXPECT_EQ(faceLabel(0), "II");
}

} // namespace
} // namespace meridan
