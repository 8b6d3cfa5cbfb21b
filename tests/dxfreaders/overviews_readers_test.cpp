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
    EXPECT_THAT(checkDxf(dxf), IsEmpty());
    const ReaderRun audit = ezdxfAudit(dxf);
    if (!audit.available)
        return std::nullopt;
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;
    const ReaderRun gdal = ogrinfo(dxf, false);
    if (gdal.available) {
        EXPECT_EQ(gdal.exitCode, 0) << gdal.output;
    }
    const ReaderRun entities = ezdxfEntities(dxf);
    EXPECT_EQ(entities.exitCode, 0) << entities.output;
    return outputLines(entities.output);
}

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
    EXPECT_THAT(*read, ElementsAre("INSERT CFP CFP 100.0 200.0 0.0", "ATTRIB CFP 1001",
                                   "INSERT CFP CFP 150.5 260.25 0.0", "ATTRIB CFP 1002",
                                   "INSERT CFP CFP 90.0 310.0 0.0", "ATTRIB CFP 1003",
                                   "INSERT 88 CHP 120.0 210.0 0.0", "ATTRIB NUMBER 501",
                                   "INSERT 88 CHP 140.0 290.0 0.0", "ATTRIB NUMBER 502"));
}

TEST_F(OverviewReaders, BlockOverview)
{
    BlockUsage usage = loadBlockUsage(dir / "survey07.cal");
    usage.markBlockUsed(55);
    usage.markBlockUsed(86);
    usage.markBlockUsed(57);
    BlockList blocks;
    blocks.entry(55) = {55, "Gully", "Level", "", "SEWER", false, ""};
    blocks.entry(57) = {57, "Cable marker", "", "", "", false, ""};
    const auto dxf = dir / "survey_blocks.dxf";
    ASSERT_TRUE(writeBlockOverviewDxf(dxf, usage, blocks, "survey", 500, dataDir()));
    const auto read = readBack(dxf);
    if (!read)
        GTEST_SKIP() << "ezdxf is not installed";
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
