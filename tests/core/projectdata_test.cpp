/*
 * Tests how a new document's project data is made. seriesName cuts a file name to its series, and
 * newestSeriesFile picks the most recently written file of that series. newProjectData takes that
 * file's header or, when there is no such file, the defaults in the settings. writeProject writes
 * a header of known labels plus one unknown comment and sets the file's write time, so each test
 * controls which file is newest.
 */
#include "core/catalogue.h"
#include "core/projectdata.h"
#include "core/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

using namespace std::chrono_literals;

void writeProject(const std::filesystem::path& path, const std::string& description, std::filesystem::file_time_type time)
{
    writeBytes(path, ";project description: " + description + "\r\n;carried out by:  JdV\r\n;remarks:    wet\r\n"
                     ";line enlargement: 7\r\n;something else\r\n; eof\r\n");
    std::filesystem::last_write_time(path, time);
}

TEST(ProjectData, SeriesName)
{
    // Up to two trailing digits of the stem are cut: "pr12" gives "pr", and "pr123" gives "pr1".
    EXPECT_EQ(seriesName("x/pr12.mes"), "x/pr");
    EXPECT_EQ(seriesName("x/pr123.cal"), "x/pr1");
    EXPECT_EQ(seriesName("x/pr.mes"), "x/pr");
    // Here the extension stays, and only the digit "7" is cut.
    EXPECT_EQ(seriesName("a.7"), "a."); // the last "." is not beyond the third character
    EXPECT_EQ(seriesName("job42"), "job");
}

TEST(ProjectData, NewDocumentTakesTheNewestFileOfItsSeries)
{
    setLanguage(kEnglish);
    ScriptedHostScope scripted;
    TempDir temp;
    const auto base = std::filesystem::file_time_type::clock::now() - 1h;
    writeProject(temp / "pr.mes", "oldest", base);
    writeProject(temp / "pr1.mes", "older", base + 1min);
    writeProject(temp / "pr7.cal", "newest", base + 2min);
    // "pr123" belongs to series "pr1" and "pq7" to "pq", so neither can be chosen although both
    // are newer.
    writeProject(temp / "pr123.mes", "not of the series", base + 3min);
    writeProject(temp / "pq7.cal", "other series", base + 4min);

    EXPECT_EQ(newestSeriesFile((temp / "pr").string()), temp / "pr7.cal");
    const CProjectSettings data = newProjectData(temp / "pr12.mes", SurveyDate{3, 7, 2024});
    // From the newest file the description, the names and the line enlargement are taken, but not
    // the remarks. The line enlargement still counts as not read.
    EXPECT_EQ(data.projectomschrijving, "newest");
    EXPECT_EQ(data.namen, "JdV");
    EXPECT_EQ(data.lijnvergroting, "7");
    EXPECT_EQ(data.commentaar, "");
    EXPECT_EQ(data.ExtraCommentaar, "");
    EXPECT_FALSE(data.LijnvergrotingIngelezen);
    EXPECT_FALSE(data.GPS);
    // The survey date comes from the argument, written day/month/year with a two-digit day and
    // month.
    EXPECT_EQ(data.opnamedatum, "03/07/2024");

    // Equal times: the first found, measurement files first.
    std::filesystem::last_write_time(temp / "pr7.cal", base);
    std::filesystem::last_write_time(temp / "pr1.mes", base);
    EXPECT_EQ(newestSeriesFile((temp / "pr").string()), temp / "pr.mes");
    EXPECT_TRUE(scripted.host.messages.empty());
}

TEST(ProjectData, WithoutAFileTheDefaultsOfTheSettingsCount)
{
    TempDir temp;
    const Settings saved = settings();
    settings().projectDefaults = ProjectDefaults{"Dike survey", "2024-118", "Ann and Bo", "TS16", "12"};
    // Both an empty path and a name without series files fall back to the defaults.
    for (const std::filesystem::path& name : {std::filesystem::path{}, temp / "new3.mes"}) {
        const CProjectSettings data = newProjectData(name, SurveyDate{29, 2, 2024});
        EXPECT_EQ(data.projectomschrijving, "Dike survey");
        EXPECT_EQ(data.ordernummer, "2024-118");
        EXPECT_EQ(data.namen, "Ann and Bo");
        EXPECT_EQ(data.instrument, "TS16");
        EXPECT_EQ(data.lijnvergroting, "12");
        EXPECT_EQ(data.opnamedatum, "29/02/2024");
    }
    // Restoring the saved settings keeps these defaults from reaching other tests.
    settings() = saved;
}

} // namespace
} // namespace meridan::testing
