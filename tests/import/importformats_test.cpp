/*
 * Drives the import commands through a scripted host. Each test queues the answers for the open,
 * save and project-data dialogs first, then checks the requests and messages that the host
 * recorded. The offered type lists are rebuilt from the format tables, keeping only entries whose
 * reader this build has, and always end with an "other formats" entry. Other tests cover how a
 * format is remembered after a successful import, which errors each failure shows, and how report
 * and attribute paths are placed beside the output file.
 */
#include "core/catalogue.h"
#include "core/settings.h"
#include "import/importformats.h"
#include "import/linebuilder.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace meridan::testing {
namespace {

// One GSI measurement block ending in CRLF. job.txt gets one row of nine comma-separated fields,
// the count the text reader requires.
constexpr const char* kBlock = "110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345 81..00+00515836 "
                               "82..00+00525871 83..00+00003079 \r\n";

class ImportCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        writeBytes(dir / "job.gsi", kBlock);
        writeBytes(dir / "job.txt", "1001,1,5,45,1.5,1000,1,2,3\r\n");
    }
    // The type follows the save filter, "Measure (*.mes)|*.mes|Coordinates (*.coo)|*.coo", so 1
    // writes a measurement file and 2 a coordinate file.
    void answerSave(const std::string& name, int type)
    {
        scope.host.saveAnswers.push_back(FileChoice{dir / name, type});
    }

    TempDir dir;
    ScriptedHostScope scope;
};

// The labels of a type list as the user sees them in the dialog.
std::vector<std::string> labelsOf(const std::string& filter)
{
    std::vector<std::string> labels;
    // Labels sit at even positions between bars. For "A|*.a|B|*.b|", the first pass takes "A" from
    // 0 to 1, the next start is 6, it takes "B", and the start then reaches the size, so the loop
    // ends.
    for (std::size_t start = 0, bar; start < filter.size(); start = filter.find('|', bar + 1) + 1) {
        bar = filter.find('|', start);
        labels.push_back(filter.substr(start, bar - start));
        // Without this check, find would return npos, and npos + 1 wraps to 0, restarting the scan
        // at the first label.
        if (bar == std::string::npos || filter.find('|', bar + 1) == std::string::npos)
            break;
    }
    return labels;
}

TEST_F(ImportCommands, TheTypeListsOfferOnlyReadersThatExistAndEndWithOtherFormats)
{
    for (const bool gps : {false, true}) {
        // Each pass queues its answer on its own host and reads that host's first open request.
        ScriptedHostScope local;
        local.host.openAnswers.push_back(FileChoice{dir / "job.gsi", 1});
        ASSERT_TRUE(chooseImportFile(gps));
        const FileDialogRequest& request = local.host.openRequests.at(0);
        EXPECT_EQ(request.title, "Import...");
        const auto offered = labelsOf(request.filter);
        const auto full = labelsOf(msgText(gps ? 1505 : 1511));
        std::vector<std::string> expected;
        for (const auto& entry : gps ? gpsFormats() : totalStationFormats())
            if (!entry.reader.empty() && findInstrumentReader(entry.reader))
                expected.push_back(full.at(static_cast<std::size_t>(entry.index - 1)));
        expected.push_back("<Other formats at request>");
        EXPECT_EQ(offered, expected) << (gps ? "GPS" : "total station");
        EXPECT_EQ(offered.front(), "GSI (*.gsi)");
        EXPECT_TRUE(request.filter.ends_with("|<Other formats at request>|"));
    }
}

TEST_F(ImportCommands, OtherFormatsExplainsAndShowsTheDialogAgain)
{
    rememberImportFormat(false, 1);
    // Positions in the offered list: the last is "other formats".
    const auto offeredCount = [](bool gps) {
        int count = 1;
        for (const auto& entry : gps ? gpsFormats() : totalStationFormats())
            count += !entry.reader.empty() && findInstrumentReader(entry.reader);
        return count;
    };
    const int textPosition = offeredCount(false) - 1; // the text reader is the last real entry
    // The first answer chooses "other formats", which shows text 3902 and opens the dialog a
    // second time. The second answer picks the text reader, which maps back to type 8 in the full
    // list.
    scope.host.openAnswers = {FileChoice{dir / "job.gsi", offeredCount(false)}, FileChoice{dir / "job.txt", textPosition}};
    const auto choice = chooseImportFile(false);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->type, 8); // the text entry of the full list
    EXPECT_EQ(scope.host.openRequests.size(), 2u);
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{msgText(3902)});
    // Choosing is not yet remembering.
    EXPECT_NE(settings().tachyvoorkeur, 8);
}

TEST_F(ImportCommands, AFormatIsRememberedOnlyAfterItsImportWorked)
{
    rememberImportFormat(false, 1); // whatever earlier tests left in the store
    writeBytes(dir / "bad.gsi", "not a gsi file\r\n");
    answerSave("bad.mes", 1);
    // The failed import must leave the stored preference unchanged.
    EXPECT_FALSE(importBestand(dir / "bad.gsi", 8));
    EXPECT_NE(getSetting(kSectionOptions, "tachyvoorkeur"), "8");

    answerSave("job.mes", 1);
    ASSERT_TRUE(importBestand(dir / "job.txt", 8));
    EXPECT_EQ(getSetting(kSectionOptions, "tachyvoorkeur"), "8");
    EXPECT_EQ(settings().tachyvoorkeur, 8);

    // The remembered entry is preselected at its position in the offered list.
    scope.host.openAnswers = {std::nullopt};
    EXPECT_FALSE(chooseImportFile(false));
    const auto offered = labelsOf(scope.host.openRequests.back().filter);
    EXPECT_EQ(offered.at(static_cast<std::size_t>(scope.host.openRequests.back().selectedType - 1)), "Text (*.txt)");
}

TEST_F(ImportCommands, TheSaveDialogProposesTheInputWithoutExtension)
{
    answerSave("job.mes", 1);
    const auto written = importBestand(dir / "job.gsi", 1);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, dir / "job.mes");
    ASSERT_EQ(scope.host.saveRequests.size(), 1u);
    EXPECT_EQ(scope.host.saveRequests[0].title, "Save...");
    EXPECT_EQ(scope.host.saveRequests[0].filter, "Measure (*.mes)|*.mes|Coordinates (*.coo)|*.coo");
    // The proposed name is the input path with its extension removed.
    EXPECT_EQ(scope.host.saveRequests[0].proposed, dir / "job");
    EXPECT_EQ(scope.host.saveRequests[0].selectedType, 1);
    // The import report is written next to the output as .meslog.
    EXPECT_TRUE(std::filesystem::exists(dir / "job.meslog"));
}

TEST_F(ImportCommands, CoordinateOutputOfGsiWritesACoordinateFile)
{
    answerSave("job.coo", 2);
    EXPECT_EQ(importGPSBestand(dir / "job.gsi", 1), dir / "job.coo");
    EXPECT_TRUE(std::filesystem::exists(dir / "job.coolog"));
}

TEST_F(ImportCommands, FailuresAndRefusals)
{
    struct Case {
        const char* name;
        bool gps;
        int format;
        const char* input;
        std::optional<FileChoice> save;
        std::vector<std::string> messages;
        bool cancelProjectData = false;
    };
    const Case cases[] = {
        {"missing input", false, 1, "none.gsi", std::nullopt,
         {"Error: file not found: " + (dir / "none.gsi").string()}},
        {"index out of the table", true, 7, "job.gsi", FileChoice{dir / "a.mes", 1},
         {"Error: Unknown file format: " + (dir / "job.gsi").string()}},
        {"save cancelled", false, 1, "job.gsi", std::nullopt, {}},
        // Cancelling the project data is the user's choice: no error box.
        {"project data cancelled", false, 1, "job.gsi", FileChoice{dir / "a.mes", 1}, {}, true},
        {"project data cancelled, text", true, 4, "job.txt", FileChoice{dir / "a.mes", 1}, {}, true},
        // A folder that cannot be written is said once, before the project data are asked.
        {"output folder missing", false, 1, "job.gsi", FileChoice{dir / "gone" / "a.mes", 1},
         {"Error in writing to " + (dir / "gone" / "a.mes").string() + "\r\nPath not found."}},
        {"text coordinates", false, 8, "job.txt", FileChoice{dir / "a.coo", 2}, {"Error at TXT-import."}},
        {"GPS text coordinates", true, 4, "job.txt", FileChoice{dir / "a.coo", 2},
         {"Coordinates import from TXT not supported", "Error at TXT-import."}},
        {"nothing valid", false, 8, "job.gsi", FileChoice{dir / "a.mes", 1},
         {"Valid row contains 9 comma separated fields", "Error at TXT-import."}},
    };
    for (const auto& c : cases) {
        ScriptedHostScope local;
        local.host.saveAnswers.push_back(c.save);
        if (c.cancelProjectData)
            local.host.projectDataAnswers.push_back(std::nullopt);
        // Each case runs on its own host, so answers left unused by one case cannot reach the
        // next.
        const auto written = c.gps ? importGPSBestand(dir / c.input, c.format) : importBestand(dir / c.input, c.format);
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(local.host.texts(), c.messages) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "a.mes")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "a.coo")) << c.name;
        // Only the missing-folder case saves outside dir. It must fail before the project data are
        // asked for.
        if (c.save && c.save->path.parent_path() != dir.path()) {
            EXPECT_TRUE(local.host.projectDataRequests.empty()) << c.name;
        }
    }
}

TEST_F(ImportCommands, AnEntryWhoseReaderIsNotBuiltIsAnUnknownFormat)
{
    // A type list whose second entry names a reader that this build does not have.
    const ImportFormatEntry formats[] = {{1, "gsi", 601, CoordinateOutput::Reader},
                                         {2, "no-such-reader", 601, CoordinateOutput::Reader}};
    ASSERT_EQ(findInstrumentReader("no-such-reader"), nullptr);
    answerSave("a.mes", 1);
    // Position 2 names a reader that this build lacks, so the import stops with "unknown format"
    // before any save dialog opens.
    EXPECT_FALSE(importWithFormats(formats, dir / "job.gsi", 2, false));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Error: Unknown file format: " + (dir / "job.gsi").string()});
    EXPECT_TRUE(scope.host.saveRequests.empty());
}

TEST_F(ImportCommands, GpsGsiFailureIsAPlainBox)
{
    writeBytes(dir / "bad.gsi", "110001+00000001 21.322+1\r\n");
    answerSave("bad.mes", 1);
    EXPECT_FALSE(importGPSBestand(dir / "bad.gsi", 1));
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_EQ(scope.host.messages[0].text, "Error at gsi-import.");
    // A failed GPS GSI import shows its message without an icon.
    EXPECT_EQ(scope.host.messages[0].icon, MsgIcon::None);
}

TEST(ImportPaths, ReportAndAttributeFilesBesideTheOutput)
{
    // Only the file name's extension is replaced, whatever its case ("/data.mes/job.MES" keeps its
    // folder), and a name without one simply gains the new suffix.
    EXPECT_EQ(importSidePath("/data/job.mes", ".meslog"), std::filesystem::path("/data/job.meslog"));
    EXPECT_EQ(importSidePath("/data/job.mes", ".attr"), std::filesystem::path("/data/job.attr"));
    EXPECT_EQ(importSidePath("/data/job", ".meslog"), std::filesystem::path("/data/job.meslog"));
    EXPECT_EQ(importSidePath("/data.mes/job.MES", ".attr"), std::filesystem::path("/data.mes/job.attr"));
    // The coordinate report path appends "log" to the output's own extension, so .coo becomes
    // .coolog and .cfp becomes .cfplog.
    EXPECT_EQ(importReportPath("/data/job.coo", ImportOutput::Coordinates), std::filesystem::path("/data/job.coolog"));
    EXPECT_EQ(importReportPath("/data/job.cfp", ImportOutput::Coordinates), std::filesystem::path("/data/job.cfplog"));
}

} // namespace
} // namespace meridan::testing
