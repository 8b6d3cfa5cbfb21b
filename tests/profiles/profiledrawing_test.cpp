/*
 * Checks the drawing of profiles into DXF: the checks on the dialog's fields, how profiles stack
 * down the sheet, signed areas against an extra level line, paving hatches, symbols and dimension
 * texts. It also covers the whole run through drawProfiles, with a scripted host that records and
 * answers the dialog. The fixture's prepared runs groupProfiles and prepareProfile on a point
 * list. drawOne writes that profile to a DXF file in a temporary folder, with every layer from
 * profileDrawingLayers declared, validates the file with checkDxf and returns its parsed entities.
 * onLayer then filters the entities by type and layer.
 */
#include "profiles/profiledrawing.h"

#include "core/catalogue.h"
#include "core/programlog.h"
#include "drawing/dxfwriter.h"
#include "profiles/profilepoints.h"
#include "tests/drawing/topography_support.h"
#include "tests/profiles/profile_builders.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/fixtures.h"
#include "tests/support/roadsim.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ProfileDrawing : public ::testing::Test {
protected:
    void SetUp() override { resetProfileSettings(); }

    // A profile of `points` with its bar line at `bar`, computed with `p` as the drawing
    // does before it draws.
    CProfiel prepared(std::vector<CPro>& points, double bar, const ProfileDrawingParameters& p)
    {
        // Only the first profile is used, so the points must hold at least one.
        CProfiel profile = groupProfiles(points).front();
        profile.refhoogte = bar;
        std::string report;
        // The preparation's report is dropped; tests that check reports call drawProfile
        // themselves.
        prepareProfile(profile, points, p, report);
        return profile;
    }

    // The entities of one profile drawn at bar line y 0.
    std::vector<Entity> drawOne(std::vector<CPro>& points, const ProfileDrawingParameters& p,
                                std::optional<double> extra, bool areas, CProfiel* out = nullptr)
    {
        // With the bar line at 0, every drawn y is the height above it.
        CProfiel profile = prepared(points, 0, p);
        DxfDrawingSetup setup;
        // Blocks are scaled by the text height, the same value the profile's texts use.
        setup.blockScale = p.textHeight();
        setup.templateFolder = dataDir();
        const auto path = dir / "one.dxf";
        std::vector<DxfLayer> layers;
        // Every layer the profile draws on is declared, each with colour 7.
        for (const std::string& name : profileDrawingLayers(std::span(&profile, 1), points))
            layers.push_back({name, 7});
        auto dxf = DxfWriter::open(path, setup, layers);
        EXPECT_TRUE(dxf);
        std::string report;
        drawProfile(*dxf, profile, points, p, extra, areas, report);
        EXPECT_TRUE(dxf->finish());
        // checkDxf lists the problems found in the file; an empty list means it passed.
        EXPECT_THAT(checkDxf(path), IsEmpty());
        // Hands back the profile as it stands after drawing, for checks such as its area.
        if (out)
            *out = profile;
        return drawingEntities(path);
    }

    static std::vector<const Entity*> onLayer(const std::vector<Entity>& entities, const std::string& type,
                                              const std::string& layer)
    {
        // The pointers point into entities, so they stay valid only while that vector lives.
        std::vector<const Entity*> found;
        for (const Entity& e : entities)
            if (e.type == type && e.layer() == layer)
                found.push_back(&e);
        return found;
    }

    ScriptedHostScope scope;
    TempDir dir;
};

// Cross profile 1 along the x axis: a point at (x, 0) has station x.
CPro onAxis(int puntnr, const std::string& tc, const std::string& lc, double x, double z)
{
    return profilePoint(1, puntnr, tc, lc, 83, 100 + x, 500, z);
}

TEST_F(ProfileDrawing, SettingsChecksRefuseWithTheDialogsOneMessage)
{
    ProfileSet set;
    set.points = {onAxis(1, "99", "0", 0, 2.0), onAxis(2, "99", "0", 10, 1.5)};
    // One profile comes from the points; a copy numbered 2 with lowest height 3.25 is added to
    // give the dialog a second row.
    set.profiles = groupProfiles(set.points);
    set.lowestZ = 1.5;
    CProfiel second = set.profiles.front();
    second.nummer = 2;
    second.minz = 3.25;
    set.profiles.push_back(second);
    const ProfileDrawingFields defaults = profileDrawingFields(set, "a.pro", "a.dxf");
    // Heights show three decimals. Each row's bar line starts at the lowest height of the whole
    // set, 1.5, not at the row's own lowest.
    EXPECT_EQ(defaults.laagste, "1.500");
    ASSERT_EQ(defaults.rows.size(), 2u);
    EXPECT_EQ(defaults.rows[1].lowest, "3.250");
    EXPECT_EQ(defaults.rows[1].barLine, "1.500");
    EXPECT_EQ(profileDrawingRefusal(defaults), "");

    const std::string invalid = "Invalid input value(s).";
    struct Case {
        const char* what;
        void (*change)(ProfileDrawingFields&);
        std::string refusal;
    };
    // Each case changes one field of the defaults. A bar line above its profile's lowest point is
    // refused with that profile's number (3.3 > 3.25, while 3.25 itself passes). So is an absolute
    // extra level that is not above the bar line (1.5 against 1.5).
    const std::vector<Case> cases{
        {"text scale 0", [](ProfileDrawingFields& f) { f.tekstschaal = "0"; }, invalid},
        {"text scale real", [](ProfileDrawingFields& f) { f.tekstschaal = "100.5"; }, invalid},
        {"height scale too small", [](ProfileDrawingFields& f) { f.hoogteschaal = "0.00001"; }, invalid},
        {"height scale 10", [](ProfileDrawingFields& f) { f.hoogteschaal = "10"; }, ""},
        {"hatch not a number", [](ProfileDrawingFields& f) { f.hatchDikte = "x"; }, invalid},
        {"area layer 100", [](ProfileDrawingFields& f) { f.oppervlaktelaag = "100"; }, invalid},
        {"dimension layers 0,1", [](ProfileDrawingFields& f) { f.maatlaag = "0,1"; }, ""},
        {"dimension layer 100", [](ProfileDrawingFields& f) { f.maatlaag = "0,100"; }, invalid},
        {"dimension layers empty", [](ProfileDrawingFields& f) { f.maatlaag = " "; }, invalid},
        {"dimension item empty", [](ProfileDrawingFields& f) { f.maatlaag = "0,"; }, invalid},
        {"extra level not a number", [](ProfileDrawingFields& f) { f.extraHoogtelijn = true; f.lijnhoogte = "a"; }, invalid},
        {"relative level 0", [](ProfileDrawingFields& f) { f.extraHoogtelijn = true; f.absoluut = false; }, invalid},
        {"bar line above lowest",
         [](ProfileDrawingFields& f) { f.rows[1].barLine = "3.3"; },
         "Invalid reference level at profile 2\n" + invalid},
        {"bar line at lowest", [](ProfileDrawingFields& f) { f.rows[1].barLine = "3.25"; }, ""},
        {"absolute level not above bar line",
         [](ProfileDrawingFields& f) { f.extraHoogtelijn = true; f.lijnhoogte = "1.5"; },
         "Invalid reference level at profile 1\n" + invalid},
    };
    for (const Case& c : cases) {
        ProfileDrawingFields fields = defaults;
        c.change(fields);
        EXPECT_EQ(profileDrawingRefusal(fields), c.refusal) << c.what;
        // readProfileDrawingFields yields parameters exactly when profileDrawingRefusal has
        // nothing to say, so the two checks agree case by case.
        EXPECT_EQ(readProfileDrawingFields(fields).has_value(), c.refusal.empty()) << c.what;
    }

    ProfileDrawingFields all = defaults;
    all.refhoogte = "1.6";
    // 1.6 lies above the lowest height 1.5, so false is returned and no row changes.
    EXPECT_FALSE(applyBarLineToAll(all));
    EXPECT_EQ(all.rows[0].barLine, "1.500");
    all.refhoogte = "-2";
    // -2 lies below every row's lowest point, so it is copied as typed into each row.
    EXPECT_TRUE(applyBarLineToAll(all));
    EXPECT_EQ(all.rows[0].barLine, "-2");
    EXPECT_EQ(all.rows[1].barLine, "-2");
}

TEST_F(ProfileDrawing, ProfilesStackDownwardsByTheirHeightAndRows)
{
    ProfileDrawingParameters p; // text scale 100: h_t 0.18, r 1.5, L 3
    EXPECT_DOUBLE_EQ(p.textHeight(), 0.18);
    EXPECT_DOUBLE_EQ(p.rowHalfHeight(), 1.5);
    EXPECT_DOUBLE_EQ(p.captionRoom(), 3.0);

    std::vector<CPro> first{onAxis(1, "99", "0", 0, 2.0), onAxis(2, "99", "0", 10, 1.0)};
    std::vector<CPro> second{onAxis(3, "99", "0", 0, 0.5), onAxis(4, "99", "0", 10, 0.0)};
    std::vector<CProfiel> profiles{prepared(first, 0, p), prepared(second, 0, p)};
    EXPECT_EQ(profiles[0].aantalmaatblokken, 1);
    // hoogte is the highest point above the bar line plus the caption room: 2.0 + 3 = 5.0, and 0.5
    // + 3 = 3.5 for the second profile.
    EXPECT_DOUBLE_EQ(profiles[0].hoogte, 5.0);
    EXPECT_DOUBLE_EQ(profiles[1].hoogte, 3.5);
    stackProfiles(profiles, p);
    // The first profile's top is at y 0, so its bar line sits hoogte lower, at -5.0. The second
    // comes below the first's rows and then its own hoogte lower.
    EXPECT_DOUBLE_EQ(profiles[0].y, -5.0);
    EXPECT_DOUBLE_EQ(profiles[1].y, -11.0 - 3.5);

    // A profile left out takes no room; an extra line above the points makes room for it.
    profiles[0].tekenen = false;
    stackProfiles(profiles, p);
    // With the first profile left out, the second takes the top place at -3.5.
    EXPECT_DOUBLE_EQ(profiles[1].y, -3.5);
    p.extraLine = true;
    p.extraLevel = 4.0;
    CProfiel withLine = prepared(first, 0, p);
    // The extra level 4.0 lies above the highest point 2.0, so it takes that point's place: 4.0 +
    // 3.0.
    EXPECT_DOUBLE_EQ(withLine.hoogte, 4.0 + 3.0);
    p.relative = true;
    p.extraLevel = 1.0;
    // With the bar line at 0, the relative level 1.0 comes out as 1.0.
    EXPECT_EQ(extraLevelOf(withLine, p), 1.0);
}

TEST_F(ProfileDrawing, AreasAgainstTheExtraLineAreSignedAndPlacedBetweenCrossings)
{
    ProfileDrawingParameters p;
    p.extraLine = true;
    p.extraLevel = 1.0;
    p.areas = true;
    // The extra line sits at y 1 over the bar line at 0; texts 0.2 h_t above or 1.2 h_t below.
    const double above = 1.0 + 0.2 * 0.18;
    const double below = 1.0 - 1.2 * 0.18;
    struct Expected {
        std::string text;
        double x, y;
    };
    // The surface goes 2, 0, 2 against the line at 1 and crosses it at stations 5 and 15. That
    // gives triangles of 5 * 1 / 2 = 2.5 above, 10 * 1 / 2 = 5 below and 2.5 above, each text at
    // the middle of its part.
    const std::vector<Expected> texts{{"+2.50", 2.5, above}, {"-5.00", 10, below}, {"+2.50", 17.5, above}};

    std::vector<CPro> points{onAxis(1, "99", "0", 0, 2.0), onAxis(2, "99", "0", 10, 0.0), onAxis(3, "99", "0", 20, 2.0)};
    CProfiel profile;
    const auto entities = drawOne(points, p, 1.0, true, &profile);
    const auto areaTexts = onLayer(entities, "TEXT", "PROF_AREA");
    ASSERT_EQ(areaTexts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(areaTexts[i]->get("1"), texts[i].text);
        EXPECT_NEAR(areaTexts[i]->number("10"), texts[i].x, 1e-9);
        EXPECT_NEAR(areaTexts[i]->number("20"), texts[i].y, 1e-9);
    }
    // The signed parts cancel: 2.5 - 5 + 2.5 = 0.
    EXPECT_NEAR(profile.oppervlakte, 0.0, 1e-12);
    const auto kindTexts = onLayer(entities, "TEXT", "83");
    std::vector<std::string> captions;
    for (const Entity* e : kindTexts)
        captions.push_back(e->get("1"));
    // On the kind layer, the extra line's level and the total area are written.
    EXPECT_THAT(captions, ElementsAre("+1.00", "Area: +0.00"));

    // Stations running the other way (a point behind the profile's start) give the same
    // parts at the same places.
    std::vector<CPro> backwards{onAxis(1, "99", "0", 20, 2.0), onAxis(2, "99", "0", 10, 0.0), onAxis(3, "99", "0", 0, 2.0)};
    CProfiel reversed = groupProfiles(backwards).front();
    // Stations are set by hand from 20 down to 0, as for a profile whose later points lie behind
    // its start.
    for (std::size_t i = 0; i < 3; ++i)
        backwards[i].x_dxf = 20.0 - 10.0 * static_cast<double>(i);
    DxfDrawingSetup setup;
    setup.templateFolder = dataDir();
    auto dxf = DxfWriter::open(dir / "back.dxf", setup, {{"PROF_AREA", 7}});
    ASSERT_TRUE(dxf);
    // drawAreas alone needs only the area layer declared.
    drawAreas(*dxf, reversed, backwards, p, 1.0);
    ASSERT_TRUE(dxf->finish());
    const auto backEntities = drawingEntities(dir / "back.dxf"); // onLayer points into it
    const auto back = onLayer(backEntities, "TEXT", "PROF_AREA");
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i]->get("1"), texts[i].text);
        // The same texts come in the same order, at stations mirrored about 20.
        EXPECT_NEAR(back[i]->number("10"), 20.0 - texts[i].x, 1e-9);
    }
}

TEST_F(ProfileDrawing, PavingRunGivesOneHatchAlongTheSurfaceAndBelowIt)
{
    ProfileDrawingParameters p;
    p.hatchThickness = 0.02;
    std::vector<CPro> points{onAxis(1, "91", "1", 0, 1.0), onAxis(2, "91", "1", 2, 1.1), onAxis(3, "99", "1", 4, 1.2)};
    const auto entities = drawOne(points, p, std::nullopt, false);
    const auto hatches = onLayer(entities, "HATCH", "asphalt");
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0]->get("2"), "ESCHER"); // the look of asphalt in the readers' own pattern library
    // Group 93 gives the number of boundary edges: two along the surface, one down, two back and
    // one up.
    EXPECT_EQ(hatches[0]->get("93"), "6");
    // The edges' start points: along the surface, then back 0.18 + 0.02 lower.
    std::vector<std::pair<double, double>> corners;
    const auto& g = hatches[0]->groups;
    for (std::size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i].code == "72")
            corners.emplace_back(std::strtod(g[i + 1].value.c_str(), nullptr), std::strtod(g[i + 2].value.c_str(), nullptr));
    ASSERT_EQ(corners.size(), 6u);
    // The run of code 91 reaches point 3 even though point 3 carries 99, because a point's code
    // covers the stretch to its next point on the layer.
    const std::vector<std::pair<double, double>> expected{{0, 1.0}, {2, 1.1}, {4, 1.2}, {4, 1.0}, {2, 0.9}, {0, 0.8}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(corners[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(corners[i].second, expected[i].second, 1e-9) << i;
    }

    // A band of one point has no area: no hatch at all.
    std::vector<CPro> lone{onAxis(1, "92", "1", 0, 1.0), onAxis(2, "99", "2", 2, 1.1)};
    // Point 1 has no following point on layer 1, since point 2 is on layer 2, so its band holds
    // one point.
    EXPECT_THAT(onLayer(drawOne(lone, p, std::nullopt, false), "HATCH", "bricks"), IsEmpty());
}

TEST_F(ProfileDrawing, BarRowsSymbolsAndDimensionTextsOfOneProfile)
{
    ProfileDrawingParameters p;
    p.dimensionLayers = "0,11";
    // lengthZero is added to every distance from the origin.
    p.lengthZero = 100;
    // Origin at station 2; a lamp post, a bank top, water between two points of layer 3, an
    // unknown code edited in, a point on layer 120 that belongs to no line, an object on
    // layer 11.
    std::vector<CPro> points{onAxis(1, "99", "0", 0, 1.5),  onAxis(2, "0", "0", 2, 1.0),
                             onAxis(3, "50", "0", 3, 1.0),  onAxis(4, "77", "0", 4, 1.25),
                             onAxis(5, "98", "3", 5, 0.5),  onAxis(6, "55", "0", 6, 1.0),
                             onAxis(7, "98", "3", 7, 0.25), onAxis(8, "99", "120", 8, 1.0),
                             onAxis(10, "90", "11", 9, 2.0), onAxis(9, "99", "0", 10, -0.004)};
    std::string report;
    CProfiel profile = prepared(points, 0, p);
    DxfDrawingSetup setup;
    setup.blockScale = p.textHeight();
    setup.templateFolder = dataDir();
    std::vector<DxfLayer> layers;
    for (const std::string& name : profileDrawingLayers(std::span(&profile, 1), points))
        layers.push_back({name, 7});
    auto dxf = DxfWriter::open(dir / "one.dxf", setup, layers);
    ASSERT_TRUE(dxf);
    drawProfile(*dxf, profile, points, p, std::nullopt, false, report);
    ASSERT_TRUE(dxf->finish());
    ASSERT_THAT(checkDxf(dir / "one.dxf"), IsEmpty());
    const auto entities = drawingEntities(dir / "one.dxf");

    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Object  55 of profile point 6 unknown."});
    // The unknown code is shown to the host once and written into the report after a blank line.
    EXPECT_EQ(report, "\r\nObject  55 of profile point 6 unknown.\r\n");

    // Lines of layers 0 and 3 on the kind layer; the object alone on layer 11 gets the marker
    // of a single point; layer 120 is left out.
    const auto lines = onLayer(entities, "POLYLINE", "83");
    EXPECT_EQ(lines.size(), 2u);
    std::vector<std::string> blocks;
    for (const Entity& e : entities)
        if (e.type == "INSERT")
            blocks.push_back(e.get("2") + "@" + e.layer());
    EXPECT_THAT(blocks, ElementsAre("90@83", "LP@SYMB", "OBJ@11", "WA_PROF@water"));
    // The code 77 point also gets a line of its own on layer 77.
    EXPECT_EQ(onLayer(entities, "POLYLINE", "77").size(), 1u);

    // Dimension texts of the surface points of layer 0, rotated 90: height and distance.
    std::vector<std::string> rowTexts;
    for (const Entity& e : entities)
        if (e.type == "TEXT" && e.get("50") == "90")
            rowTexts.push_back(e.get("1") + "@" + e.layer());
    // Distances count from the origin at station 2 plus lengthZero: 100 + 0 - 2 = 98, 100 + 9 - 2
    // = 107 and 100 + 10 - 2 = 108. Layer 11's texts stand on layer 11 and layer 0's on MEAS0,
    // while the origin and the coded objects get none. The height -0.004 shows as +0.00.
    EXPECT_THAT(rowTexts, ElementsAre(" +1.50@MEAS0", " 98.00@MEAS0", " +2.00@11", " 107.00@11", " +0.00@MEAS0",
                                      " 108.00@MEAS0"));

    std::vector<std::string> rule;
    for (const Entity* e : onLayer(entities, "TEXT", "RULE"))
        rule.push_back(e->get("1"));
    // RULE holds the bar line's level, the title, and a Height and a Distance caption for each of
    // the two rows, layers 0 and 11.
    EXPECT_THAT(rule, ElementsAre("0.00", "Profile CP 1", "Height", "Distance", "Height", "Distance"));
    // The bar line, and per row its frame, the stroke left of the first station and the
    // middle line.
    EXPECT_EQ(onLayer(entities, "POLYLINE", "RULE").size(), 1u + 2u * 3u);
}

TEST_F(ProfileDrawing, ExtraLineSpansTheProfileInItsOwnOrder)
{
    ProfileDrawingParameters p;
    p.extraLine = true;
    p.extraLevel = 2.0;
    // Sorted by layer code, the first point would be the one at station 6.
    std::vector<CPro> points{onAxis(1, "99", "2", 0, 1.0), onAxis(2, "99", "1", 6, 1.0), onAxis(3, "99", "2", 10, 1.0)};
    const auto entities = drawOne(points, p, 2.0, false);
    // Layer 9 holds the extra line; its two vertices are the first and last points in profile
    // order, stations 0 and 10, at level 2.
    const auto line = onLayer(entities, "VERTEX", "9");
    ASSERT_EQ(line.size(), 2u);
    EXPECT_DOUBLE_EQ(line[0]->number("10"), 0.0);
    EXPECT_DOUBLE_EQ(line[1]->number("10"), 10.0);
    EXPECT_DOUBLE_EQ(line[0]->number("20"), 2.0);
}

// The whole run on the road survey with default settings but profile 2 left out.
TEST_F(ProfileDrawing, RoadSurveyDrawingAndReport)
{
    const auto dxf = dir / "road_profiles.dxf";
    ProfileDrawingJob job{dir / "road.cal", dxf, {}, dataDir()};
    // The scripted answer hides the second row (profile 2), reverses the third (profile 10) and
    // confirms.
    scope.host.profileDrawingAnswers.push_back([](ProfileDrawingFields& f) {
        f.rows[1].draw = false;
        f.rows[2].reverse = true;
        return true;
    });
    // drawProfiles returns the report only on success; the failure tests below get none.
    const auto report = drawProfiles(computedRoadPoints(), job);
    ASSERT_TRUE(report) << ::testing::PrintToString(scope.host.texts());
    EXPECT_THAT(scope.host.texts(), IsEmpty());
    ASSERT_EQ(scope.host.profileDrawingRequests.size(), 1u);
    const ProfileDrawingFields& shown = scope.host.profileDrawingRequests[0];
    // The dialog showed the set's lowest height 0.350 and three rows, the first for profile 1 and
    // the last for profile 10.
    EXPECT_EQ(shown.laagste, "0.350");
    ASSERT_EQ(shown.rows.size(), 3u);
    EXPECT_EQ(shown.rows[0].nummer, 1);
    EXPECT_EQ(shown.rows[0].lowest, "0.400");
    EXPECT_EQ(shown.rows[2].nummer, 10);

    const std::string tail = "The height scale is 1 : 1\r\n"
                             "The text scale is 1 : 100\r\n\r\n"
                             "Profile 2 is not drawn.\r\n"
                             "Profile 10 is reversed.\r\n"
                             "Detail heights are displayed in cm\r\n\r\n"
                             "\r\n2 profile(s) exported.\r\n"
                             "\r\nExport successful.\r\n\r\n";
    ASSERT_GE(report->size(), tail.size());
    EXPECT_EQ(report->substr(report->size() - tail.size()), tail);
    EXPECT_TRUE(report->starts_with("Report of the profile drawing of " + dxf.string() + "\r\n"));
    // The log file holds the report followed by one more line end.
    EXPECT_EQ(readBytes(dir / "road_profiles.dxflog"), *report + "\r\n");
    // The .pro file is written next to the .cal file.
    EXPECT_TRUE(std::filesystem::exists(dir / "road.pro"));

    EXPECT_THAT(checkDxf(dxf), IsEmpty());
    const auto declared = declaredLayers(dxf);
    const auto entities = drawingEntities(dxf);
    for (const Entity& e : entities) {
        // Vertices and sequence ends are skipped; every other entity must sit on a declared layer.
        if (e.type != "SEQEND" && e.type != "VERTEX") {
            EXPECT_NE(std::find(declared.begin(), declared.end(), e.layer()), declared.end()) << e.type << " " << e.layer();
        }
    }
    std::vector<std::string> titles;
    for (const Entity* e : onLayer(entities, "TEXT", "RULE"))
        if (e->get("1").starts_with("Profile"))
            titles.push_back(e->get("1") + " y " + e->get("20"));
    // Bar lines at the lowest point 0.35; no rows (the points lie on layer 1). Profile 1
    // reaches 1.35: its bar line at -1.0, the title 0.55 r above; profile 10 reaches 0.40:
    // its bar line at -1.0 - 4 r - 0.05.
    EXPECT_THAT(titles, ElementsAre("Profile CP 1 y -0.175", "Profile LP 10 y -6.225"));
}

TEST_F(ProfileDrawing, CancelledDialogLeavesOnlyTheProFile)
{
    scope.host.profileDrawingAnswers.push_back([](ProfileDrawingFields&) { return false; });
    const auto dxf = dir / "road_profiles.dxf";
    EXPECT_FALSE(drawProfiles(computedRoadPoints(), {dir / "road.cal", dxf, {}, dataDir()}));
    // The .pro file is written before the dialog, so it outlasts a cancel, while neither the
    // drawing nor its log is made.
    EXPECT_TRUE(std::filesystem::exists(dir / "road.pro"));
    EXPECT_FALSE(std::filesystem::exists(dxf));
    EXPECT_FALSE(std::filesystem::exists(dir / "road_profiles.dxflog"));
}

TEST_F(ProfileDrawing, EditedPointsRebuildTheProfilesAndAskAgain)
{
    scope.host.profileDrawingAnswers.push_back([](ProfileDrawingFields& f) {
        // Setting opnieuw and handing back only profile 1's points makes the run rebuild the
        // profiles and ask again, now with one row.
        f.opnieuw = true;
        for (const CPro& point : f.points)
            if (point.profielnr == 1)
                f.editedPoints.push_back(point);
        return true;
    });
    const auto dxf = dir / "road_profiles.dxf";
    ASSERT_TRUE(drawProfiles(computedRoadPoints(), {dir / "road.cal", dxf, {}, dataDir()}));
    ASSERT_EQ(scope.host.profileDrawingRequests.size(), 2u);
    EXPECT_EQ(scope.host.profileDrawingRequests[1].rows.size(), 1u);
    const auto pro = readProRecords(dir / "road.pro");
    ASSERT_TRUE(pro.ok);
    EXPECT_EQ(pro.records.size(), 6u);
}

TEST_F(ProfileDrawing, MissingTemplateStopsAndLeavesTheOldDrawing)
{
    TempDir templates;
    // dxf3.dat is left out of the copied templates.
    for (const char* piece : {"dxf1.dat", "dxf2.dat", "dxf4.dat"})
        std::filesystem::copy_file(dataDir() / piece, templates / piece);
    const auto dxf = dir / "road_profiles.dxf";
    writeBytes(dxf, "old drawing");
    // The run stops before the old file is replaced, and its one message names the missing
    // template's path.
    EXPECT_FALSE(drawProfiles(computedRoadPoints(), {dir / "road.cal", dxf, {}, templates.path()}));
    ASSERT_EQ(scope.host.texts().size(), 1u);
    EXPECT_THAT(scope.host.texts()[0], HasSubstr((templates / "dxf3.dat").string()));
    EXPECT_EQ(readBytes(dxf), "old drawing");
    EXPECT_FALSE(std::filesystem::exists(dir / "road_profiles.dxflog"));
}

TEST_F(ProfileDrawing, ReportThatCannotBeSavedIsSaidOnceAndNotShown)
{
    const auto dxf = dir / "road_profiles.dxf";
    // A folder at the log's path makes writing the report fail.
    std::filesystem::create_directory(dir / "road_profiles.dxflog"); // in the report's way
    EXPECT_FALSE(drawProfiles(computedRoadPoints(), {dir / "road.cal", dxf, {}, dataDir()}));
    ASSERT_EQ(scope.host.texts().size(), 1u) << ::testing::PrintToString(scope.host.texts());
    EXPECT_TRUE(scope.host.texts()[0].starts_with("Error in writing to " + (dir / "road_profiles.dxflog").string()))
        << scope.host.texts()[0];
    // The failure is shown once as a message and no report is shown; the drawing, written before
    // the log, still passes checkDxf.
    EXPECT_THAT(scope.host.reports, IsEmpty());
    EXPECT_THAT(checkDxf(dxf), IsEmpty());
}

TEST_F(ProfileDrawing, NoProfilePointsWritesNothing)
{
    std::vector<CCpt> plain{computedPoint(1, "99", "0", 55, "1", 0, 0, 0)};
    EXPECT_FALSE(drawProfiles(plain, {dir / "road.cal", dir / "x.dxf", {}, dataDir()}));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"No profile points found in file."});
    // The only point is no profile point, so nothing is written, not even the .pro file.
    EXPECT_FALSE(std::filesystem::exists(dir / "road.pro"));
}

} // namespace
} // namespace meridan::testing
