#include "reduction/examplejob.h"

#include "core/catalogue.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/calconversion.h"

#include <array>
#include <system_error>
#include <vector>

namespace meridan {
namespace {

// One set-up on station 1 (instrument height 1.55 m) oriented on station 2 in both faces,
// then the corners of a building (code 15) and a kerb line.
constexpr std::array kExampleLines{
    "1,00,00,35,1.55,1,0,0,0,0,0",
    "2,00,00,45,1.6,2,12.3456,99.8712,84.214,0,0",
    "2,00,00,47,1.6,2,212.3458,300.1290,84.215,0,0",
    "101,15,00,0,1.6,0,48.1022,100.4519,23.671,0,0",
    "102,15,00,0,1.6,0,71.5530,100.3977,31.208,0,0",
    "103,15,00,0,1.6,0,93.0127,100.3011,26.944,0,0",
    "104,15,00,0,1.6,0,66.4080,100.3562,18.530,0,0",
    "201,21,00,0,1.6,0,130.2218,100.9081,15.004,0,0",
    "202,21,00,0,1.6,0,152.7406,100.8440,21.760,0,0",
    "203,21,00,0,1.6,0,171.9903,100.7795,29.318,0,0",
};

} // namespace

bool writeExampleJob(const std::filesystem::path& folder)
{
    std::vector<CMes> measurements;
    for (const char* line : kExampleLines) {
        CMes record;
        record.laad(line, false);
        measurements.push_back(record);
    }
    CProjectSettings project;
    project.projectomschrijving = msgText(4400);
    project.namen = "Meridan";
    const auto mesFile = folder / kExampleMeasurement;
    if (!writeMesRecords(mesFile, measurements, project))
        return false;
    return writeMesCalConversie(measurements, project, mesFile, folder / kExampleCalculation).has_value();
}

void prepareDefaultProjectDirectory()
{
    const auto directory = settings().projectDirectory;
    std::error_code ec;
    if (directory != defaultProjectDirectory() || std::filesystem::exists(directory, ec))
        return;
    if (!std::filesystem::create_directories(directory, ec))
        return;
    logLine(msgText(4401) + directory.string());
    writeExampleJob(directory);
}

} // namespace meridan
