// The control overview, the block table and the coordinate drawing read back by ezdxf and
// GDAL: each entity where it belongs, and no reader complains.

#include "drawing/overviews.h"

#include "core/catalogue.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/dxfreaders.h"
#include "tests/support/fixtures.h"
#include "tests/support/pointrecords.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>


namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The drawing passes the strict check, ezdxf's audit and GDAL; returns what ezdxf reads, or
// nothing when ezdxf is not installed.
std::optional<std::vector<std::string>> readBack(const std::filesystem::path& dxf)
{
    // EXPECT is used rather than ASSERT so that one failed check still lets the readers run and
    // report. Only a missing ezdxf ends the function early, with nullopt. GDAL is checked only
    // when it is present.
    EXPECT_THAT(checkDxf(dxf), IsEmpty());
    const ReaderRun audit = ezdxfAudit(dxf);
    if (!audit.available)
        return std::nullopt;
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;
    const ReaderRun gdal = ogrinfo(dxf, false);
    if (gdal.available) {
        EXPECT_EQ(gdal.exitCode, 0) << gdal.output;
    }
    // The returned lines keep the order in which ezdxf lists the entities, and the tests compare
    // them element by element.
    const ReaderRun entities = ezdxfEntities(dxf);
    EXPECT_EQ(entities.exitCode, 0) << entities.output;
    return outputLines(entities.output);
}

// Each test gets English messages, a scripted host and a fresh temporary folder.
class OverviewReaders : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    ScriptedHostScope scripted;
    TempDir dir;
};

TEST_F(OverviewReaders, ControlOverview)
{
    const std::vector<CChp> stations{chpRecord(1001, 100, 200), chpRecord(1002, 150.5, 260.25), chpRecord(1003, 90, 310)};
    const std::vector<CChp> benchmarks{chpRecord(501, 120, 210), chpRecord(502, 140, 290)};
    ControlOverview overview;
    overview.stations = stations;
    overview.benchmarks = benchmarks;
    overview.scale = 200;
    overview.templateFolder = dataDir();
    const auto dxf = dir / "survey_controlpoints.dxf";
    ASSERT_TRUE(writeControlOverviewDxf(dxf, overview));
    const auto read = readBack(dxf);
    if (!read)
        GTEST_SKIP() << "ezdxf is not installed";
    // Stations come back as CFP inserts on layer CFP and benchmarks as block 88 on layer CHP. Each
    // keeps the order given and is followed by its number as an attribute.
    EXPECT_THAT(*read, ElementsAre("INSERT CFP CFP 100.0 200.0 0.0", "ATTRIB CFP 1001",
                                   "INSERT CFP CFP 150.5 260.25 0.0", "ATTRIB CFP 1002",
                                   "INSERT CFP CFP 90.0 310.0 0.0", "ATTRIB CFP 1003",
                                   "INSERT 88 CHP 120.0 210.0 0.0", "ATTRIB NUMBER 501",
                                   "INSERT 88 CHP 140.0 290.0 0.0", "ATTRIB NUMBER 502"));
}

TEST_F(OverviewReaders, ControlOverviewWithErrorEllipses)
{
    const std::vector<CChp> stations{chpRecord(1001, 100, 200), chpRecord(1002, 150.5, 260.25)};
    // 1002's major axis of 2 mm points north-east; 77 is no station and gets no ellipse.
    const std::vector<StationEllipse> ellipses{{1002, 0.002, 0.001, 50}, {77, 0.003, 0.002, 0}};
    ControlOverview overview;
    overview.stations = stations;
    overview.ellipses = ellipses;
    overview.templateFolder = dataDir();
    const auto dxf = dir / "survey_controlpoints.dxf";
    ASSERT_TRUE(writeControlOverviewDxf(dxf, overview));
    const auto read = readBack(dxf);
    if (!read)
        GTEST_SKIP() << "ezdxf is not installed";
    // Two stations give four lines, an insert and an attribute each. The ellipse of 1002 and its
    // caption make six, so a line for 77 would break this count.
    ASSERT_EQ(read->size(), 6u);
    EXPECT_EQ((*read)[5], "TEXT ELLIPSES Error ellipses enlarged 1000x");
    std::istringstream polyline((*read)[4]);
    std::string type, layer;
    int closed = 0;
    // The line holds POLYLINE, the layer, the closed flag and then the vertices as x,y,z,bulge. A
    // flag of 1 marks the ellipse as closed.
    polyline >> type >> layer >> closed;
    EXPECT_EQ(type + " " + layer, "POLYLINE ELLIPSES");
    EXPECT_EQ(closed, 1);
    std::vector<std::pair<double, double>> vertices;
    for (std::string vertex; polyline >> vertex;) {
        double x = 0, y = 0;
        // Only the first two numbers of each x,y,z,bulge vertex are read.
        ASSERT_EQ(std::sscanf(vertex.c_str(), "%lf,%lf", &x, &y), 2) << vertex;
        vertices.emplace_back(x, y);
    }
    // With 80 vertices, 20 steps make a quarter turn of 100 gon. Vertex 0 therefore lies on the
    // major axis and vertex 20 on the minor one.
    ASSERT_EQ(vertices.size(), 80u);
    // The end of the major axis 2 m (2 mm enlarged) along bearing 50 gon, the end of the
    // minor axis 1 m along 150 gon.
    const double half = std::sqrt(0.5);
    // At bearing 50 gon, half a right angle from north, the 2 m axis splits into 2·√0.5 east and
    // 2·√0.5 north. At 150 gon, the 1 m axis gives √0.5 east and √0.5 south.
    EXPECT_NEAR(vertices[0].first, 150.5 + 2 * half, 1e-9);
    EXPECT_NEAR(vertices[0].second, 260.25 + 2 * half, 1e-9);
    EXPECT_NEAR(vertices[20].first, 150.5 + half, 1e-9);
    EXPECT_NEAR(vertices[20].second, 260.25 - half, 1e-9);
}

TEST_F(OverviewReaders, BlockOverview)
{
    // Block 86 is marked used but has no entry in the block list, and nothing of it appears in the
    // drawing. Blocks 55 and 57 do appear.
    BlockUsage usage = loadBlockUsage(dir / "survey07.cal");
    usage.markBlockUsed(55);
    usage.markBlockUsed(86);
    usage.markBlockUsed(57);
    BlockList blocks;
    // Block 55 has an attribute text and layer SEWER, so it is inserted there with ATT1 "Level"
    // and an empty ATT2. Block 57 has neither and goes on layer 0 with no attributes.
    blocks.entry(55) = {55, "Gully", "Level", "", "SEWER", false, ""};
    blocks.entry(57) = {57, "Cable marker", "", "", "", false, ""};
    const auto dxf = dir / "survey_blocks.dxf";
    // The name "survey" ends up in the frame's title text.
    ASSERT_TRUE(writeBlockOverviewDxf(dxf, usage, blocks, "survey", 500, dataDir()));
    const auto read = readBack(dxf);
    if (!read)
        GTEST_SKIP() << "ezdxf is not installed";
    // Rows are 3.4 high, with each symbol at mid-height, y −1.7 and −5.1. The frame runs from x
    // −3.4 to 27.5, has a title band from 0 to 3.4 and ends at y −6.8, two rows down.
    EXPECT_THAT(*read, ElementsAreArray(std::vector<std::string>{
                           "INSERT 55 SEWER 2.0 -1.7 0.0", "ATTRIB ATT1 Level", "ATTRIB ATT2 ",
                           "TEXT BLOCKS Gully", "TEXT BLOCKS 55",
                           "INSERT 57 0 2.0 -5.1 0.0", "TEXT BLOCKS Cable marker", "TEXT BLOCKS 57",
                           "POLYLINE FRAME 0 -3.4,0.0,0.0,0 27.5,0.0,0.0,0",
                           "POLYLINE FRAME 0 -3.4,-3.4,0.0,0 27.5,-3.4,0.0,0",
                           "TEXT FRAME Used blocks in survey",
                           "POLYLINE FRAME 0 9.35,0.0,0.0,0 9.35,-6.8,0.0,0",
                           "POLYLINE FRAME 0 0.0,0.0,0.0,0 0.0,-6.8,0.0,0",
                           "POLYLINE FRAME 0 -3.4,-6.8,0.0,0 -3.4,3.4,0.0,0 27.5,3.4,0.0,0 27.5,-6.8,0.0,0 "
                           "-3.4,-6.8,0.0,0"}));
}

TEST_F(OverviewReaders, CoordinateDrawingIn3D)
{
    // Point 12 has no known height. It is drawn at height 0 with an empty second attribute and
    // gets no height text. Point 11 shows 5.25 on HTXT and its code in ATT2. The 3D connection
    // line ends at z 0 at point 12.
    const std::vector<CCoo> records{cooRow(11, 100, 200, 5.25, "kerb"), cooRow(12, 110, 200, kUnknownHeight)};
    CoordinateDrawingSettings settings;
    settings.opt3d = true;
    const auto dxf = dir / "points.dxf";
    ASSERT_TRUE(writeCoordinateDrawing(dxf, records, settings, dataDir()));
    const auto read = readBack(dxf);
    if (!read)
        GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_THAT(*read, ElementsAre("INSERT 90 points 100.0 200.0 5.25", "ATTRIB ATT1 11", "ATTRIB ATT2 kerb",
                                   "INSERT 90 points 110.0 200.0 0.0", "ATTRIB ATT1 12", "ATTRIB ATT2 ",
                                   "TEXT HTXT 5.25",
                                   "POLYLINE connection 0 100.0,200.0,5.25,0 110.0,200.0,0.0,0"));
}

} // namespace
} // namespace meridan::testing
