/*
 * Checks that drawing profile markers produces the expected DXF output, first into a bare DXF
 * writer and then through the topography export. For sorted profile points it expects a polyline
 * for each profile run, one height label for each distinct position, and a block marker with a
 * numbered attribute at each profile's first point. Entities are read back from the written file
 * in order and compared by type, layer and group codes, so any change in drawing order shifts the
 * indexes the assertions use.
 */
#include "profiles/profilemarkers.h"

#include "core/catalogue.h"
#include "drawing/dxfwriter.h"
#include "drawing/topography.h"
#include "tests/drawing/topography_support.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a profile point with layer and object codes "0", so only the profile number, profile
// code, point number and position vary between test points.
CPro profilePoint(int profile, int rc, int puntnr, double x, double y, double z)
{
    CPro point;
    point.profielnr = profile;
    point.rc = rc;
    point.puntnr = puntnr;
    point.lc = "0";
    point.tc = "0";
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

TEST(ProfileMarkers, LineHeightsAndNumberedMarkerPerProfile)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    const auto path = dir / "plan.dxf";
    // Profile 12 has three points, two of them on the same spot; profile 3 has only one. The block
    // scale of 0.4 set below drives every offset checked further down.
    const std::vector<CPro> points{profilePoint(12, 83, 1, 100, 200, 5.125), profilePoint(12, 83, 2, 100, 200, 5.125),
                                   profilePoint(12, 83, 3, 110, 200, 4.5), profilePoint(3, 82, 4, 0, 0, 1)};
    DxfDrawingSetup setup;
    setup.blockScale = 0.4;
    setup.templateFolder = dataDir();
    // Opens the writer with four layers, each colour 7, including layers 82 and 83, which the
    // profile-code markers are drawn on.
    auto dxf = DxfWriter::open(path, setup, {{"DUM", 7}, {msgText(1369), 7}, {"82", 7}, {"83", 7}});
    ASSERT_TRUE(dxf);
    drawProfileMarkers(*dxf, points, "cm");
    // Drawing the markers leaves the writer's block scale as it was set.
    EXPECT_EQ(dxf->blockScale(), 0.4);
    ASSERT_TRUE(dxf->finish());
    ASSERT_THAT(checkDxf(path), IsEmpty());

    const auto entities = drawingEntities(path);
    std::vector<std::string> kinds;
    for (const Entity& entity : entities)
        kinds.push_back(entity.type + " " + entity.layer());
    // Profile 3 of one point draws no line: neither its run nor its marker's line.
    EXPECT_THAT(kinds, ElementsAre("POLYLINE DUM", "VERTEX DUM", "VERTEX DUM", "SEQEND DUM", "TEXT PROFPOINTS",
                                   "TEXT PROFPOINTS", "TEXT PROFPOINTS", "INSERT 83", "ATTRIB 83", "SEQEND 83",
                                   "POLYLINE 83", "VERTEX 83", "VERTEX 83", "SEQEND 83", "INSERT 82", "ATTRIB 82",
                                   "SEQEND 82"));
    // Two points on the same spot get one height label; the first point of a profile carries
    // its marker, so its height stands below right of it (0.6 and 1.1 block scales away).
    EXPECT_EQ(entities[4].get("1"), "5.13");
    // With block scale 0.4, 100.24 is 100 + 0.6 × 0.4 and 199.56 is 200 − 1.1 × 0.4.
    EXPECT_EQ(entities[4].get("10"), "100.24");
    EXPECT_EQ(entities[4].get("20"), "199.56");
    // The second label belongs to point 3, which does not open its profile.
    EXPECT_EQ(entities[5].get("1"), "4.50");
    EXPECT_EQ(entities[7].get("2"), "83");
    EXPECT_EQ(entities[7].get("41"), "0.6"); // 1.5 times the drawing's size
    EXPECT_EQ(entities[8].get("2"), "NUMBER");
    // The number text joins a prefix with the profile number: here CP for code 83, and LP for
    // profile 3 on code 82 further down.
    EXPECT_EQ(entities[8].get("1"), "CP12");
    EXPECT_EQ(entities[8].get("10"), "100.36");
    EXPECT_EQ(entities[8].get("40"), "0.54");
    EXPECT_EQ(entities[15].get("1"), "LP3");
}

// Runs the markers through writeTopographyDxf, which gets drawProfileMarkers as a callback, with
// point numbers switched on.
TEST(ProfileMarkers, DrawnInTheTopographicDrawingWithTheirPointNumbers)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    const auto path = dir / "plan.dxf";
    const std::vector<CPro> points{profilePoint(4, 82, 31, 100, 200, 5.0), profilePoint(4, 82, 32, 110, 200, 4.5)};
    TopographyInput input;
    input.profilePoints = points;
    input.drawProfileMarkers = drawProfileMarkers;
    TopographyOptions options;
    options.puntnummers = true;
    options.templateFolder = dataDir();
    std::string report;
    ASSERT_TRUE(writeTopographyDxf(path, input, options, report));
    ASSERT_THAT(checkDxf(path), IsEmpty());

    const auto declared = declaredLayers(path);
    std::vector<std::string> numbers;
    int markers = 0;
    for (const Entity& entity : drawingEntities(path)) {
        // Every entity's layer must appear among the file's declared layers; the streamed text
        // names the offending layer.
        EXPECT_NE(std::find(declared.begin(), declared.end(), entity.layer()), declared.end()) << entity.layer();
        if (entity.type == "ATTRIB" && entity.get("2") == "POINTNUMBER") {
            // Collects each point-number attribute as text together with its insertion point, so
            // value and position are compared together.
            numbers.push_back(entity.get("1") + " at " + entity.get("10") + "," + entity.get("20"));
        }
        markers += entity.type == "INSERT" && entity.get("2") == "83";
    }
    // A profile point's number stands in the place of every point number, above right.
    EXPECT_THAT(numbers, ElementsAre("31 at 100.24,200.44", "32 at 110.24,200.44"));
    EXPECT_EQ(markers, 1);
}

} // namespace
} // namespace meridan::testing
