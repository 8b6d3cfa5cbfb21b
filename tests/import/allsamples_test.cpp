// Every real instrument file through every reader in every mode: whatever the reader makes
// of a file that is not its own, it ends with a report and writes only files that read
// back whole, with as many observations or points as the report counts.
#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "import/importformats.h"
#include "import/linebuilder.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace meridan::testing {
namespace {

// Lists every regular file under the samples folder except its README. The list is sorted so that
// run numbers and trace order do not depend on directory iteration order.
std::vector<std::filesystem::path> sampleFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(samplesDir()))
        if (entry.is_regular_file() && entry.path().filename() != "README.md")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(AllSamples, EveryFileThroughEveryReaderInEveryMode)
{
    if (!std::filesystem::exists(samplesDir()))
        GTEST_SKIP() << "no samples beside the checkout";
    setLanguage(kEnglish);
    // The reader of each sample folder.
    const std::map<std::string, std::string> own{{"gsi", "gsi"},       {"sdr", "sdr"},       {"zeiss", "rec500"},
                                                 {"geodimeter", "geodimeter"}, {"topcon", "topcon"}, {"tds", "tds"}};
    std::set<std::string> readByOwnReader;
    TempDir dir;
    // Each import gets its own numbered output name, so no run can read a file left by an earlier
    // one.
    int run = 0;
    for (const bool numbering : {false, true}) {
        for (const auto& sample : sampleFiles()) {
            const std::string folder = sample.parent_path().filename().string();
            for (const bool gps : {false, true}) {
                for (const ImportFormatEntry& entry : gps ? gpsFormats() : totalStationFormats()) {
                    // Format entries whose reader cannot be found are skipped rather than failed.
                    const InstrumentReader* reader = findInstrumentReader(entry.reader);
                    if (!reader)
                        continue;
                    SCOPED_TRACE(sample.filename().string() + " " + std::string(reader->name()) + (gps ? " gps" : "") +
                                 (numbering ? " numbering" : ""));
                    ScriptedHostScope scope;
                    const auto output = dir / (std::to_string(++run) + ".mes");
                    // The last argument switches point-id numbering on or off and sets the first
                    // number, 1000000. On success, the file must read back with the GPS flag of
                    // the mode and exactly one record per counted import. On failure, no output
                    // file may remain.
                    if (reader->importMeasurements(sample, output, gps, {numbering, 1000000})) {
                        CProjectSettings header;
                        const auto read = readMesRecords(output, header);
                        ASSERT_TRUE(read.ok);
                        EXPECT_EQ(header.GPS, gps);
                        EXPECT_EQ(static_cast<long>(read.records.size()), lastImportCounts().imported);
                        // own.at throws for a folder missing from the map, so every sample folder
                        // must be listed there. Only non-GPS runs count toward the final check.
                        if (!gps && own.at(folder) == reader->name())
                            readByOwnReader.insert(folder);
                    } else {
                        EXPECT_FALSE(std::filesystem::exists(output));
                    }
                    // Coordinate import is tried only in total-station mode, and only for readers
                    // that report reading coordinates.
                    if (gps || !reader->readsCoordinates())
                        continue;
                    const auto coordinates = dir / (std::to_string(++run) + ".coo");
                    if (reader->importCoordinates(sample, coordinates, {numbering, 1000000})) {
                        const auto read = readCooRecords(coordinates);
                        ASSERT_TRUE(read.ok);
                        EXPECT_EQ(static_cast<long>(read.records.size()), lastImportCounts().imported);
                    } else
                        EXPECT_FALSE(std::filesystem::exists(coordinates));
                }
            }
        }
    }
    std::set<std::string> folders;
    for (const auto& [folder, reader] : own)
        folders.insert(folder);
    // Every sample folder must have been read successfully at least once by its own reader.
    EXPECT_EQ(readByOwnReader, folders);
}

} // namespace
} // namespace meridan::testing
