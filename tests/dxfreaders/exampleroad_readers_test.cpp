// The worked example walked as its help page walks it: every command of the road on a
// fresh copy, each step's files checked, the computed points and the drawing's symbols
// compared with the positions the example was surveyed from.
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/records.h"
#include "reduction/examplejob.h"
#include "tests/import/lines.h"
#include "tests/support/dxfreaders.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

std::map<int, CChp> pointList(const std::filesystem::path& path)
{
    std::map<int, CChp> points;
    for (const CChp& point : readChpRecords(path).records)
        points.emplace(point.puntnr, point);
    return points;
}

class ExampleRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        ASSERT_TRUE(writeExampleJob(dir.path()));
    }

    // Runs one step; it must succeed, and the files it says it wrote into the folder exist
    // (the code check writes none: it says OK).
    void step(const std::string& arguments)
    {
        const CliResult result = runCli(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments << "\n" << result.err;
        std::istringstream written(result.out);
        std::string line;
        int files = 0;
        while (std::getline(written, line))
            if (line.starts_with(dir.path().string() + "/")) {
                ++files;
                EXPECT_TRUE(std::filesystem::exists(line)) << arguments << " printed " << line;
            }
        if (arguments.starts_with("check-codes")) {
            EXPECT_EQ(result.out, "OK\n") << arguments;
        } else {
            EXPECT_GT(files, 0) << arguments << "\n" << result.out;
        }
    }

    std::filesystem::path file(const char* name) const { return dir / name; }

    TempDir dir;
    ScriptedHostScope scope;
    const ExampleTruth truth = surveyExampleJob();
};

// The command lines of the help page, in their order, with the example's file names made
// absolute (the page tells them for a terminal in the project folder).
std::vector<std::string> roadOfTheHelpPage(const std::filesystem::path& folder)
{
    const std::string page = readBytes(std::filesystem::path(MERIDAN_DATA_DIR) / "help" / "starting.html");
    const std::regex command(R"(<code class="road">meridan-cli ([^<]*)</code>)");
    const std::regex exampleFile(R"(\bexample\w*\.[a-z]+\b)");
    std::vector<std::string> lines;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), command); it != std::sregex_iterator(); ++it)
        lines.push_back(std::regex_replace((*it)[1].str(), exampleFile, "'" + folder.string() + "/$&'"));
    return lines;
}

TEST_F(ExampleRoad, EveryStepOfTheHelpPageLandsOnTheTruth)
{
    const auto knownBefore = pointList(file("example.cfp"));
    const std::vector<std::string> measured = mesDataLines(file("example.mes"));
    std::filesystem::remove(file("example.mes"));
    const std::vector<std::string> road = roadOfTheHelpPage(dir.path());
    ASSERT_EQ(road.size(), 16u);
    ASSERT_TRUE(road.front().starts_with("import --format gsi")) << road.front();
    for (const std::string& arguments : road)
        step(arguments);

    // The instrument file gives back the measurement the example was surveyed as, row by row.
    EXPECT_NE(readBytes(file("example.meslog")).find("Import successful."), std::string::npos)
        << readBytes(file("example.meslog"));
    EXPECT_EQ(mesDataLines(file("example.mes")), measured);
    EXPECT_NE(readBytes(file("example.callog")).find("Conversion successful."), std::string::npos);

    // The traverse computed stations 2 and 3 and kept the known points as they were.
    const auto stations = pointList(file("example.cfp"));
    for (const int known : truth.knownStations) {
        ASSERT_TRUE(stations.contains(known)) << known;
        EXPECT_EQ(stations.at(known).x, knownBefore.at(known).x);
        EXPECT_EQ(stations.at(known).y, knownBefore.at(known).y);
    }
    for (const int station : truth.newStations) {
        ASSERT_TRUE(stations.contains(station)) << readBytes(file("example.cfplog"));
        EXPECT_NEAR(stations.at(station).x, truth.survey.at(station).x, 0.001) << station;
        EXPECT_NEAR(stations.at(station).y, truth.survey.at(station).y, 0.001) << station;
    }

    // The level run closed on 502: the benchmarks keep their heights.
    const auto heights = pointList(file("example.chp"));
    for (const int benchmark : truth.benchmarks)
        EXPECT_NEAR(heights.at(benchmark).z, truth.survey.at(benchmark).z, 1e-9) << benchmark;

    // Every detail point lies at its truth on each line of the coordinates that places it (a
    // line closing a building carries its code only); the profile points in the profile file.
    std::map<int, std::vector<CCpt>> placed;
    for (const CCpt& point : readCptRecords(file("example.cpt")).records)
        if (point.x != 0 || point.y != 0)
            placed[point.puntnr].push_back(point);
    for (const CPro& point : readProRecords(file("example.pro")).records) {
        CCpt& profilePoint = placed[point.puntnr].emplace_back();
        profilePoint.x = point.x;
        profilePoint.y = point.y;
        profilePoint.z = point.z;
    }
    std::map<int, int> positioning;
    for (const CCal& sighting : truth.survey.records())
        positioning[sighting.puntnr] = sighting.rc;
    for (const int number : truth.detailPoints) {
        ASSERT_TRUE(placed.contains(number)) << number << "\n" << readBytes(file("example.cptlog"));
        const SimPoint& at = truth.survey.at(number);
        for (const CCpt& point : placed.at(number)) {
            EXPECT_NEAR(point.x, at.x, 0.001) << number;
            EXPECT_NEAR(point.y, at.y, 0.001) << number;
            if (positioning.at(number) != 55) { // measured without height
                EXPECT_NEAR(point.z, at.z, 0.001) << number;
            }
        }
    }

    // The coordinate list holds the stations as the control list has them.
    std::vector<std::string> listed, controlStations;
    for (const CCoo& point : readCooRecords(file("example_stations.coo")).records)
        listed.push_back(std::to_string(point.puntnr) + " " + formatField(point.x, 1, 4) + " " + formatField(point.y, 1, 4));
    for (const auto& [number, point] : stations)
        controlStations.push_back(std::to_string(number) + " " + formatField(point.x, 1, 4) + " " +
                                  formatField(point.y, 1, 4));
    std::sort(listed.begin(), listed.end());
    std::sort(controlStations.begin(), controlStations.end());
    EXPECT_EQ(listed, controlStations);

    for (const char* drawing : {"example.dxf", "example_3D.dxf", "example_profiles.dxf", "example_stations.dxf",
                                "example_controlpoints.dxf", "example_blocks.dxf"}) {
        const ReaderRun audit = ezdxfAudit(file(drawing));
        if (!audit.available)
            GTEST_SKIP() << "ezdxf is not installed (scripts/setup.sh installs python3-ezdxf)";
        EXPECT_NE(audit.output.find("No errors found."), std::string::npos) << drawing << "\n" << audit.output;
        const ReaderRun gdal = ogrinfo(file(drawing), true);
        if (gdal.available) {
            EXPECT_EQ(gdal.exitCode, 0) << drawing << "\n" << gdal.output;
        }
    }

    // The tree, the lamp post and the manhole cover stand where they were surveyed.
    const ReaderRun entities = ezdxfEntities(file("example.dxf"));
    ASSERT_EQ(entities.exitCode, 0) << entities.output;
    const std::map<std::string, int> surveyed{{"60", 130}, {"50", 131}, {"52", 132}};
    std::map<std::string, int> atTruth;
    std::istringstream lines(entities.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind, block, layer;
        double x = 0, y = 0;
        if (!(in >> kind >> block >> layer >> x >> y) || kind != "INSERT" || !surveyed.contains(block))
            continue;
        const SimPoint& at = truth.survey.at(surveyed.at(block));
        atTruth[block] += std::hypot(x - at.x, y - at.y) < 0.005 ? 1 : 100;
    }
    EXPECT_EQ(atTruth, (std::map<std::string, int>{{"50", 1}, {"52", 1}, {"60", 1}})) << entities.output;
}

} // namespace
} // namespace meridan::testing
