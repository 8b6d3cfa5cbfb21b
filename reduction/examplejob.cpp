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

// One set-up on station 1 (instrument height 1.55 m) oriented on station 2 in both faces
// and on station 3; then the four corners of a building as one closed line (".1" start,
// "01" vertices, the last corner "01-1": a vertex, then the close back to the start) and a
// kerb drawn as an arc (".2" start, "12" middle, "22" end), all measured as polar points
// without height (positioning code 55).
constexpr std::array kExampleLines{
    "1,00,00,35,1.55,1,0,0,0,0,0",
    "2,00,00,45,1.6,2,12.3456,99.8712,84.214,0,0",
    "2,00,00,47,1.6,2,212.3458,300.1290,84.215,0,0",
    "3,00,00,45,1.6,3,342.9553,99.7514,64.032,0,0",
    "101,.1,00,55,0,0,48.1022,100.4519,23.671,0,0",
    "102,01,00,55,0,0,71.5530,100.3977,31.208,0,0",
    "103,01,00,55,0,0,93.0127,100.3011,26.944,0,0",
    "104,01-1,0000,55,0,0,66.4080,100.3562,18.530,0,0",
    "201,.2,00,55,0,0,130.2218,100.9081,15.004,0,0",
    "202,12,00,55,0,0,152.7406,100.8440,21.760,0,0",
    "203,22,00,55,0,0,171.9903,100.7795,29.318,0,0",
};

// The control stations of the set-up, so that the example computes and draws at once:
// stations 2 and 3 lie on the bearings read to them (orientation 0), at their horizontal
// distances.
constexpr std::array kExampleStations{
    "1,1000.000,2000.000,10.000",
    "2,1016.229,2082.635,10.120",
    "3,950.000,2040.000,10.200",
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
    const auto calFile = folder / kExampleCalculation;
    if (!writeMesCalConversie(measurements, project, mesFile, calFile))
        return false;
    std::vector<CChp> stations;
    for (const char* line : kExampleStations) {
        CChp station;
        station.laad(line);
        stations.push_back(station);
    }
    return writeChpRecords(getCfpFile(calFile), stations);
}

void prepareDefaultProjectDirectory()
{
    const auto directory = settings().projectDirectory;
    std::error_code ec;
    if (directory != defaultProjectDirectory() || std::filesystem::exists(directory, ec))
        return;
    if (!std::filesystem::create_directories(directory, ec))
        return;
    // The log says what is there: the example only once all its files were written.
    logLine(msgText(writeExampleJob(directory) ? 4401 : 5002) + directory.string());
}

} // namespace meridan
