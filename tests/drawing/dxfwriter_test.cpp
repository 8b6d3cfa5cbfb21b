/*
 * Tests the DXF writer together with its helpers for handles and names, and the strict checker the
 * tests rely on. Each fixture test opens a writer on drawing.dxf in its own temporary folder,
 * using the template pieces dxf1.dat to dxf4.dat from the data folder. It sets a layer, writes
 * entities and calls finish, then reads the file back with dxfEntityLines or dxfPairs and compares
 * the group codes and values. checkDxf confirms the structure. Polylines and inserts stay open
 * until writeSeqend, the next entity or finish closes them. When opening, writing or finishing
 * fails, the tests require the old target file to stay unchanged and no other file to be left
 * behind.
 */
#include "drawing/dxfwriter.h"

#include "core/catalogue.h"
#include "core/settings.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/resource.h>

#include <string>
#include <vector>

namespace meridan::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

// Every test writes into its own folder with the shipped templates and a scripted host.
class DxfWriterTest : public ::testing::Test {
protected:
    // English is set so that the catalogue texts in the expected messages and the
    // language-dependent attribute tags match the English entries.
    void SetUp() override { setLanguage(kEnglish); }

    // Builds a setup whose line type scale is always half the block scale, so open(0.4) gives
    // ltScale 0.2. The tests treat an empty optional as a failed open.
    std::optional<DxfWriter> open(double blockScale = 1.0, const std::vector<DxfLayer>& layers = {})
    {
        DxfDrawingSetup setup;
        setup.blockScale = blockScale;
        setup.ltScale = blockScale / 2;
        // Every fixture drawing reads the template pieces from the data folder, unless a test
        // builds its own setup pointing at another folder.
        setup.templateFolder = dataDir();
        return DxfWriter::open(target(), setup, layers);
    }

    // Each test writes to the same single target, so a folder holding exactly one entry proves
    // that no temporary file survived.
    std::filesystem::path target() const { return dir / "drawing.dxf"; }
    std::string written() const { return readBytes(target()); }
    // Only the entities section comes back, as alternating group code and value lines. Index 2k is
    // the k-th code and index 2k+1 is its value.
    Lines entityLines() const { return dxfEntityLines(written()); }

    TempDir dir;
    // The scripted host collects the messages the writer reports, and tests read them through
    // scope.host.messages or texts().
    ScriptedHostScope scope;
};

TEST(DxfHandles, FirstHandleJumpAndStep)
{
    struct Case {
        std::uint64_t before, after;
    };
    // After the first handle the step is 1 up to 0x401FF, then one jump. From 0x409D0 on the step
    // is 0x7D1 = 2001, for example 0x409D0 + 2001 = 0x411A1.
    const Case cases[] = {
        {kDxfFirstHandle - 1, 0x30D41}, // the first handle of a drawing
        {0x401FE, 0x401FF},
        {0x401FF, 0x409D0}, // the values 262656 ... 264655 are never used
        {0x409D0, 0x411A1},
        {0x411A1, 0x411A1 + 2001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dxfHandleAfter(c.before), c.after) << std::hex << c.before;
}

// Spaces are trimmed at both ends. Each listed separator, and a tab, becomes an underscore.
// Letters outside ASCII, such as ß, pass unchanged.
TEST(DxfNames, ForbiddenCharactersAreMended)
{
    EXPECT_EQ(dxfName("wegen"), "wegen");
    EXPECT_EQ(dxfName(" 3 wegen "), "3 wegen");
    EXPECT_EQ(dxfName("a<b>c/d\\e\"f:g;h?i*j|k=l,m`n"), "a_b_c_d_e_f_g_h_i_j_k_l_m_n");
    EXPECT_EQ(dxfName("tab\there"), "tab_here");
    EXPECT_EQ(dxfName("Straße"), "Straße");
}

TEST_F(DxfWriterTest, WritesTheTemplatesAroundLtScaleLayersAndEntities)
{
    // Two layers beyond the template's own, both with colour 3. They appear as records with
    // handles 30D41 and 30D42, before any entity handle.
    auto dxf = open(0.4, {{"TRUNK", 3}, {"Quercus", 3}});
    ASSERT_TRUE(dxf);
    dxf->setLayer("CFP");
    // The true flag announces attributes, so the insert gets group 66 = 1 and stays open for
    // writeAttrib until writeSeqend.
    ASSERT_TRUE(dxf->writeInsert("CFP", {100, 200, 0}, true));
    ASSERT_TRUE(dxf->writeAttrib("CFP", "1001", {100.4, 200.4, 0}));
    ASSERT_TRUE(dxf->writeSeqend());
    ASSERT_TRUE(dxf->finish());

    const std::string bytes = written();
    const std::string dxf1 = readBytes(dataDir() / "dxf1.dat");
    const std::string dxf2 = readBytes(dataDir() / "dxf2.dat");
    const std::string dxf3 = readBytes(dataDir() / "dxf3.dat");
    const std::string dxf4 = readBytes(dataDir() / "dxf4.dat");
    // Layer records owned by the LAYER table (handle 13 of the templates), entities by the
    // model space (block record 21), the attribute and its end by their insert.
    const std::string layers = "0\r\nLAYER\r\n5\r\n30D41\r\n330\r\n13\r\n100\r\nAcDbSymbolTableRecord\r\n"
                               "100\r\nAcDbLayerTableRecord\r\n2\r\nTRUNK\r\n70\r\n0\r\n62\r\n3\r\n6\r\nContinuous\r\n"
                               "0\r\nLAYER\r\n5\r\n30D42\r\n330\r\n13\r\n100\r\nAcDbSymbolTableRecord\r\n"
                               "100\r\nAcDbLayerTableRecord\r\n2\r\nQuercus\r\n70\r\n0\r\n62\r\n3\r\n6\r\nContinuous\r\n";
    // Block scale 0.4 gives insert scales 41/42/43 of 0.4 and an attribute height of 0.9 × 0.4 =
    // 0.36. The attribute and SEQEND name the insert's handle 30D43 as owner in group 330.
    const std::string entities =
        "0\r\nINSERT\r\n5\r\n30D43\r\n330\r\n21\r\n100\r\nAcDbEntity\r\n8\r\nCFP\r\n100\r\nAcDbBlockReference\r\n66\r\n1\r\n"
        "2\r\nCFP\r\n10\r\n100\r\n20\r\n200\r\n30\r\n0\r\n41\r\n0.4\r\n42\r\n0.4\r\n43\r\n0.4\r\n"
        "0\r\nATTRIB\r\n5\r\n30D44\r\n330\r\n30D43\r\n100\r\nAcDbEntity\r\n8\r\nCFP\r\n100\r\nAcDbText\r\n"
        "10\r\n100.4\r\n20\r\n200.4\r\n30\r\n0\r\n40\r\n0.36\r\n1\r\n1001\r\n7\r\nMERIDAN\r\n100\r\nAcDbAttribute\r\n"
        "2\r\nCFP\r\n70\r\n0\r\n"
        "0\r\nSEQEND\r\n5\r\n30D45\r\n330\r\n30D43\r\n100\r\nAcDbEntity\r\n8\r\nCFP\r\n";
    // The header up to the limits as the template has it; from the layer records on, the
    // pieces and the entities as written.
    const std::string headerStart = dxf1.substr(0, dxf1.find("9\r\n$LIMMIN"));
    // Only the header part before $LIMMIN is compared byte for byte, because finish rewrites the
    // limits and the values after them from what was drawn.
    EXPECT_TRUE(bytes.starts_with(headerStart));
    // The layer records go directly in front of dxf3, and the entities between dxf3 and dxf4,
    // which ends the file.
    EXPECT_TRUE(bytes.ends_with(layers + dxf3 + entities + dxf4));
    // checkDxf returns the list of faults it finds, so an empty list means the file passed every
    // check.
    EXPECT_THAT(checkDxf(target()), IsEmpty());
}

// The header and the opening view as the end of the drawing fills them in: the extents of
// everything written (an arc followed to its far side), the limits on them, the active view
// centred on them and high enough to show them whole, the handle seed one past the last
// handle, and the layer table's count.
TEST_F(DxfWriterTest, TheHeadDescribesTheDrawingWritten)
{
    // A circle of radius 2 about (155000, 463000) gives the minimum extents 154998 and 462998. The
    // last vertex gives the maximum y of 463060.
    auto dxf = open(1.0, {{"TRUNK", 3}, {"CFP", 1}});
    ASSERT_TRUE(dxf);
    ASSERT_TRUE(dxf->writeCircle({155000, 463000, 0}, 2));
    ASSERT_TRUE(dxf->writePolyline2D(false));
    ASSERT_TRUE(dxf->writeVertex2D({155000, 463000, 0}));
    ASSERT_TRUE(dxf->writeVertex2D({155100, 463050, 0}, 1.0)); // a half circle bulging east
    ASSERT_TRUE(dxf->writeVertex2D({155100, 463060, 0}));
    ASSERT_TRUE(dxf->writeSeqend());
    ASSERT_TRUE(dxf->finish());

    // Parse state: variable is the header variable named by the latest group 9, and record is the
    // object type named by the latest group 0.
    std::map<std::string, std::map<std::string, std::string>> header; // variable -> code -> value
    std::map<std::string, std::string> activeView, layerTable;
    std::string variable, record, table;
    std::uint64_t largestHandle = 0;
    int layerRecords = 0;
    for (const DxfPair& p : dxfPairs(written())) {
        // A group 9 starts a header variable. The pairs that follow are stored under it until the
        // next group 0 or 9.
        if (p.code == "9") {
            variable = p.value;
            continue;
        }
        // A group 0 starts a new record and ends any header variable. Each LAYER record, from the
        // templates or the writer, is counted.
        if (p.code == "0") {
            variable.clear();
            record = p.value;
            layerRecords += record == "LAYER";
            continue;
        }
        if (!variable.empty())
            header[variable][p.code] = p.value;
        // The TABLE record's group 2 names its table. The pairs of the LAYER table's record are
        // then kept, including its count in group 70.
        if (record == "TABLE" && p.code == "2")
            table = p.value;
        if (record == "TABLE" && table == "LAYER")
            layerTable[p.code] = p.value;
        if (record == "VPORT")
            activeView[p.code] = p.value;
        // Group 5 and 105 values outside header variables are entity and record handles, read as
        // hexadecimal. $HANDSEED also uses group 5, which is why header variables are excluded.
        if ((p.code == "5" || p.code == "105") && variable.empty())
            largestHandle = std::max(largestHandle, static_cast<std::uint64_t>(std::stoull(p.value, nullptr, 16)));
    }
    // Reads one group of a header variable as a number, for example the x value (group 10) of
    // $EXTMIN.
    const auto value = [&](const std::string& name, const char* code) { return std::stod(header[name][code]); };
    EXPECT_NEAR(value("$EXTMIN", "10"), 154998, 1e-6);
    EXPECT_NEAR(value("$EXTMIN", "20"), 462998, 1e-6);
    EXPECT_NEAR(value("$EXTMAX", "10"), 155105, 1e-6);
    EXPECT_NEAR(value("$EXTMAX", "20"), 463060, 1e-6);
    // The limits must carry exactly the extents' text, not just close values.
    EXPECT_EQ(header["$LIMMIN"]["10"], header["$EXTMIN"]["10"]);
    EXPECT_EQ(header["$LIMMAX"]["20"], header["$EXTMAX"]["20"]);
    ASSERT_EQ(activeView["2"], "*Active");
    // The centre in display coordinates about the target point: the two add up to the middle.
    EXPECT_NEAR(std::stod(activeView["12"]) + std::stod(activeView["17"]), (154998 + 155105) / 2.0, 1e-6);
    EXPECT_NEAR(std::stod(activeView["22"]) + std::stod(activeView["27"]), (462998 + 463060) / 2.0, 1e-6);
    // The view height must cover at least the y span 463060 - 462998 = 62. The upper bound keeps
    // the view from being far too large.
    EXPECT_GE(std::stod(activeView["40"]), 62.0);
    EXPECT_LT(std::stod(activeView["40"]), 100.0);
    // Layer records 30D41, 30D42; circle 30D43; polyline, three vertices and the end up to 30D48.
    EXPECT_EQ(largestHandle, 0x30D48u);
    // The handle seed is one past the largest handle written: 0x30D48 + 1 = 30D49.
    EXPECT_EQ(header["$HANDSEED"]["5"], "30D49");
    EXPECT_EQ(layerTable["70"], std::to_string(layerRecords));
    // The template's layer "0" plus TRUNK and CFP gives three records, and the table's count must
    // agree with this.
    EXPECT_EQ(layerRecords, 3);
    EXPECT_THAT(checkDxf(target()), IsEmpty());
}

// Polylines as the reader gets them: no vertex repeating the one before it (its bulge goes
// to the vertex kept), no closing vertex repeating the first, and nothing at all for a line
// of fewer than two distinct vertices.
TEST_F(DxfWriterTest, PolylinesWithoutRepeatedVertices)
{
    struct Vertex {
        double x, y, bulge;
    };
    struct Case {
        const char* name;
        bool closed;
        std::vector<Vertex> given;
        std::vector<Vertex> written; // empty: no polyline
    };
    // In "repeated before an arc", the second (5, 0) is dropped and its bulge 0.5 moves to the
    // first (5, 0). The result is three vertices where four were given.
    const std::vector<Case> cases{
        {"one vertex", false, {{1, 1, 0}}, {}},
        {"one point twice", false, {{1, 1, 0}, {1, 1, 0}}, {}},
        {"repeated before an arc", false, {{0, 0, 0}, {5, 0, 0}, {5, 0, 0.5}, {10, 0, 0}},
         {{0, 0, 0}, {5, 0, 0.5}, {10, 0, 0}}},
        {"closed on its first", true, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 0, 0}}, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}},
        {"distinct", false, {{0, 0, 0}, {5, 0, 0}}, {{0, 0, 0}, {5, 0, 0}}},
    };
    // Each case opens a fresh writer on the same target, which replaces the previous case's
    // drawing.
    for (const Case& c : cases) {
        auto dxf = open();
        ASSERT_TRUE(dxf);
        ASSERT_TRUE(dxf->writePolyline2D(c.closed));
        for (const Vertex& v : c.given)
            ASSERT_TRUE(dxf->writeVertex2D({v.x, v.y, 0}, v.bulge));
        ASSERT_TRUE(dxf->writeSeqend());
        ASSERT_TRUE(dxf->finish());
        const Lines lines = entityLines();
        std::vector<Vertex> written;
        // A new Vertex starts at each VERTEX record, and groups 10, 20 and 42 fill it in. Its
        // bulge stays 0 when no group 42 was written, since a zero bulge writes none.
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            if (lines[i] == "0" && lines[i + 1] == "VERTEX")
                written.push_back({});
            else if (!written.empty() && lines[i] == "10")
                written.back().x = std::stod(lines[i + 1]);
            else if (!written.empty() && lines[i] == "20")
                written.back().y = std::stod(lines[i + 1]);
            else if (!written.empty() && lines[i] == "42")
                written.back().bulge = std::stod(lines[i + 1]);
        }
        ASSERT_EQ(written.size(), c.written.size()) << c.name;
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].x, c.written[i].x) << c.name << " " << i;
            EXPECT_EQ(written[i].y, c.written[i].y) << c.name << " " << i;
            EXPECT_EQ(written[i].bulge, c.written[i].bulge) << c.name << " " << i;
        }
        // A line with fewer than two distinct vertices leaves no POLYLINE, VERTEX or SEQEND, so
        // the entities section is empty.
        if (c.written.empty()) {
            EXPECT_THAT(lines, IsEmpty()) << c.name;
        }
        EXPECT_THAT(checkDxf(target()), IsEmpty()) << c.name;
    }
}

TEST_F(DxfWriterTest, FirstEntityHandleIs30D41)
{
    auto dxf = open();
    ASSERT_TRUE(dxf);
    dxf->setLayer("7");
    // The radius is written as the plain text 0.15, and group 8 carries the layer set just before.
    ASSERT_TRUE(dxf->writeCircle({10, 20, 0}, 0.15));
    ASSERT_TRUE(dxf->finish());
    EXPECT_THAT(entityLines(), ElementsAreArray(Lines{"0", "CIRCLE", "5", "30D41", "330", "21", "100", "AcDbEntity", "8", "7", "100",
                                                      "AcDbCircle", "10", "10", "20", "20", "30", "0", "40", "0.15"}));
}

TEST_F(DxfWriterTest, PolylinesWithVerticesAndBulges)
{
    auto dxf = open();
    ASSERT_TRUE(dxf);
    dxf->setLayer("3wegen");
    // A closed 2D polyline has flag 70 = 1. The 3D one below has flag 8 and its vertices have flag
    // 32. Both headers sit at (0, 0, 0), and their vertices name the polyline's handle as owner.
    ASSERT_TRUE(dxf->writePolyline2D(true));
    ASSERT_TRUE(dxf->writeVertex2D({1, 2, 0}, -0.5));
    ASSERT_TRUE(dxf->writeVertex2D({3, 4, 0}, 0.0));
    ASSERT_TRUE(dxf->writeSeqend());
    ASSERT_TRUE(dxf->writePolyline3D(false));
    ASSERT_TRUE(dxf->writeVertex3D({5, 6, 7.25}));
    ASSERT_TRUE(dxf->writeVertex3D({5, 7, 7.5}));
    ASSERT_TRUE(dxf->writeSeqend());
    ASSERT_TRUE(dxf->finish());
    const Lines expected{
        "0", "POLYLINE", "5", "30D41", "330", "21", "100", "AcDbEntity", "8", "3wegen", "100", "AcDb2dPolyline", "70", "1", "66", "1",
        "10", "0", "20", "0", "30", "0",
        "0", "VERTEX", "5", "30D42", "330", "30D41", "100", "AcDbEntity", "8", "3wegen", "100", "AcDbVertex", "100", "AcDb2dVertex",
        "10", "1", "20", "2", "30", "0", "42", "-0.5", "70", "0",
        // bulge 0: no group 42
        "0", "VERTEX", "5", "30D43", "330", "30D41", "100", "AcDbEntity", "8", "3wegen", "100", "AcDbVertex", "100", "AcDb2dVertex",
        "10", "3", "20", "4", "30", "0", "70", "0",
        "0", "SEQEND", "5", "30D44", "330", "30D41", "100", "AcDbEntity", "8", "3wegen",
        "0", "POLYLINE", "5", "30D45", "330", "21", "100", "AcDbEntity", "8", "3wegen", "100", "AcDb3dPolyline", "70", "8", "66", "1",
        "10", "0", "20", "0", "30", "0",
        "0", "VERTEX", "5", "30D46", "330", "30D45", "100", "AcDbEntity", "8", "3wegen", "100", "AcDbVertex", "100",
        "AcDb3dPolylineVertex", "10", "5", "20", "6", "30", "7.25", "70", "32",
        "0", "VERTEX", "5", "30D47", "330", "30D45", "100", "AcDbEntity", "8", "3wegen", "100", "AcDbVertex", "100",
        "AcDb3dPolylineVertex", "10", "5", "20", "7", "30", "7.5", "70", "32",
        "0", "SEQEND", "5", "30D48", "330", "30D45", "100", "AcDbEntity", "8", "3wegen"};
    EXPECT_THAT(entityLines(), ElementsAreArray(expected));
    EXPECT_THAT(checkDxf(target()), IsEmpty());
}

TEST_F(DxfWriterTest, ClosedThreeDPolylineAndInsertWithoutAttributes)
{
    // Block scale 2 gives insert scales of 2. Without attributes the insert has no group 66 and no
    // SEQEND.
    auto dxf = open(2.0);
    ASSERT_TRUE(dxf);
    dxf->setLayer("99");
    ASSERT_TRUE(dxf->writeInsert("99", {-1.5, 2.25, 3}, false));
    ASSERT_TRUE(dxf->writePolyline3D(true));
    ASSERT_TRUE(dxf->writeVertex3D({0, 0, 0}));
    ASSERT_TRUE(dxf->writeVertex3D({1, 0, 0}));
    ASSERT_TRUE(dxf->writeVertex3D({1, 1, 0}));
    // The 3D polyline gets no writeSeqend call, and finish has to close it.
    ASSERT_TRUE(dxf->finish());
    const Lines lines = entityLines();
    const Lines insert{"0", "INSERT", "5", "30D41", "330", "21", "100", "AcDbEntity", "8", "99", "100", "AcDbBlockReference",
                       "2", "99", "10", "-1.5", "20", "2.25", "30", "3", "41", "2", "42", "2", "43", "2"};
    ASSERT_GE(lines.size(), insert.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(insert.size())), insert);
    // Counted from the start of the polyline, offset 11 is its subclass marker and offset 13 is
    // the value of its flag group 70: 9 is 8 for 3D plus 1 for closed.
    EXPECT_EQ(lines[insert.size() + 11], "AcDb3dPolyline");
    EXPECT_EQ(lines[insert.size() + 13], "9"); // closed 3D
}

TEST_F(DxfWriterTest, TextAndHeightText)
{
    const double s = 0.4;
    auto dxf = open(s);
    ASSERT_TRUE(dxf);
    dxf->setLayer("HTXT");
    // The arguments are the text, the insertion point, the height 0.5 and the rotation 90, which
    // are written as groups 40 and 50.
    ASSERT_TRUE(dxf->writeText("Used blocks in survey", {1, 2, 0}, 0.5, 90));
    // 3.50: width 0.25 + 7 for the digit 3, so the text starts 0.725 × s left of the point.
    // Every height text stands 0.0251 × s below the point (200 - 0.01004 = 199.98996) and is
    // 0.9 × s = 0.36 high.
    ASSERT_TRUE(dxf->writeHeightText({100, 200, 3.5}, "cm", false));
    // Unit mm gives three decimals. With the third argument true, the point's height 14.25 is kept
    // as group 30, where the cm text above gets 0. The shift is 1.325 × 0.4 = 0.53, so x = 99.47.
    ASSERT_TRUE(dxf->writeHeightText({100, 200, 14.25}, "mm", true));
    // An unknown unit is refused and writes nothing, so the texts around it keep consecutive
    // handles 30D42 and 30D43.
    EXPECT_FALSE(dxf->writeHeightText({100, 200, 1}, "km", false));
    ASSERT_TRUE(dxf->finish());
    const Lines expected{
        "0", "TEXT", "5", "30D41", "330", "21", "100", "AcDbEntity", "8", "HTXT", "100", "AcDbText", "10", "1", "20", "2", "30", "0",
        "40", "0.5", "50", "90", "1", "Used blocks in survey", "7", "MERIDAN", "100", "AcDbText",
        "0", "TEXT", "5", "30D42", "330", "21", "100", "AcDbEntity", "8", "HTXT", "100", "AcDbText", "10", "99.71", "20", "199.98996",
        "30", "0", "40", "0.36", "50", "0", "1", "3.50", "7", "MERIDAN", "100", "AcDbText",
        // "14.250": 0.25 + 5 + 8 = 13.25 tenths of s; at its height
        "0", "TEXT", "5", "30D43", "330", "21", "100", "AcDbEntity", "8", "HTXT", "100", "AcDbText", "10", "99.47", "20", "199.98996",
        "30", "14.25", "40", "0.36", "50", "0", "1", "14.250", "7", "MERIDAN", "100", "AcDbText"};
    EXPECT_THAT(entityLines(), ElementsAreArray(expected));
}

TEST_F(DxfWriterTest, HeightTextUnitsAndNegativeHeights)
{
    struct Case {
        double z;
        const char* unit;
        const char* text;
        double offsetTenths; // width of the integer part
    };
    // The decimals follow the unit: dm 1, cm 2, mm 3, dmm 4. A minus sign widens the integer part:
    // "-2" takes 14.25 tenths against 7.25 for "3" or "0". -0.004 in cm rounds to "0.00" and keeps
    // no sign.
    const Case cases[] = {
        {3.5, "dm", "3.5", 7.25},     {-2.345, "cm", "-2.35", 14.25}, {41.0, "dmm", "41.0000", 13.25},
        {0.0004, "mm", "0.000", 7.25}, {-0.004, "cm", "0.00", 7.25},
    };
    for (const Case& c : cases) {
        auto dxf = open(1.0);
        ASSERT_TRUE(dxf);
        ASSERT_TRUE(dxf->writeHeightText({10, 0, c.z}, c.unit, false));
        ASSERT_TRUE(dxf->finish());
        const Lines lines = entityLines();
        // Index 23 is the value of group 1 (the text), and index 13 the value of group 10 (x).
        EXPECT_EQ(lines[23], c.text) << c.z << c.unit;
        // At block scale 1, x is 10 - tenths × 0.1, for example 10 - 0.725 = 9.275 for "3.5".
        EXPECT_NEAR(std::stod(lines[13]), 10 - c.offsetTenths * 0.1, 1e-12) << c.z << c.unit;
    }
}

TEST_F(DxfWriterTest, CirclesAndArcsInTheirOwnPlane)
{
    auto dxf = open();
    ASSERT_TRUE(dxf);
    dxf->setLayer("CORONA");
    CCirkel circle;
    circle.m = {1, 2, 3};
    circle.radius = 2;
    // The normal (0, 0.6, 0.8) is written as groups 210/220/230 on both the circle and the arc.
    circle.vector = {0, 0.6, 0.8};
    ASSERT_TRUE(dxf->writeCircle3D(circle));
    CArc arc;
    arc.cirkel = circle;
    arc.beginarc = 10;
    // The end angle 370.5 is written as given, without being reduced below 360.
    arc.eindarc = 370.5;
    ASSERT_TRUE(dxf->writeArc(arc));
    ASSERT_TRUE(dxf->finish());
    const Lines expected{
        "0", "CIRCLE", "5", "30D41", "330", "21", "100", "AcDbEntity", "8", "CORONA", "100", "AcDbCircle", "10", "1", "20", "2", "30",
        "3", "40", "2", "210", "0", "220", "0.6", "230", "0.8",
        "0", "ARC", "5", "30D42", "330", "21", "100", "AcDbEntity", "8", "CORONA", "100", "AcDbCircle", "10", "1", "20", "2", "30", "3",
        "40", "2", "210", "0", "220", "0.6", "230", "0.8", "100", "AcDbArc", "50", "10", "51", "370.5"};
    EXPECT_THAT(entityLines(), ElementsAreArray(expected));
    EXPECT_THAT(checkDxf(target()), IsEmpty());
}

TEST_F(DxfWriterTest, HatchOverThreePointsClosesTheBoundary)
{
    const double s = 0.4;
    auto dxf = open(s);
    ASSERT_TRUE(dxf);
    dxf->setLayer("asphalt");
    // Three corners give three edges. The writer adds the edge from the last corner back to the
    // first, so group 93 counts 3.
    const Point2D boundary[] = {{0, 0}, {10, 0}, {10, 5}};
    ASSERT_TRUE(dxf->writeHatch("asphalt", boundary));
    ASSERT_TRUE(dxf->finish());
    const Lines expected{
        "0", "HATCH", "5", "30D41", "330", "21", "100", "AcDbEntity", "8", "asphalt", "100", "AcDbHatch", "10", "0.0",
        "20", "0.0", "30", "0.0", "210", "0.0", "220", "0.0", "230", "1.0", "2", "ESCHER", "70", "0", "71", "0", "91", "1", "92", "1",
        "93", "3",
        "72", "1", "10", "0", "20", "0", "11", "10", "21", "0",
        "72", "1", "10", "10", "20", "0", "11", "10", "21", "5",
        "72", "1", "10", "10", "20", "5", "11", "0", "21", "0", // the closing edge
        "97", "0", "75", "0", "76", "2", "52", "0.0", "41", "0.4", "77", "0",
        // Asphalt: lines at 30 and 150 degrees, 25/36 m apart at block scale 1, so each line's
        // offset is 25/36 × (-sin a, cos a) × s: (-0.347222, ±0.601407) × 0.4.
        "78", "2",
        "53", "30.0", "43", "0.0", "44", "0.0", "45", "-0.138888888888889", "46", "0.240562612162344", "79", "0",
        "53", "150.0", "43", "0.0", "44", "0.0", "45", "-0.138888888888889", "46", "-0.240562612162344", "79", "0",
        "98", "1", "10", "0.0", "20", "0.0"};
    EXPECT_THAT(entityLines(), ElementsAreArray(expected));
    EXPECT_THAT(checkDxf(target()), IsEmpty());
}

// The pattern lines of every material by its Dutch, English and German names, under a
// pattern name that CAD programs find in their own library (LibreCAD drops a hatch of a name
// it does not know); an unknown name writes the hatch under that name without group 78 and
// pattern lines.
TEST_F(DxfWriterTest, HatchPatternsByMaterialName)
{
    struct Case {
        const char* name;
        const char* written; // group 2
        int lines;           // group 78, -1 for none
        int dashes;          // "49" groups in all
        const char* firstAngle;
    };
    // Dutch, English and German names of one material share a pattern. Unknown names, including
    // the empty one, are written under their own name as group 2, with no group 78 and no pattern
    // lines.
    const Case cases[] = {
        {"tiles", "SQUARE", 2, 0, "0.0"},       {"tegels", "SQUARE", 2, 0, "0.0"},
        {"asfalt", "ESCHER", 2, 0, "30.0"},     {"bricks", "ANSI31", 1, 0, "45.0"},
        {"klinkers", "ANSI31", 1, 0, "45.0"},   {"concrete", "SACNCR", 3, 6, "0.0"},
        {"beton", "SACNCR", 3, 6, "0.0"},       {"gravel", "AR-CONC", 1, 2, "0.0"},
        {"halfv", "AR-CONC", 1, 2, "0.0"},      {"Schotter", "AR-CONC", 1, 2, "0.0"},
        {"Stone", "BOX", 3, 6, "90.0"},         {"stones", "BOX", 3, 6, "90.0"},
        {"keien", "BOX", 3, 6, "90.0"},         {"grass", "grass", -1, 0, nullptr},
        {"", "", -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        auto dxf = open(1.0);
        ASSERT_TRUE(dxf);
        // Every case hatches the same unit square, so only the pattern groups differ.
        const Point2D boundary[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        ASSERT_TRUE(dxf->writeHatch(c.name, boundary));
        ASSERT_TRUE(dxf->finish());
        const Lines entities = entityLines();
        int lines = -1, dashes = 0;
        std::string angle, written;
        // The first group 2 in the hatch is its pattern name. Group 78 gives the number of pattern
        // lines, each group 49 is one dash length, and the first group 53 is the first line's
        // angle.
        for (std::size_t i = 0; i + 1 < entities.size(); i += 2) {
            if (entities[i] == "2" && written.empty())
                written = entities[i + 1];
            if (entities[i] == "78")
                lines = std::stoi(entities[i + 1]);
            if (entities[i] == "49")
                ++dashes;
            if (entities[i] == "53" && angle.empty())
                angle = entities[i + 1];
        }
        EXPECT_EQ(written, c.written) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(dashes, c.dashes) << c.name;
        EXPECT_EQ(angle, c.firstAngle ? c.firstAngle : "") << c.name;
        EXPECT_THAT(checkDxf(target()), IsEmpty()) << c.name;
    }
}

TEST_F(DxfWriterTest, NumbersArePlainWithFifteenDigits)
{
    auto dxf = open(0.4);
    ASSERT_TRUE(dxf);
    // Values are written with fifteen significant digits and never as an exponent.
    // 123456.789012345678 rounds to 123456.789012346, 1e16 is written out in full, and 0.1 + 0.2
    // prints as 0.3.
    ASSERT_TRUE(dxf->writeCircle({123456.789012345678, -0.000001, 1e16}, 0.1 + 0.2));
    ASSERT_TRUE(dxf->finish());
    // Indexes 13, 15, 17 and 19 are the values of groups 10, 20, 30 and 40: the centre and the
    // radius.
    const Lines lines = entityLines();
    EXPECT_EQ(lines[13], "123456.789012346");
    EXPECT_EQ(lines[15], "-0.000001");
    EXPECT_EQ(lines[17], "10000000000000000");
    EXPECT_EQ(lines[19], "0.3");
}

TEST_F(DxfWriterTest, NonFiniteNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto dxf = open();
    ASSERT_TRUE(dxf);
    // Every refused call returns false and writes nothing, and the writer stays usable for the
    // calls that follow.
    EXPECT_FALSE(dxf->writeCircle({nan, 0, 0}, 1));
    EXPECT_FALSE(dxf->writeCircle({0, 0, 0}, inf));
    EXPECT_FALSE(dxf->writeText("x", {0, inf, 0}, 1, 0));
    EXPECT_FALSE(dxf->writeInsert("90", {0, 0, nan}, true));
    CCirkel flat;
    flat.radius = 1; // zero normal
    EXPECT_FALSE(dxf->writeCircle3D(flat));
    CArc arc;
    arc.cirkel.radius = 1;
    arc.cirkel.vector = {0, 0, 1};
    arc.eindarc = nan;
    EXPECT_FALSE(dxf->writeArc(arc));
    const Point2D boundary[] = {{0, 0}, {nan, 1}, {1, 1}};
    EXPECT_FALSE(dxf->writeHatch("tiles", boundary));
    // A refused vertex keeps the polyline open, so the two valid vertices still make a polyline of
    // two points.
    ASSERT_TRUE(dxf->writePolyline2D(false));
    EXPECT_FALSE(dxf->writeVertex2D({0, 0, 0}, nan)); // a collinear bulge
    EXPECT_TRUE(dxf->writeVertex2D({0, 0, 0}, 0));
    EXPECT_TRUE(dxf->writeVertex2D({1, 0, 0}, 0));
    ASSERT_TRUE(dxf->finish());
    EXPECT_THAT(checkDxf(target()), IsEmpty());
    const std::string bytes = written();
    EXPECT_EQ(bytes.find("nan"), std::string::npos);
    EXPECT_EQ(bytes.find("inf"), std::string::npos);
    // Index 1 is the first entity's type, so none of the refused calls left a partial record in
    // front of the polyline.
    EXPECT_EQ(dxfEntityLines(bytes)[1], "POLYLINE"); // the refused entities left nothing behind
}

TEST_F(DxfWriterTest, NoVertexOrAttributeWithoutItsOwner)
{
    auto dxf = open();
    ASSERT_TRUE(dxf);
    // With nothing open, a vertex, an attribute and a SEQEND are all refused.
    EXPECT_FALSE(dxf->writeVertex2D({0, 0, 0}));
    EXPECT_FALSE(dxf->writeAttrib("ATT1", "a", {0, 0, 0}));
    EXPECT_FALSE(dxf->writeSeqend());
    ASSERT_TRUE(dxf->writeInsert("55", {0, 0, 0}, false)); // no attributes follow
    // An insert written without the attributes flag takes no attribute.
    EXPECT_FALSE(dxf->writeAttrib("ATT1", "a", {0, 0, 0}));
    ASSERT_TRUE(dxf->writePolyline3D(false));
    EXPECT_FALSE(dxf->writeVertex2D({0, 0, 0})); // a 2D vertex in a 3D polyline
    ASSERT_TRUE(dxf->writeInsert("90", {0, 0, 0}, true));
    // Writing the insert closed the open 3D polyline. The insert itself stays open for attributes
    // until finish closes it.
    EXPECT_FALSE(dxf->writeVertex3D({0, 0, 0})); // the polyline was closed by the insert
    ASSERT_TRUE(dxf->finish());
    EXPECT_THAT(checkDxf(target()), IsEmpty());
}

TEST_F(DxfWriterTest, OpenSequencesAreClosedByTheNextEntityAndByFinish)
{
    auto dxf = open();
    ASSERT_TRUE(dxf);
    dxf->setLayer("DUM");
    ASSERT_TRUE(dxf->writePolyline2D(false));
    ASSERT_TRUE(dxf->writeVertex2D({0, 0, 0}));
    ASSERT_TRUE(dxf->writeVertex2D({1, 0, 0}));
    // The layer change comes after the vertices, yet the polyline's SEQEND must stay on DUM.
    dxf->setLayer("7");
    ASSERT_TRUE(dxf->writeInsert("60", {0, 0, 0}, true));
    ASSERT_TRUE(dxf->writeAttrib("NUMBER", "30/400", {0.6, -1.5, 0}));
    ASSERT_TRUE(dxf->finish());
    const Lines lines = entityLines();
    std::vector<std::string> types;
    std::vector<std::string> seqendLayers;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "0")
            types.push_back(lines[i + 1]);
        if (lines[i] == "0" && lines[i + 1] == "SEQEND")
            seqendLayers.push_back(lines[i + 9]);
    }
    EXPECT_THAT(types, ElementsAreArray(Lines{"POLYLINE", "VERTEX", "VERTEX", "SEQEND", "INSERT", "ATTRIB", "SEQEND"}));
    EXPECT_THAT(seqendLayers, ElementsAreArray(Lines{"DUM", "7"})); // each on its owner's layer
    EXPECT_THAT(checkDxf(target()), IsEmpty());
}

TEST_F(DxfWriterTest, NamesAndTextsAreMendedAndEncoded)
{
    // "a/b" is mended to a_b. "trunk" repeats TRUNK apart from case, "0" repeats the template
    // layer, and an empty name is dropped, so only two new records are written.
    auto dxf = open(1.0, {{"a/b", 1}, {"TRUNK", 3}, {"trunk", 4}, {"0", 7}, {"", 2}});
    ASSERT_TRUE(dxf);
    dxf->setLayer("wegen:oud");
    // CR LF becomes two spaces and the tab one space, so the text stays on one line.
    ASSERT_TRUE(dxf->writeText("line one\r\nline two\tend", {0, 0, 0}, 1, 0));
    ASSERT_TRUE(dxf->writeText("Δh = 0.25 m, café", {0, 0, 0}, 1, 0));
    ASSERT_TRUE(dxf->writeText("😀", {0, 0, 0}, 1, 0));
    // An empty layer name falls back to "0" for the circle.
    dxf->setLayer("");
    ASSERT_TRUE(dxf->writeCircle({0, 0, 0}, 1));
    // A name that is blank after trimming is refused.
    EXPECT_FALSE(dxf->writeInsert("  ", {0, 0, 0}, false));
    ASSERT_TRUE(dxf->finish());

    const std::string bytes = written();
    // checkDxfText checks the bytes already in memory instead of reading the file again.
    EXPECT_THAT(checkDxfText(bytes), IsEmpty());
    std::vector<std::string> layerNames, texts, entityLayers;
    std::string type;
    for (const DxfPair& p : dxfPairs(bytes)) {
        if (p.code == "0")
            type = p.value;
        if (type == "LAYER" && p.code == "2")
            layerNames.push_back(p.value);
    }
    const Lines entities = dxfEntityLines(bytes);
    for (std::size_t i = 0; i + 1 < entities.size(); i += 2) {
        if (entities[i] == "1")
            texts.push_back(entities[i + 1]);
        if (entities[i] == "8")
            entityLayers.push_back(entities[i + 1]);
    }
    // "0" comes from the templates; "trunk" and "0" are not declared again, whatever their case.
    EXPECT_THAT(layerNames, ElementsAreArray(Lines{"0", "a_b", "TRUNK"}));
    // é is written as the single byte 0xE9, and Δ as \U+0394. The emoji becomes its two UTF-16
    // halves, each escaped.
    EXPECT_THAT(texts, ElementsAreArray(Lines{"line one  line two end", "\\U+0394h = 0.25 m, caf\xE9",
                                              "\\U+D83D\\U+DE00"}));
    EXPECT_THAT(entityLayers, ElementsAreArray(Lines{"wegen_oud", "wegen_oud", "wegen_oud", "0"}));
}

TEST_F(DxfWriterTest, MissingTemplatePieceStopsBeforeTheDrawingExists)
{
    // Each pass leaves out one of the four pieces, and opening must fail before the target is
    // touched.
    for (const char* piece : {"dxf1.dat", "dxf2.dat", "dxf3.dat", "dxf4.dat"}) {
        TempDir templates;
        for (const char* copy : {"dxf1.dat", "dxf2.dat", "dxf3.dat", "dxf4.dat"})
            if (std::string(copy) != piece)
                std::filesystem::copy_file(dataDir() / copy, templates / copy);
        // The old bytes placed at the target must still be there after the failed open.
        writeBytes(target(), "old drawing");
        // Messages from the previous pass are cleared, so exactly one message is expected per
        // missing piece.
        scope.host.messages.clear();
        DxfDrawingSetup setup;
        setup.templateFolder = templates.path();
        EXPECT_FALSE(DxfWriter::open(target(), setup)) << piece;
        ASSERT_EQ(scope.host.messages.size(), 1u) << piece;
        // The message consists of catalogue text 707, the path of the missing piece, CR LF, and
        // catalogue text 711.
        EXPECT_EQ(scope.host.messages[0].text,
                  msgText(707) + (templates / piece).string() + "\r\n" + msgText(711)) << piece;
        EXPECT_EQ(readBytes(target()), "old drawing") << piece;
        // Only the old target remains in the folder: no partial or temporary file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << piece;
    }
}

TEST_F(DxfWriterTest, TemplatePiecesWithLineFeedsOnlyAreWrittenWithCrLf)
{
    TempDir templates;
    for (const char* piece : {"dxf1.dat", "dxf2.dat", "dxf3.dat", "dxf4.dat"}) {
        std::string bytes = readBytes(dataDir() / piece);
        // With every CR removed, the output still passes checkDxf, which would otherwise report
        // "line end without CR".
        std::erase(bytes, '\r');
        writeBytes(templates / piece, bytes);
    }
    DxfDrawingSetup setup;
    setup.templateFolder = templates.path();
    auto dxf = DxfWriter::open(target(), setup);
    ASSERT_TRUE(dxf);
    ASSERT_TRUE(dxf->finish());
    EXPECT_THAT(checkDxf(target()), IsEmpty());
}

TEST_F(DxfWriterTest, UnfinishedOrFailedDrawingLeavesTheOldFile)
{
    writeBytes(target(), "old drawing");
    {
        auto dxf = open();
        ASSERT_TRUE(dxf);
        ASSERT_TRUE(dxf->writeCircle({0, 0, 0}, 1));
    } // destroyed without finish
    EXPECT_EQ(readBytes(target()), "old drawing");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(DxfWriterTest, HandleCeilingRefusesTheDrawing)
{
    writeBytes(target(), "old drawing");
    DxfDrawingSetup setup;
    setup.templateFolder = dataDir();
    // A polyline with three vertices needs five handles: the polyline, three vertices and its
    // SEQEND.
    setup.handleCeiling = kDxfFirstHandle + 3; // room for three handles
    auto dxf = DxfWriter::open(target(), setup);
    ASSERT_TRUE(dxf);
    // A polyline takes its handles when it ends: here when the circle comes.
    ASSERT_TRUE(dxf->writePolyline2D(false));
    ASSERT_TRUE(dxf->writeVertex2D({0, 0, 0}));
    ASSERT_TRUE(dxf->writeVertex2D({1, 0, 0}));
    ASSERT_TRUE(dxf->writeVertex2D({2, 0, 0}));
    EXPECT_FALSE(dxf->failed());
    // The circle ends the polyline, which now asks for its five handles and exceeds the ceiling.
    // The circle is refused and the writer stays failed.
    EXPECT_FALSE(dxf->writeCircle({0, 0, 0}, 1));
    EXPECT_TRUE(dxf->failed());
    // finish also fails and reports once, and the old drawing is kept.
    EXPECT_FALSE(dxf->finish());
    EXPECT_THAT(scope.host.texts(), ElementsAreArray(Lines{
                                        "Too many drawing elements for one DXF drawing, nothing was written: "
                                        + target().string()}));
    EXPECT_EQ(readBytes(target()), "old drawing");
}

// A full disk shows as a write that fails: here the file-size limit of the process.
TEST_F(DxfWriterTest, WriteErrorLeavesTheOldDrawingAndReportsFailure)
{
    writeBytes(target(), "old drawing");
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // With SIGXFSZ ignored, going over the size limit makes the write return an error instead of
    // ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    // Five thousand circles need more than these 200000 bytes.
    limited.rlim_cur = 200000; // bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Starting from true makes the test fail when open itself fails and finish is never reached.
    bool finished = true;
    {
        auto dxf = open();
        if (dxf) {
            for (int i = 0; i < 5000; ++i)
                dxf->writeCircle({static_cast<double>(i), 0, 0}, 1);
            finished = dxf->finish();
        }
    }
    // The limit and the handler are restored before any assertion can return early, so later tests
    // run without them.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(finished);
    // However many writes failed, the host receives a single message.
    ASSERT_EQ(scope.host.messages.size(), 1u);
    // The message contains catalogue text 708 followed by the target path.
    EXPECT_THAT(scope.host.messages[0].text, HasSubstr(msgText(708) + target().string()));
    EXPECT_EQ(readBytes(target()), "old drawing");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(DxfWriterTest, ShapeFilesAreCopiedBesideTheDrawingWhenTheSettingIsOn)
{
    TempDir program;
    for (const char* piece : {"dxf1.dat", "dxf2.dat", "dxf3.dat", "dxf4.dat"})
        std::filesystem::copy_file(dataDir() / piece, program / piece);
    std::filesystem::create_directory(program / "shape");
    writeBytes(program / "shape" / "meridan.shx", "shape bytes");
    // The shared setting is saved here and restored after the loop, so other tests see the value
    // they had.
    const bool previous = settings().shapefiles;
    for (const bool on : {false, true}) {
        settings().shapefiles = on;
        DxfDrawingSetup setup;
        setup.templateFolder = program.path();
        auto dxf = DxfWriter::open(target(), setup);
        ASSERT_TRUE(dxf);
        ASSERT_TRUE(dxf->finish());
        // The shape file is copied next to the drawing only when the setting is on. In the first
        // pass it is off and no copy exists yet.
        EXPECT_EQ(std::filesystem::exists(dir / "meridan.shx"), on);
    }
    settings().shapefiles = previous;
    EXPECT_EQ(readBytes(dir / "meridan.shx"), "shape bytes");
}

// Every block the drawings insert is defined with the attribute tags they write, in every
// interface language, and the template pieces keep their handles below the writer's.
TEST_F(DxfWriterTest, TemplatesDefineEveryBlockAndTag)
{
    struct Block {
        std::string name;
        std::vector<std::string> tags;
    };
    std::vector<Block> blocks;
    // Blocks 50 to 99 each carry the attribute tags ATT1 and ATT2.
    for (int number = 50; number <= 99; ++number)
        blocks.push_back({std::to_string(number), {"ATT1", "ATT2"}});
    for (int language : {kDutch, kEnglish, kGerman}) {
        // The tags of blocks 90, 60, 61, 83, 84 and 88 come from catalogue texts 172 and 403, once
        // for each interface language.
        blocks.push_back({"90", {msgTextIn(172, language)}});
        for (const char* block : {"60", "61", "83", "84", "88"})
            blocks.push_back({block, {msgTextIn(403, language)}});
    }
    blocks.push_back({"77", {"DUM"}});
    blocks.push_back({msgText(389), {msgText(389)}});
    // Texts 1373 to 1379 name blocks without attributes, so their inserts announce none.
    for (int message = 1373; message <= 1379; ++message)
        blocks.push_back({msgText(message), {}});

    auto dxf = open(0.4);
    ASSERT_TRUE(dxf);
    // checkDxf would report an insert of an undefined block or an attribute tag that its block
    // does not define.
    for (const Block& block : blocks) {
        ASSERT_TRUE(dxf->writeInsert(block.name, {0, 0, 0}, !block.tags.empty()));
        for (const std::string& tag : block.tags)
            ASSERT_TRUE(dxf->writeAttrib(tag, "x", {0, 0, 0}));
    }
    ASSERT_TRUE(dxf->finish());
    EXPECT_THAT(checkDxf(target()), IsEmpty());

    // Every handle inside the pieces must stay below kDxfFirstHandle so that it never collides
    // with a handle the writer hands out.
    for (const char* piece : {"dxf1.dat", "dxf2.dat", "dxf3.dat", "dxf4.dat"}) {
        std::string type;
        for (const DxfPair& p : dxfPairs(readBytes(dataDir() / piece))) {
            // The $HANDSEED value is also written with group 5 but is not a handle in use, so it
            // is skipped.
            if ((p.code == "5" || p.code == "105") && type != "$HANDSEED") {
                EXPECT_LT(std::stoull(p.value, nullptr, 16), kDxfFirstHandle) << piece << " " << p.value;
            }
            if (p.code == "9")
                type = p.value;
        }
    }
}

// The strict check finds what the lenient readers let pass.
TEST(DxfCheck, FindsStructuralFaults)
{
    DxfDrawingSetup setup;
    setup.templateFolder = dataDir();
    TempDir dir;
    ScriptedHostScope scope;
    // A writer finished without entities gives a base file that must pass the check, so each fault
    // below comes only from the bytes spliced into it.
    auto dxf = DxfWriter::open(dir / "base.dxf", setup);
    ASSERT_TRUE(dxf);
    ASSERT_TRUE(dxf->finish());
    const std::string base = readBytes(dir / "base.dxf");
    ASSERT_THAT(checkDxfText(base), IsEmpty());
    const std::string marker = "ENTITIES\r\n";
    // Entities are spliced in directly after the ENTITIES section marker.
    const auto at = base.find(marker) + marker.size();
    auto withEntities = [&](const std::string& entities) { return base.substr(0, at) + entities + base.substr(at); };
    // A vertex with no POLYLINE in front of it, and a polyline header with no SEQEND, which the
    // cases combine.
    const std::string vertex = "0\r\nVERTEX\r\n5\r\n30D42\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n100\r\nAcDbVertex\r\n"
                               "100\r\nAcDb2dVertex\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n70\r\n0\r\n";
    const std::string polyline = "0\r\nPOLYLINE\r\n5\r\n30D41\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n100\r\nAcDb2dPolyline\r\n"
                                 "70\r\n0\r\n66\r\n1\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n";
    struct Case {
        std::string name;
        std::string bytes;
        std::string fault;
    };
    std::string lfOnly = base;
    std::erase(lfOnly, '\r');
    // Handle 1A is already used in the base file, 1FFFFFFFF lies above its seed, and the last case
    // cuts the file before its final EOF.
    const Case cases[] = {
        {"orphan vertex", withEntities(vertex), "VERTEX without its POLYLINE"},
        {"open polyline", withEntities(polyline + vertex), "POLYLINE not ended by SEQEND"},
        {"duplicate handle", withEntities("0\r\nCIRCLE\r\n5\r\n1A\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n100\r\nAcDbCircle\r\n"
                                          "10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n40\r\n1\r\n"),
         "handle 1A also used"},
        {"undefined block", withEntities("0\r\nINSERT\r\n5\r\n30D41\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n"
                                         "100\r\nAcDbBlockReference\r\n2\r\nNOSUCH\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n"),
         "INSERT of undefined block \"NOSUCH\""},
        {"exponent", withEntities("0\r\nCIRCLE\r\n5\r\n30D41\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n100\r\nAcDbCircle\r\n"
                                  "10\r\n1e+20\r\n20\r\n0\r\n30\r\n0\r\n40\r\n1\r\n"),
         "not a plain number"},
        {"invalid layer", withEntities("0\r\nCIRCLE\r\n5\r\n30D41\r\n100\r\nAcDbEntity\r\n8\r\na|b\r\n100\r\nAcDbCircle\r\n"
                                       "10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n40\r\n1\r\n"),
         "invalid layer name"},
        {"undefined style", withEntities("0\r\nTEXT\r\n5\r\n30D41\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n100\r\nAcDbText\r\n"
                                         "10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n40\r\n1\r\n1\r\nx\r\n7\r\nNOSTYLE\r\n"),
         "undefined text style"},
        {"unknown tag", withEntities("0\r\nINSERT\r\n5\r\n30D41\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n"
                                     "100\r\nAcDbBlockReference\r\n66\r\n1\r\n2\r\nCFP\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n"
                                     "0\r\nATTRIB\r\n5\r\n30D42\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n100\r\nAcDbText\r\n"
                                     "1\r\nx\r\n7\r\nMERIDAN\r\n100\r\nAcDbAttribute\r\n2\r\nATT9\r\n70\r\n0\r\n"
                                     "0\r\nSEQEND\r\n5\r\n30D43\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n"),
         "ATTRIB tag \"ATT9\" not defined in block \"CFP\""},
        {"handle above seed", withEntities("0\r\nCIRCLE\r\n5\r\n1FFFFFFFF\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n"
                                           "100\r\nAcDbCircle\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n40\r\n1\r\n"),
         "handle not below $HANDSEED"},
        {"line feeds only", lfOnly, "line end without CR"},
        {"no EOF", base.substr(0, base.rfind("0\r\nEOF")), "no EOF"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = checkDxfText(c.bytes);
        // A case passes when any of the faults found contains the expected text, even if other
        // faults are reported as well.
        EXPECT_THAT(faults, ::testing::Contains(HasSubstr(c.fault))) << c.name;
    }
}

} // namespace
} // namespace meridan::testing
