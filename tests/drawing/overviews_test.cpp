// The control overview, the block table and the coordinate drawing: where each symbol,
// label, text and line lands, checked against the rules of each drawing.

#include "drawing/overviews.h"

#include "core/catalogue.h"
#include "drawing/geometry.h"
#include "tests/drawing/topography_support.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/fixtures.h"
#include "tests/support/pointrecords.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Absolute tolerance for every coordinate, height and text size compared below.
constexpr double kTolerance = 1e-9;

// An entity's insertion or start point (groups 10, 20, 30).
void expectAt(const Entity& entity, double x, double y, double z = 0.0)
{
    EXPECT_NEAR(entity.number("10"), x, kTolerance) << entity.type;
    EXPECT_NEAR(entity.number("20"), y, kTolerance) << entity.type;
    EXPECT_NEAR(entity.number("30"), z, kTolerance) << entity.type;
}

// Keeps the entities of one type in drawing order, so callers can pair them by index, such as the
// second INSERT with the third and fourth ATTRIB.
std::vector<Entity> ofType(const std::vector<Entity>& entities, const std::string& type)
{
    std::vector<Entity> found;
    std::copy_if(entities.begin(), entities.end(), std::back_inserter(found),
                 [&](const Entity& entity) { return entity.type == type; });
    return found;
}

// The vertices of every polyline, in order, as (x, y, z) triples.
std::vector<std::vector<Point3D>> polylines(const std::vector<Entity>& entities)
{
    std::vector<std::vector<Point3D>> lines;
    for (const Entity& entity : entities) {
        // Each POLYLINE opens a new vertex list and every VERTEX after it goes into the latest
        // list; SEQEND and all other entity types are passed over.
        if (entity.type == "POLYLINE")
            lines.emplace_back();
        else if (entity.type == "VERTEX")
            lines.back().push_back({entity.number("10"), entity.number("20"), entity.number("30")});
    }
    return lines;
}

void expectVertices(const std::vector<Point3D>& line, const std::vector<Point3D>& expected)
{
    // ASSERT_EQ in a helper returns only from the helper, so on a size mismatch the vertices are
    // not compared but the test goes on.
    ASSERT_EQ(line.size(), expected.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_NEAR(line[i].x, expected[i].x, kTolerance) << "vertex " << i;
        EXPECT_NEAR(line[i].y, expected[i].y, kTolerance) << "vertex " << i;
        EXPECT_NEAR(line[i].z, expected[i].z, kTolerance) << "vertex " << i;
    }
}

class OverviewsTest : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    // The drawing at `path()`, after the strict check and the check that every layer it
    // uses is declared.
    std::vector<Entity> written() const
    {
        // The strict check must report no problems; then each entity carrying a layer name must
        // find it in the layer table, while entities with an empty layer are left unchecked.
        EXPECT_THAT(checkDxf(path()), IsEmpty());
        const std::vector<std::string> declared = declaredLayers(path());
        const std::vector<Entity> entities = drawingEntities(path());
        for (const Entity& entity : entities) {
            if (!entity.layer().empty()) {
                EXPECT_TRUE(std::find(declared.begin(), declared.end(), entity.layer()) != declared.end())
                    << entity.type << " on undeclared layer \"" << entity.layer() << "\"";
            }
        }
        return entities;
    }

    // Every test writes to this one name in its own temporary folder, so a test that writes
    // several times must remove the file before checking whether it exists.
    std::filesystem::path path() const { return dir / "overview.dxf"; }

    // Catches the messages the code under test shows, read back through host.texts().
    ScriptedHostScope scripted;
    TempDir dir;
};

// --- Control overview ---------------------------------------------------------------------

TEST_F(OverviewsTest, ControlOverviewPlacesStationsAndBenchmarksWithTheirNumbers)
{
    const std::vector<CChp> stations{chpRecord(1001, 100, 200), chpRecord(1002, 150.5, 260.25), chpRecord(1003, 90, 310)};
    const std::vector<CChp> benchmarks{chpRecord(501, 120, 210, 3.25), chpRecord(502, 140, 290, 4.5)};
    struct Case {
        int scale;
        double s;
    };
    // The symbol scale is the drawing scale divided by 500: 1 gives 0.002, 200 gives 0.4 and 500
    // gives 1.0.
    for (const Case& c : {Case{1, 0.002}, Case{200, 0.4}, Case{500, 1.0}}) {
        SCOPED_TRACE(c.scale);
        ControlOverview overview;
        overview.stations = stations;
        overview.benchmarks = benchmarks;
        overview.scale = c.scale;
        overview.templateFolder = dataDir();
        ASSERT_TRUE(writeControlOverviewDxf(path(), overview));
        const std::vector<Entity> entities = written();
        // Five points with three entities each (INSERT, ATTRIB, SEQEND), stations first; no height
        // texts are written because no height unit is set.
        ASSERT_EQ(entities.size(), 15u);
        for (std::size_t i = 0; i < stations.size(); ++i) {
            const CChp& p = stations[i];
            // Station i occupies entities 3i to 3i+2, so the first benchmark starts at index 9.
            const Entity& insert = entities[3 * i];
            const Entity& attrib = entities[3 * i + 1];
            EXPECT_EQ(insert.type, "INSERT");
            EXPECT_EQ(insert.get("2"), "CFP");
            EXPECT_EQ(insert.layer(), "CFP");
            expectAt(insert, p.x, p.y);
            EXPECT_NEAR(insert.number("41"), c.s, kTolerance);
            EXPECT_EQ(attrib.get("2"), "CFP");
            EXPECT_EQ(attrib.get("1"), std::to_string(p.puntnr));
            // The number sits one symbol unit up and to the right of the station; at scale 200
            // that is 0.4 in x and in y.
            expectAt(attrib, p.x + c.s, p.y + c.s);
            EXPECT_EQ(entities[3 * i + 2].type, "SEQEND");
        }
        for (std::size_t i = 0; i < benchmarks.size(); ++i) {
            const CChp& p = benchmarks[i];
            const Entity& insert = entities[9 + 3 * i];
            const Entity& attrib = entities[9 + 3 * i + 1];
            EXPECT_EQ(insert.get("2"), "88");
            EXPECT_EQ(insert.layer(), "CHP");
            expectAt(insert, p.x, p.y); // in the plane, whatever the height
            EXPECT_EQ(attrib.get("2"), "NUMBER");
            EXPECT_EQ(attrib.get("1"), std::to_string(p.puntnr));
            // The benchmark number goes 2.1 units right and one unit down: at scale 500 the
            // benchmark at (120, 210) has its number at (122.1, 209).
            expectAt(attrib, p.x + 2.1 * c.s, p.y - c.s);
            EXPECT_EQ(entities[9 + 3 * i + 2].type, "SEQEND");
        }
        // Only layer 0 and the two used layers are declared; no height text layer appears.
        EXPECT_THAT(declaredLayers(path()), UnorderedElementsAre("0", "CFP", "CHP"));
        // In the colours the topographic drawing gives them: stations red, staffs magenta.
        EXPECT_EQ(declaredLayerColours(path())["CFP"], "1");
        EXPECT_EQ(declaredLayerColours(path())["CHP"], "6");
    }
    // Writing at all three scales shows no message.
    EXPECT_THAT(scripted.host.texts(), IsEmpty());
}

TEST_F(OverviewsTest, ControlOverviewWithoutStationsWritesNothing)
{
    const std::vector<CChp> benchmarks{chpRecord(501, 120, 210, 3.25)};
    ControlOverview overview;
    overview.benchmarks = benchmarks;
    overview.templateFolder = dataDir();
    // Benchmarks alone are not enough: the writer refuses, shows one warning and creates no file.
    EXPECT_FALSE(writeControlOverviewDxf(path(), overview));
    EXPECT_THAT(scripted.host.texts(), ElementsAre("No known control stations"));
    EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(OverviewsTest, ControlOverviewWritesBenchmarkHeightsWhenAsked)
{
    const std::vector<CChp> stations{chpRecord(1001, 100, 200)};
    const std::vector<CChp> benchmarks{chpRecord(501, 120, 210, 3.25), chpRecord(502, 140, 290)};
    ControlOverview overview;
    overview.stations = stations;
    overview.benchmarks = benchmarks;
    overview.benchmarkHeightUnit = "mm";
    overview.templateFolder = dataDir();
    ASSERT_TRUE(writeControlOverviewDxf(path(), overview));
    // With a height unit set, each benchmark that has a height gets a text on HTXT; mm gives three
    // decimals, so 3.25 is written 3.250.
    const std::vector<Entity> texts = ofType(written(), "TEXT");
    ASSERT_EQ(texts.size(), 1u); // 502 has no height
    EXPECT_EQ(texts[0].layer(), "HTXT");
    EXPECT_EQ(texts[0].get("1"), "3.250");
    // The text stays in the plane at z 0 although the benchmark height is 3.25.
    EXPECT_NEAR(texts[0].number("30"), 0.0, kTolerance);
}

TEST_F(OverviewsTest, ControlOverviewNameLeavesOutTheFileIndex)
{
    // The trailing file index is dropped before _controlpoints.dxf is added in the same folder,
    // and the extension matches in any case.
    EXPECT_EQ(controlOverviewName("/jobs/survey07.cal"), std::filesystem::path("/jobs/survey_controlpoints.dxf"));
    EXPECT_EQ(controlOverviewName("/jobs/survey.cal"), std::filesystem::path("/jobs/survey_controlpoints.dxf"));
    EXPECT_EQ(controlOverviewName("/jobs/survey5.CAL"), std::filesystem::path("/jobs/survey_controlpoints.dxf"));
    // Two digits at most: the third stays in the name.
    EXPECT_EQ(controlOverviewName("/jobs/1207a101.cal"), std::filesystem::path("/jobs/1207a1_controlpoints.dxf"));
}

// --- Block overview -----------------------------------------------------------------------

struct Usage {
    // The file index of the survey calculation that used the block, and the block number to mark
    // as used.
    int fileIndex;
    int block;
};

// The usage record of /jobs/survey07.cal (file index 7) with `marks` set, through the files
// the topography export writes.
BlockUsage usageOf(const TempDir& dir, std::vector<Usage> marks)
{
    // Each mark is loaded, set and saved on its own, so the final load of survey07.cal has to see
    // marks saved under other file indices too, as the sister-calculation cases expect.
    for (const Usage& mark : marks) {
        BlockUsage usage = loadBlockUsage(dir / ("survey" + std::to_string(mark.fileIndex) + ".cal"));
        usage.markBlockUsed(mark.block);
        EXPECT_TRUE(usage.saveBlockUsage());
    }
    return loadBlockUsage(dir / "survey07.cal");
}

TEST_F(OverviewsTest, BlockOverviewListsEveryUsedBlockButTheReservedOnes)
{
    // Every block from 50 to 99, all marked by file index 7.
    std::vector<Usage> all;
    for (int block = 50; block <= 99; ++block)
        all.push_back({7, block});
    // Blocks 83 to 89 never appear in the overview: 33 blocks from 50 to 82 and 10 from 90 to 99
    // leave the 43 counted at the end.
    std::vector<int> listable;
    for (int block = 50; block <= 99; ++block)
        if (block < 83 || block > 89)
            listable.push_back(block);
    struct Case {
        const char* what;
        std::vector<Usage> marks;
        std::vector<int> rows; // empty: message 244 and no file
    };
    // Rows come out in ascending block order whatever order the marks were made in, and blocks
    // used only by another file index of the same survey are listed as well.
    const std::vector<Case> cases{
        {"a symbol and a height text", {{7, 55}, {7, 86}}, {55}},
        {"height texts only", {{7, 86}}, {}},
        {"benchmarks and profile marks only", {{7, 83}, {7, 88}, {3, 89}}, {}},
        {"a sister calculation's symbols", {{7, 86}, {3, 60}, {12, 52}}, {52, 60}},
        {"only a sister calculation used blocks", {{3, 60}}, {}},
        {"the first and the last block", {{7, 99}, {7, 50}}, {50, 99}},
        {"every block", all, listable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir jobs;
        const BlockUsage usage = usageOf(jobs, c.marks);
        // Messages from saving the usage and the file from the previous case are cleared, so each
        // case sees only its own result.
        scripted.host.messages.clear();
        std::filesystem::remove(path());
        // An empty block list and scale 500 are enough here, because only the block numbers are
        // compared.
        const bool written = writeBlockOverviewDxf(path(), usage, BlockList(), "survey", 500, dataDir());
        EXPECT_EQ(written, !c.rows.empty());
        EXPECT_EQ(std::filesystem::exists(path()), !c.rows.empty());
        if (c.rows.empty()) {
            EXPECT_THAT(scripted.host.texts(), ElementsAre("No blocks found in export topography."));
            continue;
        }
        EXPECT_THAT(scripted.host.texts(), IsEmpty());
        std::vector<int> drawn;
        // this-> is needed because the local bool written hides the fixture's written().
        for (const Entity& insert : ofType(this->written(), "INSERT"))
            drawn.push_back(std::stoi(insert.get("2")));
        EXPECT_EQ(drawn, c.rows);
    }
    EXPECT_EQ(listable.size(), 43u);
}

TEST_F(OverviewsTest, BlockOverviewRowsAndFrameFollowTheTableMeasures)
{
    TempDir jobs;
    const BlockUsage usage = usageOf(jobs, {{7, 50}, {7, 99}});
    BlockList blocks;
    // Block 50 has a description, two attribute texts and its own layer; block 99 has only a
    // description and a layer code, which the insert does not use.
    blocks.entry(50) = {50, "Lamp post", "Height", "Type", "LIGHTING", false, ""};
    blocks.entry(99).omschrijving = "Marker";
    blocks.entry(99).laag = "<lc>";
    const double u = 2.0; // scale 1 : 1000
    ASSERT_TRUE(writeBlockOverviewDxf(path(), usage, blocks, "survey", 1000, dataDir()));
    // Every busy indicator the writer starts must be ended again.
    EXPECT_EQ(scripted.host.busyDepth, 0);
    const std::vector<Entity> entities = written();

    const std::vector<Entity> inserts = ofType(entities, "INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    // Each row is 3.4u high and its symbol stands at the middle: with u = 2 the first symbol is at
    // (4, -3.4) and the second at (4, -10.2).
    const double y0 = -1.7 * u;
    const double y1 = -1.7 * u - 3.4 * u;
    expectAt(inserts[0], 2 * u, y0);
    EXPECT_EQ(inserts[0].layer(), "LIGHTING");
    // Group 66 set to 1 marks that attributes follow the insert.
    EXPECT_EQ(inserts[0].get("66"), "1");
    expectAt(inserts[1], 2 * u, y1);
    EXPECT_EQ(inserts[1].layer(), "0"); // the point's own layer code has no meaning here
    EXPECT_EQ(inserts[1].get("66"), "");  // no attribute text: no attributes

    const std::vector<Entity> attribs = ofType(entities, "ATTRIB");
    ASSERT_EQ(attribs.size(), 2u);
    EXPECT_EQ(attribs[0].get("2"), "ATT1");
    EXPECT_EQ(attribs[0].get("1"), "Height");
    // The attribute texts sit 0.6u to the right of the symbol and 1.1u and 2.2u below it, at (5.2,
    // -5.6) and (5.2, -7.8) for u = 2.
    expectAt(attribs[0], 2 * u + 0.6 * u, y0 - 1.1 * u);
    EXPECT_EQ(attribs[1].get("2"), "ATT2");
    EXPECT_EQ(attribs[1].get("1"), "Type");
    expectAt(attribs[1], 2 * u + 0.6 * u, y0 - 2.2 * u);

    const std::vector<Entity> texts = ofType(entities, "TEXT");
    // Each row gives its description at 10.2u and its number at -2.025u, both 0.5u below the row
    // middle. The title on FRAME comes last, 1.2u above the top line, and all texts are u high.
    ASSERT_EQ(texts.size(), 5u);
    const struct {
        const char* text;
        const char* layer;
        double x, y;
    } expected[] = {{"Lamp post", "BLOCKS", 10.2 * u, y0 - 0.5 * u},
                    {"50", "BLOCKS", -2.025 * u, y0 - 0.5 * u},
                    {"Marker", "BLOCKS", 10.2 * u, y1 - 0.5 * u},
                    {"99", "BLOCKS", -2.025 * u, y1 - 0.5 * u},
                    {"Used blocks in survey", "FRAME", -2.025 * u, 1.2 * u}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(texts[i].get("1"), expected[i].text);
        EXPECT_EQ(texts[i].layer(), expected[i].layer);
        expectAt(texts[i], expected[i].x, expected[i].y);
        EXPECT_NEAR(texts[i].number("40"), u, kTolerance);
    }

    // h is the bottom of the table after two rows: -13.6 for u = 2.
    const double h = -3.4 * u * 2;
    const auto lines = polylines(entities);
    // Five open polylines on FRAME: the top line at y 0, the line between the rows (both from
    // -3.4u to 27.5u), the column lines at 9.35u and at 0 down to h, and the outer frame. The
    // frame runs from h up to 3.4u, leaving room for the title, and returns to its first vertex.
    ASSERT_EQ(lines.size(), 5u);
    expectVertices(lines[0], {{-3.4 * u, 0, 0}, {27.5 * u, 0, 0}});
    expectVertices(lines[1], {{-3.4 * u, -3.4 * u, 0}, {27.5 * u, -3.4 * u, 0}});
    expectVertices(lines[2], {{9.35 * u, 0, 0}, {9.35 * u, h, 0}});
    expectVertices(lines[3], {{0, 0, 0}, {0, h, 0}});
    expectVertices(lines[4], {{-3.4 * u, h, 0}, {-3.4 * u, 3.4 * u, 0}, {27.5 * u, 3.4 * u, 0}, {27.5 * u, h, 0},
                              {-3.4 * u, h, 0}});
    for (const Entity& polyline : ofType(entities, "POLYLINE")) {
        EXPECT_EQ(polyline.layer(), "FRAME");
        EXPECT_EQ(polyline.get("70"), "0"); // open
    }
}

// --- Coordinate drawing -------------------------------------------------------------------

class CoordinateDrawingTest : public OverviewsTest {
protected:
    // Writes the records with the current settings and returns the entities after the checks of
    // written().
    std::vector<Entity> draw(const std::vector<CCoo>& records)
    {
        EXPECT_TRUE(writeCoordinateDrawing(path(), records, settings, dataDir()));
        return written();
    }

    // Each test starts from default settings and changes only what it checks.
    CoordinateDrawingSettings settings;
    // A kerb point, a point without height and a point without info.
    const std::vector<CCoo> records{cooRow(11, 100, 200, 5.1234, "kerb"), cooRow(12, 110, 205, kUnknownHeight, "fence"),
                                    cooRow(13, 120, 200, 6.5)};
};

TEST_F(CoordinateDrawingTest, EachPointWithItsLabelsAndOneLineThroughAllInOrder)
{
    // At scale 500 the label offsets are the plain 0.6 and 1.1 drawing units.
    settings.schaal = "500";
    const std::vector<Entity> entities = draw(records);
    const std::vector<Entity> inserts = ofType(entities, "INSERT");
    const std::vector<Entity> attribs = ofType(entities, "ATTRIB");
    ASSERT_EQ(inserts.size(), 3u);
    ASSERT_EQ(attribs.size(), 6u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CCoo& r = records[i];
        // Every point gets block 90 on layer points, at z 0 because the drawing is flat.
        EXPECT_EQ(inserts[i].get("2"), "90");
        EXPECT_EQ(inserts[i].layer(), "points");
        expectAt(inserts[i], r.x, r.y, 0.0);
        EXPECT_EQ(attribs[2 * i].get("2"), "ATT1");
        EXPECT_EQ(attribs[2 * i].get("1"), std::to_string(r.puntnr));
        expectAt(attribs[2 * i], r.x + 0.6, r.y);
        EXPECT_EQ(attribs[2 * i + 1].get("2"), "ATT2");
        // The second label holds the record's info, an empty text for the third record.
        EXPECT_EQ(attribs[2 * i + 1].get("1"), r.info);
        expectAt(attribs[2 * i + 1], r.x + 0.6, r.y - 1.1);
    }
    // Height texts in cm, none for the point without height.
    const std::vector<Entity> texts = ofType(entities, "TEXT");
    ASSERT_EQ(texts.size(), 2u);
    // The default settings write heights with two decimals: 5.1234 becomes 5.12 and 6.5 becomes
    // 6.50.
    EXPECT_EQ(texts[0].get("1"), "5.12");
    EXPECT_EQ(texts[1].get("1"), "6.50");
    for (const Entity& text : texts) {
        EXPECT_EQ(text.layer(), "HTXT");
        EXPECT_NEAR(text.number("30"), 0.0, kTolerance);
    }
    const std::vector<Entity> polyline = ofType(entities, "POLYLINE");
    ASSERT_EQ(polyline.size(), 1u);
    EXPECT_EQ(polyline[0].layer(), "connection");
    EXPECT_EQ(polyline[0].get("70"), "0"); // open, plane
    const auto lines = polylines(entities);
    // The line runs through the points in record order, flat at z 0.
    expectVertices(lines[0], {{100, 200, 0}, {110, 205, 0}, {120, 200, 0}});
    // HTXT is declared because height texts were written.
    EXPECT_THAT(declaredLayers(path()), UnorderedElementsAre("0", "points", "connection", "HTXT"));
    EXPECT_THAT(scripted.host.texts(), IsEmpty());
}

TEST_F(CoordinateDrawingTest, In3DSymbolsLabelsAndLineStandAtTheHeightAndWithoutHeightAtZero)
{
    settings.opt3d = true;
    settings.heightUnit = "mm";
    const std::vector<Entity> entities = draw(records);
    const std::vector<Entity> inserts = ofType(entities, "INSERT");
    const std::vector<Entity> attribs = ofType(entities, "ATTRIB");
    // With the scale left at its default, the label offsets shrink by 0.4: 0.24 to the right, and
    // 0.44 down for the info label.
    const double s = 0.4;
    // In 3D the point without height stands at z 0.
    const double heights[] = {5.1234, 0.0, 6.5};
    for (std::size_t i = 0; i < records.size(); ++i) {
        expectAt(inserts[i], records[i].x, records[i].y, heights[i]);
        expectAt(attribs[2 * i], records[i].x + 0.6 * s, records[i].y, heights[i]);
        expectAt(attribs[2 * i + 1], records[i].x + 0.6 * s, records[i].y - 1.1 * s, heights[i]);
    }
    const std::vector<Entity> texts = ofType(entities, "TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].get("1"), "5.123");
    // In 3D the height text is raised to the point's height.
    EXPECT_NEAR(texts[0].number("30"), 5.1234, kTolerance);
    EXPECT_EQ(texts[1].get("1"), "6.500");
    const std::vector<Entity> polyline = ofType(entities, "POLYLINE");
    ASSERT_EQ(polyline.size(), 1u);
    EXPECT_EQ(polyline[0].get("70"), "8"); // a 3D polyline
    expectVertices(polylines(entities)[0], {{100, 200, 5.1234}, {110, 205, 0}, {120, 200, 6.5}});
}

TEST_F(CoordinateDrawingTest, HeightUnitsAndLabelsAsChosen)
{
    struct Case {
        const char* unit;
        const char* text; // empty: no height text
    };
    // Each unit fixes the number of decimals, from 1 for dm to 4 for dmm. An empty unit writes no
    // height text and declares no HTXT layer.
    for (const Case& c : {Case{"dm", "5.1"}, Case{"cm", "5.12"}, Case{"mm", "5.123"}, Case{"dmm", "5.1234"},
                          Case{"", ""}}) {
        SCOPED_TRACE(c.unit);
        settings.heightUnit = c.unit;
        // With both labels switched off, the two attributes are still written but left empty.
        settings.chkNummer = false;
        settings.chkInfo = false;
        const std::vector<Entity> entities = draw({records[0]});
        const std::vector<Entity> texts = ofType(entities, "TEXT");
        // A non-empty expected text means exactly one height text must exist.
        if (*c.text) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].get("1"), c.text);
        } else {
            EXPECT_THAT(texts, IsEmpty());
            EXPECT_THAT(declaredLayers(path()), UnorderedElementsAre("0", "points", "connection"));
        }
        const std::vector<Entity> attribs = ofType(entities, "ATTRIB");
        ASSERT_EQ(attribs.size(), 2u);
        EXPECT_EQ(attribs[0].get("1"), "");
        EXPECT_EQ(attribs[1].get("1"), "");
    }
}

TEST_F(CoordinateDrawingTest, OnePointGivesOneSymbolAndNoLine)
{
    // Only the third record: a point with a height and no info.
    const std::vector<Entity> entities = draw({records[2]});
    EXPECT_EQ(ofType(entities, "INSERT").size(), 1u);
    // A line of one point is no line: the writer leaves it out.
    EXPECT_THAT(polylines(entities), IsEmpty());
}

TEST_F(CoordinateDrawingTest, WithoutTheConnectionLineOnlyThePoints)
{
    // Without the connection line the three symbols are still drawn.
    settings.connectionLine = false;
    const std::vector<Entity> entities = draw(records);
    EXPECT_EQ(ofType(entities, "INSERT").size(), 3u);
    EXPECT_THAT(ofType(entities, "POLYLINE"), IsEmpty());
}

TEST_F(CoordinateDrawingTest, NoRecordsNoDrawing)
{
    // An empty record list is refused with a message and no file.
    EXPECT_FALSE(writeCoordinateDrawing(path(), {}, settings, dataDir()));
    EXPECT_THAT(scripted.host.texts(), ElementsAre("No points found in file."));
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(CoordinateDrawingTest, TheScaleIsAWholeNumberFromOneToTenThousand)
{
    // The refusal is 0 for a whole number from 1 to 10000, both ends included.
    for (const char* scale : {"1", "200", "10000"}) {
        settings.schaal = scale;
        EXPECT_EQ(coordinateDrawingSettingsRefusal(settings), 0) << scale;
    }
    // Zero, above 10000, negative, fractional, empty and non-numeric scales all give message
    // number 283.
    for (const char* scale : {"0", "10001", "-5", "1.5", "", "abc"}) {
        settings.schaal = scale;
        EXPECT_EQ(coordinateDrawingSettingsRefusal(settings), 283) << scale;
    }
    EXPECT_EQ(msgText(283), "Scale invalid");
}

} // namespace
} // namespace meridan::testing
