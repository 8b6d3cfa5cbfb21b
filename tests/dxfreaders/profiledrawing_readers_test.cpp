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
    ASSERT_TRUE(drawProfiles(computedRoadPoints(), {dir / "road.cal", dxf, {}, dataDir()}))
        << ::testing::PrintToString(scope.host.texts());
    ASSERT_THAT(checkDxf(dxf), IsEmpty());

    const ReaderRun audit = ezdxfAudit(dxf);
    if (!audit.available)
        GTEST_SKIP() << "ezdxf is not installed";
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;

    const ReaderRun entities = ezdxfEntities(dxf);
    ASSERT_EQ(entities.exitCode, 0) << entities.output;
    // Where each kind of entity belongs.
    const std::map<std::string, std::string> blockLayers{{"WA_PROF", "water"}, {"WS", "water"}};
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
            ASSERT_TRUE(blockLayers.contains(first)) << line;
            EXPECT_EQ(second, blockLayers.at(first)) << line;
        } else if (kind == "POLYLINE") {
            EXPECT_TRUE(polylineLayers.contains(first)) << line;
        } else if (kind == "TEXT") {
            EXPECT_TRUE(textLayers.contains(first)) << line;
        } else {
            ADD_FAILURE() << "unexpected entity: " << line;
        }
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
}

} // namespace
} // namespace meridan::testing
