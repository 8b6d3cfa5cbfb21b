// The comparison's difference drawing read back by ezdxf and GDAL.

#include "tools/coordinatecomparison.h"

#include "core/catalogue.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/dxfreaders.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "tests/tools/comparisontest_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tools::cooRecord;

TEST(ComparisonDrawing, EachPointWithItsNumberAndTheVectorTowardsTheReference)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    // Point 1 differs by (0.5, -0.25, -0.125), drawn twice as long; point 2 has no height in
    // the document, so it stands at height 0 with a level vector and gets no dz; point 3 is
    // not in the reference.
    const std::vector<CCoo> document{cooRecord(1, 10, 20, 5), cooRecord(2, 30, 40, kUnknownHeight), cooRecord(3, 0, 0, 0)};
    const std::vector<CCoo> reference{cooRecord(2, 30, 40.5, 1), cooRecord(1, 9.5, 20.25, 5.125)};
    tools::CompareOptions options;
    options.z = true;
    options.exportDxf = true;
    options.scale = "500";
    options.vectorScale = "2";
    options.heightDecimals = 3;
    const auto comparison = tools::compareCoordinates(document, reference, options);
    const auto dxf = dir / "a_div.dxf";
    ASSERT_TRUE(tools::writeComparisonDrawing(comparison, options, dxf, dataDir()));
    ASSERT_THAT(checkDxf(dxf), IsEmpty());

    const ReaderRun audit = ezdxfAudit(dxf);
    if (!audit.available)
        GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;
    EXPECT_TRUE(opensOnTheDrawing(ezdxfOpeningView(dxf)));
    const ReaderRun entities = ezdxfEntities(dxf);
    ASSERT_EQ(entities.exitCode, 0) << entities.output;
    EXPECT_THAT(outputLines(entities.output),
                ElementsAre("INSERT 90 points 10.0 20.0 5.0", "ATTRIB ATT1 1", "ATTRIB ATT2 ",
                            "POLYLINE div 0 10.0,20.0,5.0,0 9.0,20.5,5.25,0", "TEXT div -0.125",
                            "INSERT 90 points 30.0 40.0 0.0", "ATTRIB ATT1 2", "ATTRIB ATT2 ",
                            "POLYLINE div 0 30.0,40.0,0.0,0 30.0,41.0,0.0,0"));

    const ReaderRun gdal = ogrinfo(dxf, true);
    if (!gdal.available)
        GTEST_SKIP() << "ogrinfo is not installed (scripts/setup.sh installs gdal-bin)";
    EXPECT_EQ(gdal.exitCode, 0) << gdal.output;
}

} // namespace
} // namespace meridan::testing
