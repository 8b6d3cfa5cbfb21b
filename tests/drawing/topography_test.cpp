// The topographic drawing and the wire model: what each kind of point becomes in the DXF.

#include "drawing/topography.h"

#include "core/catalogue.h"
#include "drawing/attributes.h"
#include "drawing/dxfwriter.h"
#include "tests/drawing/topography_support.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the drawing tests: draw() and drawWire() write plan.dxf in a temporary folder,
// require the strict DXF check to find nothing and every entity's layer to be declared, then
// return the entities read back in file order.
class TopographyTest : public ::testing::Test {
protected:
    // The tests depend on these entries. Block 55 has an empty attribute text 1, block 57 has one
    // ("Owner"), and 60 and 61 draw on layer "7". Tree name 12 is the one picked by the trees'
    // line code "12".
    void SetUp() override
    {
        setLanguage(kEnglish);
        // With these fields, block 55 is drawn on layer "SEWER" and block 57 on "CABLES", as the
        // free-symbol test expects.
        blocks.entry(55) = {55, "Gully", "", "Level", "SEWER", false, ""};
        blocks.entry(57) = {57, "Cable marker", "Owner", "", "CABLES", false, ""};
        blocks.entry(60).laag = "7";
        blocks.entry(61).laag = "7";
        options.templateFolder = dataDir();
        wire.templateFolder = dataDir();
        treeNames.setName(12, "Quercus");
    }

    // Draws `points` in 2D; the drawing must pass the strict check.
    std::vector<Entity> draw(std::vector<CCpt> points)
    {
        // The points are moved into the fixture's list, so a test can still read path() and list
        // after the call.
        list = std::move(points);
        TopographyInput input;
        input.drawingList = list;
        input.profilePoints = profilePoints;
        input.controlStations = stations;
        input.blocks = &blocks;
        input.treeNames = &treeNames;
        // The writer must succeed; any notes it makes go to report, which tests compare as whole
        // text.
        EXPECT_TRUE(writeTopographyDxf(path(), input, options, report));
        // checkDxf returns the problems it finds, so an empty result is a pass.
        EXPECT_THAT(checkDxf(path()), IsEmpty());
        expectEveryLayerDeclared();
        return drawingEntities(path());
    }

    // Same checks as draw(), but through the wire-model writer with the wire options, and without
    // profile points, control stations or tree names.
    std::vector<Entity> drawWire(std::vector<CCpt> points)
    {
        list = std::move(points);
        TopographyInput input;
        input.drawingList = list;
        input.blocks = &blocks;
        EXPECT_TRUE(writeWireModelDxf(path(), input, wire, report));
        EXPECT_THAT(checkDxf(path()), IsEmpty());
        expectEveryLayerDeclared();
        return drawingEntities(path());
    }

    // Compares names with strcasecmp, so a layer counts as declared whatever the case of its
    // letters.
    void expectEveryLayerDeclared() const
    {
        const auto declared = declaredLayers(path());
        for (const Entity& entity : drawingEntities(path())) {
            const bool found = std::any_of(declared.begin(), declared.end(), [&](const std::string& name) {
                return strcasecmp(name.c_str(), entity.layer().c_str()) == 0;
            });
            // The failure names the entity type and its layer, so an undeclared layer can be
            // traced to what used it.
            EXPECT_TRUE(found) << entity.type << " on undeclared layer \"" << entity.layer() << "\"";
        }
    }

    // Both writers use this one file, so each draw overwrites the last drawing and later reads see
    // only the newest.
    std::filesystem::path path() const { return dir / "plan.dxf"; }

    // The entity types in order, for matching whole sequences with ElementsAre.
    static std::vector<std::string> types(const std::vector<Entity>& entities)
    {
        std::vector<std::string> result;
        for (const Entity& entity : entities)
            result.push_back(entity.type);
        return result;
    }

    TempDir dir;
    ScriptedHostScope scope;
    BlockList blocks;
    TreeNameList treeNames;
    TopographyOptions options;
    WireModelOptions wire;
    std::vector<CCpt> list;
    std::vector<CPro> profilePoints;
    std::vector<CChp> stations;
    std::string report;
};

TEST_F(TopographyTest, LoneStartIsANumberSymbolOnTheDummyLayer)
{
    // A lone line start draws nothing of a line: block 90 on layer DUM, with ATT1 holding the
    // point number 1 and ATT2 left empty.
    const auto entities = draw({drawn(1, ".1", 100, 200)});
    ASSERT_THAT(types(entities), ElementsAre("INSERT", "ATTRIB", "ATTRIB", "SEQEND"));
    EXPECT_EQ(entities[0].get("2"), "90");
    EXPECT_EQ(entities[0].layer(), "DUM");
    EXPECT_EQ(entities[1].get("2"), "ATT1");
    EXPECT_EQ(entities[1].get("1"), "1");
    EXPECT_EQ(entities[2].get("2"), "ATT2");
    EXPECT_EQ(entities[2].get("1"), "");
}

TEST_F(TopographyTest, LineWithArcIsOnePolylineWithItsBulge)
{
    // A quarter circle of radius 10 around (110, 200) from (100, 200) to (110, 210), then a
    // straight leg to (120, 210); the line is closed by its "-1".
    const double h = 10 * std::sqrt(0.5);
    // With the conversion list off, line code "05" comes out as layer "5".
    options.conversion = nullptr;
    const auto entities = draw({drawn(1, ".1", 100, 200, 0, "05"), drawn(2, "11", 110 - h, 200 + h),
                                drawn(3, "21", 110, 210), drawn(4, "01", 120, 210), drawn(5, "-1", 0, 0)});
    // Five points give three vertices: the arc's middle point and the closing "-1" add none.
    ASSERT_THAT(types(entities), ElementsAre("POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"));
    EXPECT_EQ(entities[0].layer(), "5");
    EXPECT_EQ(entities[0].get("70"), "1"); // closed
    // The bulge is tan of a quarter of the swept angle: 90 degrees gives tan(pi/8), about 0.414.
    // The path from 180 to 90 degrees about the centre turns clockwise, so it is negative.
    EXPECT_NEAR(entities[1].number("42"), -std::tan(M_PI / 8), 1e-9); // clockwise quarter
    EXPECT_EQ(entities[2].get("10"), "110");
    // The vertex at (110, 210) starts the straight leg, so it carries no bulge.
    EXPECT_EQ(entities[2].get("42"), "");
    EXPECT_EQ(entities[3].get("10"), "120");
}

TEST_F(TopographyTest, ArcsInARowAndCollinearArcs)
{
    // Two half circles in a row keep both bulges in one polyline.
    auto entities = draw({drawn(1, ".1", 0, 0), drawn(2, "11", 5, 5), drawn(3, "21", 10, 0), drawn(4, "11", 15, -5),
                          drawn(5, "21", 20, 0)});
    // Each half circle sweeps 180 degrees, so its bulge is tan(pi/4) = 1. The first, centred at
    // (5, 0) through (5, 5), turns clockwise (-1); the second, through (15, -5), turns
    // anticlockwise (+1).
    ASSERT_THAT(types(entities), ElementsAre("POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"));
    EXPECT_NEAR(entities[1].number("42"), -1.0, 1e-9);
    EXPECT_NEAR(entities[2].number("42"), 1.0, 1e-9);
    EXPECT_EQ(entities[3].get("10"), "20");

    // An "arc" through three points on a line is drawn through its middle.
    entities = draw({drawn(1, ".1", 0, 0), drawn(2, "11", 5, 0), drawn(3, "21", 10, 0)});
    ASSERT_THAT(types(entities), ElementsAre("POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"));
    EXPECT_EQ(entities[2].get("10"), "5");
    EXPECT_EQ(entities[2].get("42"), "");
}

TEST_F(TopographyTest, CircleAndCollinearCircle)
{
    // The three points lie on the circle of radius 10 about (100, 200), which is drawn as one
    // CIRCLE.
    auto entities = draw({drawn(1, ".2", 90, 200), drawn(2, "12", 100, 210), drawn(3, "32", 110, 200)});
    ASSERT_THAT(types(entities), ElementsAre("CIRCLE"));
    EXPECT_EQ(entities[0].get("10"), "100");
    EXPECT_EQ(entities[0].get("20"), "200");
    EXPECT_NEAR(entities[0].number("40"), 10.0, 1e-9);

    // Three points on one line cannot make a circle: straight segments through them.
    entities = draw({drawn(1, ".2", 90, 200), drawn(2, "12", 100, 200), drawn(3, "32", 110, 200)});
    ASSERT_THAT(types(entities), ElementsAre("POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"));
}

TEST_F(TopographyTest, TreeWithAndWithoutTreeNames)
{
    // The tree uses line code "12", which SetUp named "Quercus".
    CCpt tree = drawn(7, "60", 100, 200, 0, "12");
    tree.stam = 30;
    tree.kroon = 400;
    struct Case {
        bool names;
        std::string layer, label;
    };
    // With tree names on, the symbol's layer and label take the name; with them off, the layer is
    // block 60's "7" and the label is trunk/crown only.
    for (const Case& c : {Case{true, "Quercus", "30/400/Quercus"}, Case{false, "7", "30/400"}}) {
        options.boomsoorten = c.names;
        const auto entities = draw({tree});
        ASSERT_THAT(types(entities), ElementsAre("CIRCLE", "CIRCLE", "INSERT", "ATTRIB", "SEQEND"));
        EXPECT_EQ(entities[0].layer(), "CORONA");
        // The crown of 400 gives radius 2 and the trunk of 30 gives radius 0.15: each value
        // divided by 200.
        EXPECT_EQ(entities[0].get("40"), "2");
        EXPECT_EQ(entities[1].layer(), "TRUNK");
        EXPECT_EQ(entities[1].get("40"), "0.15");
        EXPECT_EQ(entities[2].layer(), c.layer);
        EXPECT_EQ(entities[2].get("2"), "60");
        EXPECT_EQ(entities[3].layer(), "7");
        EXPECT_EQ(entities[3].get("2"), "NUMBER");
        EXPECT_EQ(entities[3].get("1"), c.label);
        EXPECT_EQ(entities[3].get("10"), "100.24"); // x + 0.6 s, s = 0.4
        EXPECT_EQ(entities[3].get("20"), "199.4");  // y - 1.5 s
    }
    // These are the layers of the last drawing in the loop, the one without tree names.
    const auto declared = declaredLayers(path());
    EXPECT_NE(std::find(declared.begin(), declared.end(), "TRUNK"), declared.end());

    setLanguage(kDutch);
    // A tree without trunk or crown values draws no circles, only the symbol with its one label,
    // here in Dutch.
    CCpt young = drawn(8, "60", 100, 200, 0, "12");
    const auto entities = draw({young});
    ASSERT_THAT(types(entities), ElementsAre("INSERT", "ATTRIB", "SEQEND"));
    EXPECT_EQ(entities[1].get("1"), "bm");
}

TEST_F(TopographyTest, FreeSymbolsByTheirBlockEntry)
{
    const auto entities = draw({drawn(1, "55", 100, 200), drawn(2, "57", 110, 200), drawn(3, "58", 120, 200)});
    // 55 has no attribute text 1: no attributes even though text 2 is filled.
    ASSERT_THAT(types(entities), ElementsAre("INSERT", "INSERT", "ATTRIB", "ATTRIB", "SEQEND"));
    EXPECT_EQ(entities[0].get("2"), "55");
    EXPECT_EQ(entities[0].layer(), "SEWER");
    EXPECT_EQ(entities[0].get("66"), "");
    // 57 is drawn although its entry carries no profile mark; 58 has no description (an
    // unused row of the block list) and is refused.
    EXPECT_EQ(entities[1].get("2"), "57");
    EXPECT_EQ(entities[2].get("1"), "Owner");
    // The report line is the only trace of 58; nothing is drawn for it.
    EXPECT_EQ(report, "block 58 not allowed\r\n");
}

TEST_F(TopographyTest, StaffHeightReservedAndNumberSymbols)
{
    CCpt fore = drawn(1, "84", 100, 200);
    fore.verwijsnr = "501";
    CCpt back = drawn(2, "88", 110, 200);
    back.verwijsnr = "502";
    CCpt reference = drawn(5, "90", 130, 200, 0, "012");
    reference.verwijsnr = "K12";
    const auto entities = draw({fore, back, drawn(3, "86", 120, 200, 12.345), drawn(4, "86", 120, 210, kUnknownHeight),
                                reference, drawn(6, "83", 140, 200), drawn(7, "99", 150, 200)});
    // Labels and no labels: 84 and 88 each get one label, the height point gets a TEXT, and 90
    // gets two attributes. The point without height draws nothing, 83 is refused, and 99 is a bare
    // INSERT.
    ASSERT_THAT(types(entities), ElementsAre("INSERT", "ATTRIB", "SEQEND", "INSERT", "ATTRIB", "SEQEND", "TEXT",
                                             "INSERT", "ATTRIB", "ATTRIB", "SEQEND", "INSERT", "INSERT"));
    EXPECT_EQ(entities[0].layer(), "CHP");
    EXPECT_EQ(entities[1].get("1"), "501fs");
    // The foresight label stands 0.4 below the point (199.6), while the backsight label stays at y
    // 200.
    EXPECT_EQ(entities[1].get("20"), "199.6");
    EXPECT_EQ(entities[4].get("1"), "502bs");
    EXPECT_EQ(entities[4].get("20"), "200");
    EXPECT_EQ(entities[6].layer(), "HTXT");
    // 12.345 is written with two decimals as 12.35.
    EXPECT_EQ(entities[6].get("1"), "12.35"); // the point without a height has no text
    // Line code "012" gives layer "12".
    EXPECT_EQ(entities[7].layer(), "12");
    EXPECT_EQ(entities[8].get("1"), "K12");
    EXPECT_EQ(entities[11].get("2"), "99");
    EXPECT_EQ(entities[11].layer(), "99");
    EXPECT_EQ(report, "Invalid object code at number 6: Block has been reserved.\r\n");
}

TEST_F(TopographyTest, LinkedPairIsOneLineDrawnOnce)
{
    std::vector<CCpt> points{drawn(11, "89", 100, 200, 0, "3"), drawn(12, "89", 110, 205, 0, "3"),
                             drawn(13, "89", 120, 200, 0, "3")};
    // Points 11 and 12 name each other, attribute 1 of each matching attribute 2 of the other.
    // Point 13 has only one value, so it cannot be paired.
    std::vector<CAttr> attributes(3);
    attributes[0].puntnr = 11;
    attributes[0].setVal(1, "A");
    attributes[0].setVal(2, "B");
    attributes[1].puntnr = 12;
    attributes[1].setVal(1, "B");
    attributes[1].setVal(2, "A");
    attributes[2].puntnr = 13;
    attributes[2].setVal(1, "C");
    std::string linkReport;
    linkAttributes(points, attributes, linkReport);
    // The pair's values 2 and 1 match each partner's place in points counted from one.
    EXPECT_EQ(points[0].target89, 2);
    EXPECT_EQ(points[1].target89, 1);
    EXPECT_EQ(linkReport, "Te weinig extra attributen voor tekencode 89 op puntnr. 13\r\n");

    const auto entities = draw(points);
    // The pair becomes one polyline with two vertices, drawn once, not once from each end.
    ASSERT_THAT(types(entities), ElementsAre("POLYLINE", "VERTEX", "VERTEX", "SEQEND", "INSERT", "ATTRIB", "ATTRIB",
                                             "SEQEND"));
    EXPECT_EQ(entities[0].layer(), "3");
    EXPECT_EQ(entities[2].get("10"), "110");
    EXPECT_EQ(entities[5].get("1"), "13"); // unpaired: a number symbol with its number
}

TEST_F(TopographyTest, PointNumbersSkipHeightTextsAndDummies)
{
    // Point numbers on: only the plain symbol 99 gets one. The height-text point and the dummy 77
    // get none.
    options.puntnummers = true;
    CCpt dummy = drawn(212, "77", 120, 200);
    const auto entities = draw({drawn(1, "99", 100, 200), drawn(2, "86", 110, 200, 3.0), dummy});
    std::vector<std::string> numbers;
    for (const Entity& entity : entities)
        if (entity.type == "ATTRIB" && entity.get("2") == "POINTNUMBER")
            numbers.push_back(entity.get("1"));
    EXPECT_THAT(numbers, ElementsAre("1"));
    // The dummy marker itself stays.
    EXPECT_EQ(std::count_if(entities.begin(), entities.end(), [](const Entity& e) { return e.get("2") == "DUM"; }), 1);
}

// With point numbers on, the texts that stand at one point (its number, a symbol's
// attributes, a tree's or a staff's label) keep apart: no two of their boxes, taken from
// the insert point, the text height and 0.8 of it per character, overlap. The closing vertex
// of a closed line does not print the start's number a second time.
TEST_F(TopographyTest, PointNumbersStandClearOfTheTextsOfTheirPoint)
{
    options.puntnummers = true;
    CCpt tree = drawn(3, "60", 140, 200);
    tree.stam = 30;
    tree.kroon = 400;
    CCpt fore = drawn(4, "84", 160, 200);
    fore.verwijsnr = "501";
    CCpt back = drawn(5, "88", 180, 200);
    back.verwijsnr = "502";
    const auto entities = draw({drawn(1, "57", 100, 200), drawn(2, "90", 120, 200), tree, fore, back,
                                drawn(10, ".2", 200, 200), drawn(11, "02", 210, 200), drawn(12, "02", 210, 210),
                                drawn(10, "-2", 200, 200)});
    struct Box {
        std::string text;
        double left, bottom, right, top;
    };
    std::map<std::pair<double, double>, std::vector<Box>> atPoint;
    std::pair<double, double> insertPoint;
    std::vector<std::string> numbers;
    for (const Entity& e : entities) {
        // An INSERT sets the current point, so the ATTRIBs after it are grouped under their
        // symbol's insert point.
        if (e.type == "INSERT")
            insertPoint = {e.number("10"), e.number("20")};
        if (e.type != "ATTRIB" || e.get("1").empty())
            continue;
        const double h = e.number("40");
        const double x = e.number("10"), y = e.number("20");
        // Each box is as wide as 0.8 text heights per character. For example, five characters at
        // height 0.4 span 1.6.
        atPoint[insertPoint].push_back({e.get("1"), x, y, x + 0.8 * h * static_cast<double>(e.get("1").size()), y + h});
        if (e.get("2") == "POINTNUMBER")
            numbers.push_back(e.get("1"));
    }
    // Number 10 appears once, although the closed line both starts and ends at it.
    EXPECT_THAT(numbers, ElementsAre("1", "2", "3", "4", "5", "10", "11", "12"));
    for (const auto& [point, boxes] : atPoint)
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                // The comparisons are strict, so boxes that only touch at an edge do not count as
                // overlapping.
                const bool overlap = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
                EXPECT_FALSE(overlap) << "\"" << a.text << "\" and \"" << b.text << "\" at " << point.first;
            }
}

TEST_F(TopographyTest, ForbiddenLayerCharactersAreReportedOncePerName)
{
    // The '/' in the layer name is replaced by '_' in the drawing.
    blocks.entry(55).laag = "KABEL/LS";
    draw({drawn(1, "55", 100, 200), drawn(2, "55", 110, 200)});
    // Two points use the layer, yet the report has the line only once.
    EXPECT_EQ(report, "Layer name KABEL/LS written in the drawing as KABEL_LS\r\n");
    const auto entities = drawingEntities(path());
    EXPECT_EQ(entities[0].layer(), "KABEL_LS");
}

TEST_F(TopographyTest, EveryBlockInEveryLanguageIsDefinedWithItsTags)
{
    // Fills every unused entry from 50 to 99 with a description and two attribute texts, so no
    // symbol is refused and every block shows its tags.
    for (int code = 50; code <= 99; ++code)
        if (blocks.entry(code).omschrijving.empty())
            blocks.entry(code) = {code, "symbol", "one", "two", "", false, ""};
    std::vector<CCpt> points;
    for (int code = 50; code <= 99; ++code) {
        // Trunk, crown and reference values make trees and staff points draw their full labels.
        CCpt point = drawn(code, std::to_string(code), 100 + code, 200);
        point.stam = 20;
        point.kroon = 300;
        point.verwijsnr = "7";
        points.push_back(point);
    }
    // One control station and one profile point, so the drawing also has what these two inputs
    // produce.
    stations = {CChp{}};
    stations[0].puntnr = 1001;
    profilePoints.resize(1);
    options.puntnummers = true;
    options.boomsoorten = true;
    for (int language : {kDutch, kEnglish, kGerman}) {
        setLanguage(language);
        // The strict check inside draw() and drawWire() does the asserting, in each of the three
        // languages.
        draw(points); // the strict check refuses an undefined block or an unknown tag
        // The report is cleared so the wire-model run starts from an empty report.
        report.clear();
        drawWire(points);
    }
}

TEST_F(TopographyTest, WireModelLineGoesOnAfterItsArc)
{
    const auto entities = drawWire({drawn(1, ".1", 0, 0, 1), drawn(2, "11", 5, 5, 1.5), drawn(3, "21", 10, 0, 2),
                                    drawn(4, "01", 20, 0, 3)});
    // The arc stays an ARC entity; the polyline after it starts at the arc's end.
    ASSERT_THAT(types(entities), ElementsAre("ARC", "POLYLINE", "VERTEX", "VERTEX", "SEQEND"));
    EXPECT_EQ(entities[2].get("10"), "10");
    // The polyline's first vertex is the arc's end point, (10, 0) at height 2.
    EXPECT_EQ(entities[2].get("30"), "2");
    EXPECT_EQ(entities[3].get("30"), "3");
}

TEST_F(TopographyTest, WireModelInSpace)
{
    wire.heightDecimals = 3;
    // With no points at all, the wire-model writer returns false.
    EXPECT_FALSE(writeWireModelDxf(path(), TopographyInput{}, wire, report));

    const auto entities = drawWire({drawn(1, ".1", 100, 200, 10.5), drawn(2, "01", 110, 200, 11.0),
                                    drawn(3, "41", 110, 210, 11.5), drawn(4, "-1", 100, 200, 10.5),
                                    drawn(5, "86", 120, 200, 12.0)});
    ASSERT_THAT(types(entities), ElementsAre("POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND", "INSERT", "TEXT"));
    // Flag 9 is 8 for a 3D polyline plus 1 for closed.
    EXPECT_EQ(entities[0].get("70"), "9"); // 3D polyline, closed by its "-1"
    EXPECT_EQ(entities[3].get("30"), "11.5");
    // The height point draws block 77 on layer 77, followed by its TEXT on HTXT.
    EXPECT_EQ(entities[5].get("2"), "77");
    EXPECT_EQ(entities[5].layer(), "77");
    EXPECT_EQ(entities[6].layer(), "HTXT");
    // The text follows heightDecimals = 3 ("12.000"), while the z value is written plainly as 12.
    EXPECT_EQ(entities[6].get("1"), "12.000");
    EXPECT_EQ(entities[6].get("30"), "12");
}

} // namespace
} // namespace meridan::testing
