// A surveyed job drawn as a topographic map and as a wire model, read back by ezdxf: every
// symbol stands on its point, every line runs through its points.

#include "drawing/topography.h"

#include "core/blocklist.h"
#include "core/catalogue.h"
#include "drawing/attributes.h"
#include "drawing/constructions.h"
#include "drawing/detailpoints.h"
#include "tests/support/constructionsim.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/dxfreaders.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One INSERT as read, with the ATTRIB lines that follow it gathered by tag.
struct ReadInsert {
    std::string block, layer;
    double x = 0, y = 0;
    std::map<std::string, std::string> attributes;
};
// vertices and bulges run in step: index i holds the bulge read with vertex i, 0 where the vertex
// had none.
struct ReadPolyline {
    std::string layer;
    bool closed = false;
    std::vector<SimPoint> vertices;
    std::vector<double> bulges;
};
struct ReadDrawing {
    std::vector<ReadInsert> inserts;
    std::vector<ReadPolyline> polylines;
    // Circles are kept as raw lines because the test only counts them.
    std::vector<std::string> circles;
};

// Reads the reader's output one line at a time, keyed by its first word: "INSERT block layer x y",
// "ATTRIB tag text", "POLYLINE layer closed" followed by vertices "x,y,z,bulge", and "CIRCLE".
// Each ATTRIB goes to the most recent INSERT, so the output order matters; an ATTRIB before any
// INSERT is dropped, and lines of any other kind are ignored.
ReadDrawing parse(const std::string& output)
{
    ReadDrawing drawing;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "INSERT") {
            ReadInsert insert;
            in >> insert.block >> insert.layer >> insert.x >> insert.y;
            drawing.inserts.push_back(insert);
        } else if (kind == "ATTRIB" && !drawing.inserts.empty()) {
            std::string tag, text;
            in >> tag;
            std::getline(in, text);
            // getline keeps the space that separated tag and text, so substr(1) strips it; the
            // rest may hold spaces or slashes, e.g. "30/400/Quercus".
            drawing.inserts.back().attributes[tag] = text.empty() ? text : text.substr(1);
        } else if (kind == "POLYLINE") {
            ReadPolyline polyline;
            int closed = 0;
            in >> polyline.layer >> closed;
            polyline.closed = closed != 0;
            std::string vertex;
            while (in >> vertex) {
                SimPoint p;
                double bulge = 0;
                char comma = 0;
                std::istringstream v(vertex);
                // comma soaks up each separator; if the bulge field is missing, the failed read
                // leaves bulge at 0.
                v >> p.x >> comma >> p.y >> comma >> p.z >> comma >> bulge;
                polyline.vertices.push_back(p);
                polyline.bulges.push_back(bulge);
            }
            drawing.polylines.push_back(polyline);
        } else if (kind == "CIRCLE") {
            drawing.circles.push_back(line);
        }
    }
    return drawing;
}

// Plan distance only: z is ignored, so a point 3 m east and 4 m north of the truth gives 5.
double planDistance(double x, double y, const SimPoint& truth) { return std::hypot(x - truth.x, y - truth.y); }

TEST(TopographyReaders, SurveyedJobReadBackByEzdxf)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    SurveySim sim;
    // The job adds the road, kerb and building whose computed corners (roadVertex, tangentStart,
    // fourthCorner, …) are checked against the polylines at the end.
    const ConstructionJob job = surveyConstructionJob(sim);
    // Symbols: a hydrant, a tree, a number symbol and a linked pair.
    const SimPoint gully{1030, 2030}, tree{1050, 2080}, valve{1090, 2070}, from{1100, 2010}, to{1110, 2030};
    // The code strings "55", "60" and "90" come back as block names, and 404 and 405 share code
    // "89" to make the linked pair.
    sim.detail(401, gully.x, gully.y, 5, "55", 1.3, 55);
    CCal& treeRecord = sim.detail(402, tree.x, tree.y, 5, "60", 1.3, 55, "12");
    // stam and kroon return in the tree's NUMBER attribute as "30/400/Quercus", together with the
    // name set for 12 below.
    treeRecord.stam = 30;
    treeRecord.kroon = 400;
    sim.detail(403, valve.x, valve.y, 5, "90", 1.3, 55, "07");
    sim.detail(404, from.x, from.y, 5, "89", 1.3, 55, "05");
    sim.detail(405, to.x, to.y, 5, "89", 1.3, 55, "05");

    // These three stations must come back as exactly three CFP inserts, each on its own
    // coordinates.
    const std::vector<CChp> stations = sim.controlStations({1, 2, 3});
    DetailPointOptions detailOptions;
    detailOptions.controlStations = stations;
    const DetailPointResult detail = computeDetailPoints(sim.records(), detailOptions);
    ASSERT_TRUE(detail.ok());
    DrawingList list = buildDrawingList2D(detail.points, ConstructionOptions{});
    // 404 and 405 get crossed values, K1/K2 and K2/K1; the test expects them drawn as the
    // two-vertex polyline on layer "5" from `from` to `to`.
    std::vector<CAttr> attributes(2);
    attributes[0].puntnr = 404;
    attributes[0].setVal(1, "K1");
    attributes[0].setVal(2, "K2");
    attributes[1].puntnr = 405;
    attributes[1].setVal(1, "K2");
    attributes[1].setVal(2, "K1");
    linkAttributes(list.points, attributes, list.report);

    // The block list supplies the layer that the gully insert must be on (entry 55's laag).
    const auto blocks = BlockList::parse(readBytes(dataDir() / "Meridan.bli"));
    ASSERT_TRUE(blocks);
    TreeNameList treeNames;
    treeNames.setName(12, "Quercus");
    TopographyInput input;
    input.drawingList = list.points;
    input.controlStations = stations;
    input.blocks = &*blocks;
    input.treeNames = &treeNames;
    TopographyOptions options;
    // With boomsoorten set, the test expects the tree insert on the layer named after its species
    // rather than on a block layer.
    options.boomsoorten = true;
    options.templateFolder = dataDir();
    const auto path = dir / "job01.dxf";
    std::string report;
    ASSERT_TRUE(writeTopographyDxf(path, input, options, report));
    EXPECT_EQ(report, "");
    ASSERT_THAT(checkDxf(path), IsEmpty());

    // The writing and the internal DXF check have already run, so a missing ezdxf only skips the
    // reader checks.
    const ReaderRun audit = ezdxfAudit(path);
    if (!audit.available)
        GTEST_SKIP() << "ezdxf is not installed (scripts/setup.sh installs python3-ezdxf)";
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;
    const ReaderRun read = ezdxfEntities(path);
    if (!read.available)
        GTEST_SKIP() << "the Python module of ezdxf is not installed";
    ASSERT_EQ(read.exitCode, 0) << read.output;
    const ReadDrawing drawing = parse(read.output);

    // The file rounding (0.1 mgon, 1 mm) keeps every measured point within 2 mm.
    constexpr double kRounding = 0.002;
    // Returns the first insert of that block. When there is none it records a failure and returns
    // a default insert at 0,0, so the distance checks that follow fail too rather than pass.
    auto insertOf = [&](const std::string& block) {
        for (const ReadInsert& insert : drawing.inserts)
            if (insert.block == block)
                return insert;
        ADD_FAILURE() << "no insert of block " << block;
        return ReadInsert{};
    };
    const ReadInsert gullyInsert = insertOf("55");
    EXPECT_LT(planDistance(gullyInsert.x, gullyInsert.y, gully), kRounding);
    EXPECT_EQ(gullyInsert.layer, blocks->entry(55).laag);
    const ReadInsert treeInsert = insertOf("60");
    EXPECT_LT(planDistance(treeInsert.x, treeInsert.y, tree), kRounding);
    EXPECT_EQ(treeInsert.layer, "Quercus");
    EXPECT_EQ(treeInsert.attributes.at("NUMBER"), "30/400/Quercus");
    const ReadInsert valveInsert = insertOf("90");
    EXPECT_LT(planDistance(valveInsert.x, valveInsert.y, valve), kRounding);
    EXPECT_EQ(valveInsert.layer, "7");
    EXPECT_EQ(valveInsert.attributes.at("ATT1"), "403");
    int controlStations = 0;
    for (const ReadInsert& insert : drawing.inserts)
        if (insert.block == "CFP") {
            ++controlStations;
            // The CFP attribute carries the station number, which is used to look up the simulated
            // point; the tolerance is 0.1 mm here.
            const int number = std::stoi(insert.attributes.at("CFP"));
            EXPECT_LT(planDistance(insert.x, insert.y, sim.at(number)), 1e-4) << number;
        }
    EXPECT_EQ(controlStations, 3);

    // Road, kerb with its arc, building closed on its constructed corner, the linked pair.
    ASSERT_EQ(drawing.polylines.size(), 4u) << read.output;
    const ReadPolyline& road = drawing.polylines[0];
    ASSERT_EQ(road.vertices.size(), 3u);
    EXPECT_LT(planDistance(road.vertices[1].x, road.vertices[1].y, job.roadVertex), kRounding);
    const ReadPolyline& kerb = drawing.polylines[1];
    ASSERT_EQ(kerb.vertices.size(), 5u); // 201, 202, 203 (arc start), 205, 206
    // The arc's tangent points are computed rather than measured, hence a 5 mm bound instead of
    // kRounding.
    EXPECT_LT(planDistance(kerb.vertices[2].x, kerb.vertices[2].y, job.tangentStart), 0.005);
    EXPECT_LT(planDistance(kerb.vertices[3].x, kerb.vertices[3].y, job.tangentEnd), 0.005);
    // A quarter circle turning left (counter-clockwise): bulge tan(100 gon / 4).
    EXPECT_NEAR(kerb.bulges[2], std::tan(M_PI / 8), 0.001);
    EXPECT_EQ(kerb.layer, "0");
    const ReadPolyline& building = drawing.polylines[2];
    // The close after the completed rectangle has become its last side, back to D.
    ASSERT_EQ(building.vertices.size(), 5u);
    // The closing vertex 4 and the first vertex 0 must both lie on the constructed fourth corner.
    EXPECT_LT(planDistance(building.vertices[4].x, building.vertices[4].y, job.fourthCorner), 0.003);
    EXPECT_LT(planDistance(building.vertices[0].x, building.vertices[0].y, job.fourthCorner), 0.003);
    EXPECT_LT(planDistance(building.vertices[3].x, building.vertices[3].y, job.thirdCorner), 0.003);
    const ReadPolyline& pair = drawing.polylines[3];
    EXPECT_EQ(pair.layer, "5");
    ASSERT_EQ(pair.vertices.size(), 2u);
    EXPECT_LT(planDistance(pair.vertices[0].x, pair.vertices[0].y, from), kRounding);
    EXPECT_LT(planDistance(pair.vertices[1].x, pair.vertices[1].y, to), kRounding);
    // Crown and trunk of the tree.
    EXPECT_EQ(drawing.circles.size(), 2u);

    // ogrinfo comes last, so its absence skips only this final check.
    const ReaderRun summary = ogrinfo(path, true);
    if (!summary.available)
        GTEST_SKIP() << "ogrinfo is not installed (scripts/setup.sh installs gdal-bin)";
    EXPECT_EQ(summary.exitCode, 0) << summary.output;
}

} // namespace
} // namespace meridan::testing
