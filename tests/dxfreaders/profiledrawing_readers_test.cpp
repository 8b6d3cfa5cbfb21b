// The road survey's profile drawing read back by ezdxf and GDAL: sound for both, and every
// entity on the layer its kind belongs on.

#include "profiles/profiledrawing.h"

#include "core/catalogue.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/dxfreaders.h"
#include "tests/support/fixtures.h"
#include "tests/support/roadsim.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace meridan::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(ProfileDrawingReaders, RoadSurveyReadsBackWithEveryEntityOnItsLayer)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    // The callback fills the dialog's fields: maatlaag "1,2", the extra height line with
    // lijnhoogte 1.0, oppervlakten on layer 1, and row 2 reversed. It then returns true.
    scope.host.profileDrawingAnswers.push_back([](ProfileDrawingFields& f) {
        f.maatlaag = "1,2";
        f.extraHoogtelijn = true;
        f.lijnhoogte = "1.0";
        f.oppervlakten = true;
        f.oppervlaktelaag = "1";
        f.rows[2].reverse = true;
        return true;
    });
    TempDir dir;
    const auto dxf = dir / "road_profiles.dxf";
    // On failure, the texts the scripted host received are printed.
    ASSERT_TRUE(drawProfiles(computedRoadPoints(), {dir / "road.cal", dxf, {}, dataDir()}))
        << ::testing::PrintToString(scope.host.texts());
    ASSERT_THAT(checkDxf(dxf), IsEmpty());

    const ReaderRun audit = ezdxfAudit(dxf);
    if (!audit.available)
        GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;
    EXPECT_TRUE(opensOnTheDrawing(ezdxfOpeningView(dxf)));

    const ReaderRun entities = ezdxfEntities(dxf);
    ASSERT_EQ(entities.exitCode, 0) << entities.output;
    // Where each kind of entity belongs.
    const std::map<std::string, std::string> blockLayers{{"WA_PROF", "water"}, {"WS", "water"}};
    // Every polyline and text must stand on one of these layers, and every insert must be one of
    // the two water blocks on layer water. Any other kind of entity fails the test.
    const std::set<std::string> polylineLayers{"82", "83", "MEAS1", "MEAS2", "77", "RULE", "9"};
    const std::set<std::string> textLayers{"82", "83", "MEAS1", "MEAS2", "RULE", "PROF_AREA"};
    std::map<std::string, int> counts;
    std::istringstream lines(entities.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind, first, second;
        in >> kind >> first >> second;
        if (kind == "INSERT") {
            // The ASSERT comes first so that at() below never meets a block missing from the map.
            ASSERT_TRUE(blockLayers.contains(first)) << line;
            EXPECT_EQ(second, blockLayers.at(first)) << line;
        } else if (kind == "POLYLINE") {
            EXPECT_TRUE(polylineLayers.contains(first)) << line;
        } else if (kind == "TEXT") {
            EXPECT_TRUE(textLayers.contains(first)) << line;
        } else {
            ADD_FAILURE() << "unexpected entity: " << line;
        }
        // Entities are counted by kind and layer. For an insert the layer is the second token; for
        // the others it is the first.
        ++counts[kind + " " + (kind == "INSERT" ? second : first)];
    }
    // Every kind drawn: three profiles' lines, ticks, rule, dimension lines, extra lines,
    // water symbols, texts.
    for (const char* key : {"POLYLINE 83", "POLYLINE 82", "POLYLINE 77", "POLYLINE RULE", "POLYLINE MEAS1",
                            "POLYLINE 9", "INSERT water", "TEXT RULE", "TEXT PROF_AREA", "TEXT MEAS2"})
        EXPECT_GT(counts[key], 0) << key;

    const ReaderRun gdal = ogrinfo(dxf, true);
    if (gdal.available) {
        EXPECT_EQ(gdal.exitCode, 0) << gdal.output;
    }

    // The render runs last because a skip returns from the test, and placed earlier it would leave
    // the checks above unrun.
    const ReaderRun render = keepDrawingForALook(dxf, "profiles");
    if (!render.available)
        GTEST_SKIP() << "python3-matplotlib is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(render.exitCode, 0) << render.output;
}

// The polylines and texts of a drawing as the file holds them.
struct DrawnLine {
    // Only the layer and the x and y of each vertex are kept; heights are dropped.
    std::string layer;
    std::vector<std::pair<double, double>> vertices;
};
struct DrawnText {
    std::string layer, text;
    // Each field stays 0 when its entity has no such group code.
    double x = 0, y = 0, height = 0, rotation = 0;
};
// The entity section is read as alternating group-code and value lines. A code 0 starts an entity:
// POLYLINE and TEXT open a record, VERTEX adds to the last polyline, and other kinds match no
// branch. A VERTEX therefore needs a POLYLINE before it, and each code 20 needs the code 10 of its
// own vertex.
void readLinesAndTexts(const std::string& bytes, std::vector<DrawnLine>& lines, std::vector<DrawnText>& texts)
{
    const std::vector<std::string> entities = dxfEntityLines(bytes);
    std::string type;
    // The condition i + 1 < size leaves out a trailing code that has no value.
    for (std::size_t i = 0; i + 1 < entities.size(); i += 2) {
        const std::string& code = entities[i];
        const std::string& value = entities[i + 1];
        if (code == "0") {
            type = value;
            if (type == "POLYLINE")
                lines.push_back({});
            else if (type == "TEXT")
                texts.push_back({});
            continue;
        }
        // Under the DXF group codes, 8 is the layer, 10 and 20 are x and y, 1 is the text, 40 its
        // height and 50 its rotation.
        if (type == "POLYLINE" && code == "8")
            lines.back().layer = value;
        else if (type == "VERTEX" && code == "10")
            lines.back().vertices.push_back({std::stod(value), 0});
        else if (type == "VERTEX" && code == "20")
            lines.back().vertices.back().second = std::stod(value);
        else if (type == "TEXT") {
            DrawnText& t = texts.back();
            if (code == "8")
                t.layer = value;
            else if (code == "1")
                t.text = value;
            else if (code == "10")
                t.x = std::stod(value);
            else if (code == "20")
                t.y = std::stod(value);
            else if (code == "40")
                t.height = std::stod(value);
            else if (code == "50")
                t.rotation = std::stod(value);
        }
    }
}

// Cross profile 1 measured from its right end to its left, with the point at the right
// verge measured last: the line from the first to the last point measured points away from
// the profile. Its stations still count from its left end, it runs rightwards from the
// caption room, and every dimension text stands at its dimension line.
TEST(ProfileDrawingReaders, AProfileMeasuredInAnyOrderRunsRightwardsFromStationZero)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    scope.host.profileDrawingAnswers.push_back([](ProfileDrawingFields& f) {
        f.maatlaag = "1";
        return true;
    });
    std::vector<CCpt> points;
    // Profile 1's points are gathered into groups. A point coded 00 joins the group of the point
    // before it, and any other point starts a new group. The first point of profile 1 must
    // therefore not be coded 00.
    std::vector<std::vector<CCpt>> crossProfile1; // each point with its "00" record
    for (const CCpt& point : computedRoadPoints()) {
        if (point.verwijsnr != "1") {
            points.push_back(point);
            continue;
        }
        if (point.tc == "00")
            crossProfile1.back().push_back(point);
        else
            crossProfile1.push_back({point});
    }
    // Reversing and then rotating by one moves the group that lands first after the reversal to
    // the very end.
    std::reverse(crossProfile1.begin(), crossProfile1.end());
    std::rotate(crossProfile1.begin(), crossProfile1.begin() + 1, crossProfile1.end()); // 105 ... 101, 106
    // Points of the other profiles keep their order. The reordered groups of profile 1 are
    // appended after them, each point still followed by its 00 records.
    for (const auto& group : crossProfile1)
        points.insert(points.end(), group.begin(), group.end());

    TempDir dir;
    const auto dxf = dir / "road_profiles.dxf";
    ASSERT_TRUE(drawProfiles(points, {dir / "road.cal", dxf, {}, dataDir()}))
        << ::testing::PrintToString(scope.host.texts());
    ASSERT_THAT(checkDxf(dxf), IsEmpty());

    std::vector<DrawnLine> lines;
    std::vector<DrawnText> texts;
    readLinesAndTexts(readBytes(dxf), lines, texts);
    // The height works out as 0.2 × 0.9 = 0.18. This is also how far a dimension text may stand
    // from its line.
    const double ht = 100 / 500.0 * 0.9; // the text height of text scale 100
    // This leaves room of 3 for the captions left of station 0; no vertex may lie further left.
    const double captionRoom = 2 * 1.5;
    double leftmostStation = 1e9;
    std::vector<double> dimensionLines;
    for (const DrawnLine& line : lines) {
        EXPECT_GE(line.vertices.size(), 2u) << line.layer;
        for (const auto& [x, y] : line.vertices) {
            EXPECT_GE(x, -captionRoom - 1e-9) << line.layer;
            // On layers 82 and 83, the smallest x must be 0, so the stations count from the
            // profile's left end.
            if (line.layer == "82" || line.layer == "83")
                leftmostStation = std::min(leftmostStation, x);
        }
        // A dimension line's position is the x of its first vertex.
        if (line.layer.starts_with("MEAS"))
            dimensionLines.push_back(line.vertices.front().first);
    }
    EXPECT_NEAR(leftmostStation, 0.0, 1e-9);
    ASSERT_FALSE(dimensionLines.empty());
    int dimensionTexts = 0;
    for (const DrawnText& text : texts) {
        if (!text.layer.starts_with("MEAS"))
            continue;
        ++dimensionTexts;
        double nearest = 1e9;
        for (double x : dimensionLines)
            nearest = std::min(nearest, std::abs(text.x - x));
        // Each MEAS text must lie within one text height, 0.18, of some dimension line.
        EXPECT_LE(nearest, ht) << text.text << " at " << text.x;
    }
    EXPECT_GE(dimensionTexts, 8); // height and distance of the four surface points of profile 1 at least

    // The readers run only after the geometry checks, so a missing ezdxf skips just this part and
    // the checks above still count.
    const ReaderRun audit = ezdxfAudit(dxf);
    if (!audit.available)
        GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;
    EXPECT_TRUE(opensOnTheDrawing(ezdxfOpeningView(dxf)));
}

} // namespace
} // namespace meridan::testing
