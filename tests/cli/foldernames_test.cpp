// A job in a folder whose name Windows-1252 cannot hold ("Łódź") is computed and written:
// the headers name the path with "?" for each such character.

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(CliFolderNames, AFolderOutsideWindows1252IsNoReasonToRefuse)
{
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "\xC5\x81\xC3\xB3" "d\xC5\xBA"; // Łódź
    std::filesystem::create_directory(folder);
    // In the file: "?" for Ł and ź, ó as its Windows-1252 byte.
    const std::string folderInFile = dir.path().string() + "/?\xF3" "d?";

    std::filesystem::copy_file(fixturesDir() / "reduction" / "job.mes", folder / "job.mes");
    const CliResult converted = runCli("convert " + quoted(folder / "job.mes"));
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const auto cal = fileLines(folder / "job.cal");
    ASSERT_GE(cal.size(), 2u);
    EXPECT_EQ(cal[0].rfind(";File: " + folderInFile + "/job.cal", 0), 0u) << cal[0];
    EXPECT_EQ(cal[1], ";Conversion of " + folderInFile + "/job.mes");
    EXPECT_EQ(cal.back(), "; eof");
    const auto report = fileLines(folder / "job.callog");
    ASSERT_GE(report.size(), 5u);
    EXPECT_EQ(report[0], "Report of conversion to Calculation of " + folderInFile + "/job.mes");
    EXPECT_EQ(report[4], "Characters that a Windows-1252 file cannot hold are written as \"?\" in the file names "
                         "inside the files.");

    // Station 1 oriented on 2 and 3, a line from 101 to 102.
    std::filesystem::copy_file(fixturesDir() / "reduction" / "detail.cal", folder / "plan.cal");
    std::filesystem::copy_file(fixturesDir() / "reduction" / "detail.cfp", folder / "plan.cfp");
    const CliResult detail = runCli("detail-points " + quoted(folder / "plan.cal"));
    ASSERT_EQ(detail.exitCode, 0) << detail.err;
    const auto cpt = fileLines(folder / "plan.cpt");
    ASSERT_GE(cpt.size(), 2u);
    EXPECT_EQ(cpt[0], ";Coordinate file of the detail points of " + folderInFile + "/plan.cal");
    EXPECT_EQ(cpt.back(), "; eof");

    const CliResult topo = runCli("topo " + quoted(folder / "plan.cal"));
    ASSERT_EQ(topo.exitCode, 0) << topo.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "plan.dxf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "plan.sor"));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

} // namespace
} // namespace meridan::testing
