/*
 * Covers how the drawing and wire-model settings open, which entries refuse OK and with which
 * message number, and how the fields become the block scale and the options. Tests touch the
 * shared settings() only to set margin 12, and restore it right after reading.
 */
#include "drawing/topographysettings.h"

#include "core/settings.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

TEST(TopographySettings, DrawingSettingsOpenWithTheDefaultsAndMargin12)
{
    // margins[11] is margin 12. It is restored before any expectation runs, so a failure cannot
    // leave the shared settings changed.
    const double saved = settings().margins[11];
    settings().margins[11] = 0.75;
    const TopographySettings opened = topographySettings();
    settings().margins[11] = saved;
    EXPECT_EQ(opened.tangentShift, "0.75");
    EXPECT_EQ(opened.heightUnit, "cm");
    EXPECT_EQ(opened.tangentPercent, "25");
    EXPECT_EQ(opened.scale, "200");
    EXPECT_TRUE(opened.makeRectangular);
    EXPECT_FALSE(opened.treeNames || opened.pointNumbers || opened.useConversionList || opened.heightTexts3d);
    // The opened defaults pass, giving refusal 0.
    EXPECT_EQ(topographySettingsRefusal(opened), 0);
}

TEST(TopographySettings, OkRefusesWithMessage1412)
{
    struct Case {
        const char* shift;
        const char* percent;
        const char* scale;
        int refusal;
    };
    // These cases accept a shift of 0, a percent strictly between 0 and 100, and a whole-number
    // scale from 1 to 10000. Empty, non-numeric or "25%" fields are refused with 1412.
    const Case cases[] = {
        {"0.5", "25", "200", 0},    {"0", "25", "200", 0},     {"0.5", "99.9", "1", 0},  {"0.5", "0.1", "10000", 0},
        {"0.5", "0", "200", 1412},  {"0.5", "100", "200", 1412}, {"0.5", "-5", "200", 1412},
        {"0.5", "25", "0", 1412},   {"0.5", "25", "10001", 1412}, {"0.5", "25", "200.5", 1412},
        {"0.5", "25", "", 1412},    {"x", "25", "200", 1412},  {"0.5", "25%", "200", 1412}, {"", "25", "200", 1412},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shift) + " / " + c.percent + " / " + c.scale);
        TopographySettings fields;
        fields.tangentShift = c.shift;
        fields.tangentPercent = c.percent;
        fields.scale = c.scale;
        EXPECT_EQ(topographySettingsRefusal(fields), c.refusal);
    }
    // A height unit of "m" is refused with the same 1412; the default "cm" passes.
    TopographySettings badUnit;
    badUnit.heightUnit = "m";
    EXPECT_EQ(topographySettingsRefusal(badUnit), 1412);
}

TEST(TopographySettings, WireModelScaleIsAnIntegerFrom1To10000ElseMessage283)
{
    // The wire-model scale follows the same whole-number range as the drawing scale, but is
    // refused with 283.
    for (const auto& [scale, refusal] : std::vector<std::pair<std::string, int>>{
             {"1", 0}, {"500", 0}, {"10000", 0}, {"0", 283}, {"10001", 283}, {"-200", 283}, {"2.5", 283}, {"", 283}}) {
        SCOPED_TRACE(scale);
        WireModelSettings fields;
        fields.scale = scale;
        EXPECT_EQ(wireModelSettingsRefusal(fields), refusal);
    }
}

TEST(TopographySettings, BlockScaleAndTheOptionsReadFromTheFields)
{
    TopographySettings drawing;
    drawing.scale = "250";
    drawing.tangentShift = "0.3";
    drawing.tangentPercent = "40";
    drawing.makeRectangular = false;
    drawing.heightUnit = "mm";
    drawing.treeNames = true;
    // Block scale is the scale divided by 500: 250 gives 0.5, 333 gives 0.666 and 200 gives 0.4.
    EXPECT_DOUBLE_EQ(blockScale(drawing), 0.5);
    const ConstructionOptions construction = constructionOptions(drawing);
    EXPECT_DOUBLE_EQ(construction.maxTangentShift, 0.3);
    EXPECT_DOUBLE_EQ(construction.maxTangentPercent, 40);
    EXPECT_FALSE(construction.square);
    const TopographyOptions options = topographyOptions(drawing);
    EXPECT_EQ(options.schaal, 250);
    EXPECT_EQ(options.heightUnit, "mm");
    EXPECT_TRUE(options.boomsoorten);

    WireModelSettings wire;
    wire.scale = "333";
    wire.arcs = WireModelArcs::polyline;
    wire.heightDecimals = 3;
    EXPECT_DOUBLE_EQ(blockScale(wire), 0.666);
    // Choosing polyline arcs turns on arcsAsPolylines in the construction options.
    EXPECT_TRUE(constructionOptions(wire).arcsAsPolylines);
    EXPECT_EQ(wireModelOptions(wire).heightDecimals, 3);
    wire.scale = "200";
    EXPECT_DOUBLE_EQ(blockScale(wire), 0.4);
}

} // namespace
} // namespace meridan::testing
