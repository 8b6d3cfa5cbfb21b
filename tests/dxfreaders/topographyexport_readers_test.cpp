// Drawings the topography export writes for a surveyed job, opened by the readers of Debian:
// ezdxf audits them without an error, ogrinfo lists their entities, and every line object
// and symbol of the drawing list (the .sor / .sor3D the run wrote) is in the drawing, on
// its layer, where the list puts it.

#include "jobs/topographyexport.h"

#include "core/blocklist.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "drawing/layerconversion.h"
#include "tests/support/constructionsim.h"
#include "tests/support/dxfreaders.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace meridan::testing {
namespace {

using ::testing::HasSubstr;

struct ReadEntity {
    std::string kind, layer, block; // block: INSERT only
    double x = 0, y = 0, z = 0;      // the insert point, the first vertex, or the centre
};

// The model-space entities as ezdxf lists them (tests/support/dxfreaders.h).
std::vector<ReadEntity> readEntities(const std::string& output)
{
    std::vector<ReadEntity> entities;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        ReadEntity e;
        in >> e.kind;
        if (e.kind == "INSERT") {
            in >> e.block >> e.layer >> e.x >> e.y >> e.z;
        } else if (e.kind == "POLYLINE") {
            int closed = 0;
            std::string vertex;
            in >> e.layer >> closed >> vertex;
            std::replace(vertex.begin(), vertex.end(), ',', ' ');
            std::istringstream(vertex) >> e.x >> e.y >> e.z;
        } else if (e.kind == "ARC" || e.kind == "CIRCLE") {
            in >> e.layer >> e.x >> e.y;
        } else {
            continue;
        }
        entities.push_back(e);
    }
    return entities;
}

bool isLineStart(const CCpt& point) { return trimView(point.tc).starts_with('.'); }
std::optional<int> symbolBlock(const CCpt& point)
{
    const std::string_view tc = trimView(point.tc);
    if (!isUnsignedInteger(tc))
        return std::nullopt;
    const int block = *integerValue(tc);
    return block >= 50 && block <= 99 && block != 89 ? std::optional<int>(block) : std::nullopt;
}

class TopographyExportReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
        settings().margins = kMarginDefaults;
        settings().treeNamesLoaded = false;
        auto list = BlockList::parse(readBytes(dataDir() / "Meridan.bli"));
        ASSERT_TRUE(list);
        settings().blocks = *list;
        settings().blockSettingsValid = true;
        run.calFile = dir / "job.cal";
        run.drawing = topographySettings();
    }

    // Audits the drawing and compares it with the drawing list the run wrote beside it:
    // per layer, one polyline (or arc) for every line object, and an insert of every symbol
    // at its point. `extraPolylines`: lines drawn besides the line objects (linked pairs).
    void compareWithDrawingList(const std::filesystem::path& sorted, int extraPolylines)
    {
        const ReaderRun audit = ezdxfAudit(run.dxfFile);
        if (!audit.available)
            GTEST_SKIP() << "ezdxf is not installed (scripts/setup.sh installs python3-ezdxf)";
        EXPECT_EQ(audit.exitCode, 0) << audit.output;
        EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;
        EXPECT_TRUE(opensOnTheDrawing(ezdxfOpeningView(run.dxfFile)));
        const ReaderRun summary = ogrinfo(run.dxfFile, true);
        if (!summary.available)
            GTEST_SKIP() << "ogrinfo is not installed (scripts/setup.sh installs gdal-bin)";
        EXPECT_EQ(summary.exitCode, 0) << summary.output;
        EXPECT_THAT(summary.output, HasSubstr("Feature Count: ")) << summary.output;
        const ReaderRun read = ezdxfEntities(run.dxfFile);
        ASSERT_EQ(read.exitCode, 0) << read.output;
        const std::vector<ReadEntity> entities = readEntities(read.output);

        const RecordFile<CCpt> list = readCptRecords(sorted);
        ASSERT_TRUE(list.ok);
        std::map<std::string, int> expectedLines, drawnLines;
        int lineObjects = 0, symbols = 0;
        for (std::size_t i = 0; i < list.records.size(); ++i) {
            const CCpt& point = list.records[i];
            if (isLineStart(point)) {
                ++lineObjects;
                const std::string layer = pointLayer(point.lc, nullptr);
                ++expectedLines[layer];
                // A 3D arc is known by its plane's coordinates, not by its start point.
                const bool arc = i + 1 < list.records.size() && trimView(list.records[i + 1].tc).starts_with('1');
                bool found = false;
                for (const ReadEntity& e : entities)
                    found = found || (e.layer == layer && ((e.kind == "POLYLINE" &&
                                                            std::hypot(e.x - point.x, e.y - point.y) < 0.001) ||
                                                           (arc && e.kind == "ARC")));
                EXPECT_TRUE(found) << "no line object starting at point " << point.puntnr;
            } else if (const auto block = symbolBlock(point)) {
                ++symbols;
                bool found = false;
                for (const ReadEntity& e : entities)
                    found = found || (e.kind == "INSERT" && e.block == std::to_string(*block) &&
                                      std::hypot(e.x - point.x, e.y - point.y) < 0.001);
                EXPECT_TRUE(found) << "no insert of block " << *block << " at point " << point.puntnr;
            }
        }
        int polylines = 0;
        for (const ReadEntity& e : entities)
            if (e.kind == "POLYLINE" || e.kind == "ARC") {
                ++polylines;
                ++drawnLines[e.layer];
            }
        EXPECT_GT(lineObjects, 0);
        EXPECT_EQ(polylines, lineObjects + extraPolylines) << read.output;
        for (const auto& [layer, count] : expectedLines)
            EXPECT_GE(drawnLines[layer], count) << "layer " << layer;
        symbolsChecked = symbols;
        inserts = 0;
        for (const ReadEntity& e : entities)
            inserts += e.kind == "INSERT" ? 1 : 0;
    }

    ScriptedHostScope scope;
    TempDir dir;
    TopographyRun run;
    int symbolsChecked = 0;
    int inserts = 0;
};

TEST_F(TopographyExportReaders, TheTopographicDrawingOfASurveyedJob)
{
    SurveySim sim;
    surveyConstructionJob(sim);
    sim.detail(401, 1030, 2030, 5, "55", 1.3, 55);
    CCal& tree = sim.detail(402, 1050, 2080, 5, "60", 1.3, 55, "12");
    tree.stam = 30;
    tree.kroon = 400;
    sim.detail(403, 1090, 2070, 5, "90", 1.3, 55, "07");
    sim.detail(404, 1100, 2010, 5, "89", 1.3, 55, "05");
    sim.detail(405, 1110, 2030, 5, "89", 1.3, 55, "05");
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    writeBytes(dir / "job.attr", "404,\"K1\",\"K2\"\r\n405,\"K2\",\"K1\"\r\n403,\"valve\"\r\n");
    run.dxfFile = dir / "job.dxf";
    ASSERT_EQ(exportTopography(sim.records(), sim.project(), run), TopographyOutcome::written)
        << (scope.host.texts().empty() ? "" : scope.host.texts().front());
    EXPECT_TRUE(std::filesystem::exists(dir / "job_attr.csv"));
    compareWithDrawingList(dir / "job.sor", 1); // the linked pair 404 - 405
    EXPECT_EQ(symbolsChecked, 3);

    const ReaderRun render = keepDrawingForALook(run.dxfFile, "topography");
    if (!render.available)
        GTEST_SKIP() << "python3-matplotlib is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(render.exitCode, 0) << render.output;
}

TEST_F(TopographyExportReaders, TheWireModelOfALevelledJob)
{
    LevelSim sim;
    setUpLevelledStation(sim);
    // A sloping road edge and a kerb with an arc, all with heights.
    sim.detail(101, 1010, 2010, 10.1, ".1", 1.3, 85);
    sim.detail(102, 1030, 2012, 10.4, "01", 1.3, 85);
    sim.detail(103, 1050, 2016, 10.2, "01", 1.3, 85);
    sim.detail(201, 1020, 2040, 10.0, ".2", 1.3, 85);
    sim.detail(202, 1030, 2040, 10.1, "02", 1.3, 85);
    sim.detail(203, 1030 + 5 * std::sqrt(0.5), 2045 - 5 * std::sqrt(0.5), 10.2, "12", 1.3, 85);
    sim.detail(204, 1035, 2045, 10.3, "22", 1.3, 85);
    sim.detail(205, 1035, 2060, 10.4, "02", 1.3, 85);
    sim.detail(301, 1060, 2030, 10.5, "55", 1.3, 85);
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    ASSERT_TRUE(sim.writeChp(dir / "job.chp", {501, 502}));
    run.is3D = true;
    run.dxfFile = dir / "job_3D.dxf";
    ASSERT_EQ(exportTopography(sim.records(), sim.project(), run), TopographyOutcome::written)
        << (scope.host.texts().empty() ? "" : scope.host.texts().front());
    // The kerb: a polyline to the arc, the 3D arc, a polyline on from its end.
    compareWithDrawingList(dir / "job.sor3D", 0);
    EXPECT_EQ(symbolsChecked, 1);
    EXPECT_EQ(inserts, 1); // the symbol alone: no marker for the line the arc drew

    const ReaderRun render = keepDrawingForALook(run.dxfFile, "wiremodel");
    if (!render.available)
        GTEST_SKIP() << "python3-matplotlib is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(render.exitCode, 0) << render.output;
}

} // namespace
} // namespace meridan::testing
