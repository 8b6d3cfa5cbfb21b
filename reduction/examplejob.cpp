#include "reduction/examplejob.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "core/levelsim.h"
#include "import/gsimeasurementwriter.h"
#include "reduction/calconversion.h"

#include <cmath>
#include <numbers>
#include <string>
#include <system_error>

namespace meridan {
namespace {

// A street running east meets a street running north at a corner near (1100, 2040). Known
// stations 10 and 1 start the traverse, 4 and 11 end it; 2 and 3 are new. Benchmark 501
// lies by station 1, 502 by station 4. Stations stand at height 0 with their axis height
// as instrument height, as a level run gives it.
constexpr double kTargetHeight = 1.5;

void placeControl(LevelSim& sim)
{
    sim.place(10, 960.000, 1890.000);
    sim.place(1, 1000.000, 2000.000);
    sim.place(2, 1075.000, 2015.000);
    sim.place(3, 1130.000, 2075.000);
    sim.place(4, 1185.000, 2140.000);
    sim.place(11, 1300.000, 2260.000);
    sim.place(501, 1030.000, 2004.000, 10.000);
    sim.place(601, 1100.000, 2045.000, 10.312);
    sim.place(502, 1160.000, 2110.000, 10.547);
}

// Ground height of the street surface: falling gently to the east, rising to the north.
double groundAt(double x, double y) { return 10.60 - 0.004 * (x - 1040.0) + 0.002 * (y - 2040.0); }

// A detail point `above` m over the street surface, placed so that its truth can be asked.
CCal& detail(LevelSim& sim, int number, double x, double y, const std::string& tc, int rc = 85,
             const std::string& lc = "00", double above = 0.0)
{
    sim.place(number, x, y, groundAt(x, y) + above);
    return sim.detail(number, x, y, groundAt(x, y) + above, tc, kTargetHeight, rc, lc);
}

// The kerbs (layer 10): the south kerb runs east and turns north around an arc of radius
// 8 m (line 1); the building on the corner plot (line 3, layer 20) is measured on three
// corners, its fourth computed. The layer codes are those a Leica instrument file gives
// back as they are (a code "01" would come home as "10").
void surveyFromStation2(LevelSim& sim)
{
    sim.station(2, 11.600, {1, 3});
    sim.level(90, 501, 81);
    sim.level(91, 601, 84);

    const double cx = 1092.0, cy = 2048.0, r = 8.0;
    detail(sim, 100, 1040.0, 2040.0, ".1", 85, "10", 0.12);
    detail(sim, 101, 1060.0, 2040.0, "01", 85, "10", 0.12);
    detail(sim, 102, cx, cy - r, "01", 85, "10", 0.12);
    const double mid = std::numbers::pi / 4;
    detail(sim, 103, cx + r * std::sin(mid), cy - r * std::cos(mid), "11", 85, "10", 0.12);
    detail(sim, 104, cx + r, cy, "21", 85, "10", 0.12);
    detail(sim, 105, cx + r, 2070.0, "01", 85, "10", 0.12);

    // The north kerb of the east street (line 2), straight.
    detail(sim, 110, 1040.0, 2052.0, ".2", 85, "10", 0.12);
    detail(sim, 111, 1060.0, 2052.0, "02", 85, "10", 0.12);
    detail(sim, 112, 1084.0, 2052.0, "02", 85, "10", 0.12);

    // The building south of the kerb: a rectangle turned along the street.
    detail(sim, 120, 1050.0, 2020.0, ".3", 55, "20");
    detail(sim, 121, 1068.0, 2020.0, "03", 55, "20");
    detail(sim, 122, 1068.0, 2031.0, "43", 55, "20");
    detail(sim, 123, 1050.0, 2020.0, "-3", 55, "20");

    // A tree (species 12 of the tree names, an oak), a lamp post and a manhole cover, the last
    // two with their attributes in the attribute file.
    detail(sim, 130, 1056.0, 2036.0, "60", 85, "12");
    detail(sim, 131, 1075.0, 2037.5, "50");
    detail(sim, 132, 1064.0, 2046.0, "52");

    // Height texts over the east street, every 2.5 m along it.
    int number = 140;
    for (double x = 1040.0; x <= 1085.0; x += 2.5)
        for (double y = 2042.0; y <= 2050.0; y += 4.0)
            detail(sim, number++, x, y, "86");
}

// From station 3: the north street, two cross profiles over it and more height texts.
void surveyFromStation3(LevelSim& sim)
{
    sim.station(3, 11.700, {2, 4});
    sim.level(92, 601, 88);
    sim.level(93, 502, 89);

    detail(sim, 200, 1100.0, 2070.0, ".4", 85, "10", 0.12);
    detail(sim, 201, 1100.0, 2100.0, "04", 85, "10", 0.12);
    detail(sim, 202, 1112.0, 2060.0, ".5", 85, "10", 0.12);
    detail(sim, 203, 1112.0, 2100.0, "05", 85, "10", 0.12);

    // Cross profiles 1 and 2 over the north street, west to east: verge, kerb, centre,
    // kerb, verge.
    const double offsets[] = {-3.0, 0.0, 6.0, 12.0, 15.0};
    const char* codes[] = {"99", "91", "00", "91", "99"};
    int number = 210;
    for (int profile : {1, 2}) {
        const double y = profile == 1 ? 2075.0 : 2090.0;
        for (std::size_t k = 0; k < 5; ++k) {
            const double kerb = k == 1 || k == 3 ? 0.12 : 0.0;
            CCal& record = detail(sim, number++, 1100.0 + offsets[k], y, codes[k], 83, "10", kerb);
            record.verwijsnr = std::to_string(profile);
        }
    }

    number = 230;
    for (double y = 2060.0; y <= 2100.0; y += 4.0)
        for (double x = 1102.0; x <= 1110.0; x += 4.0)
            detail(sim, number++, x, y, "86");
}

} // namespace

ExampleTruth surveyExampleJob()
{
    ExampleTruth truth;
    LevelSim sim;
    placeControl(sim);
    // The traverse: each station sights back and on, 1 and 4 to their known neighbours.
    sim.station(1, 11.550, {10, 2});
    surveyFromStation2(sim);
    surveyFromStation3(sim);
    sim.station(4, 11.580, {3, 11});

    truth.knownStations = {1, 4, 10, 11};
    truth.newStations = {2, 3};
    truth.benchmarks = {501, 502};
    for (const CCal& record : sim.records())
        if (record.puntnr >= 100)
            truth.detailPoints.push_back(record.puntnr);
    truth.survey = sim;
    return truth;
}

bool writeExampleJob(const std::filesystem::path& folder)
{
    const ExampleTruth truth = surveyExampleJob();
    std::vector<CMes> measurements;
    for (const CCal& sighting : truth.survey.records()) {
        CMes record;
        record.puntnr = sighting.puntnr;
        record.tc = sighting.tc.view();
        record.lc = sighting.lc.view();
        record.rc = sighting.rc;
        record.maat = sighting.maat;
        record.verwijsnr = sighting.verwijsnr.view();
        record.hz = sighting.hz;
        record.V = sighting.V;
        record.sd = sighting.sd;
        measurements.push_back(record);
    }
    CProjectSettings project = truth.survey.project();
    project.projectomschrijving = msgText(4400);
    project.namen = "Meridan";
    const auto mesFile = folder / kExampleMeasurement;
    if (!writeGsiMeasurements(measurements, folder / kExampleInstrumentFile) ||
        !writeMesRecords(mesFile, measurements, project))
        return false;
    const auto calFile = folder / kExampleCalculation;
    if (!writeMesCalConversie(measurements, project, mesFile, calFile))
        return false;
    // Lamp post: number and type; manhole cover: cover and invert level.
    std::vector<CAttr> attributes(2);
    attributes[0].puntnr = 131;
    attributes[0].setVal(1, "L17");
    attributes[0].setVal(2, "LED");
    attributes[1].puntnr = 132;
    attributes[1].setVal(1, "10.60");
    attributes[1].setVal(2, "8.85");
    return writeAttrRecords(getAttrFile(calFile), attributes) &&
           truth.survey.writeCfp(getCfpFile(calFile), {10, 1, 4, 11}) &&
           truth.survey.writeChp(getChpFile(calFile), {501, 502});
}

std::vector<std::filesystem::path> exampleJobFiles(const std::filesystem::path& folder)
{
    const auto calFile = folder / kExampleCalculation;
    return {folder / kExampleInstrumentFile,
            folder / kExampleMeasurement,
            calFile,
            sideFilePath(calFile, ".cal", ".callog"),
            getAttrFile(calFile),
            getCfpFile(calFile),
            getChpFile(calFile)};
}

bool offerToWriteExampleJob(const std::filesystem::path& folder)
{
    constexpr int kTitle = 6450;          // "Open worked example"
    constexpr int kReplaceQuestion = 6451; // "This folder already holds a worked example. Replace it?"
    std::error_code ec;
    if (std::filesystem::exists(folder / kExampleMeasurement, ec) &&
        msg(msgText(kReplaceQuestion) + "\n" + folder.string(), MsgButtons::YesNo, msgText(kTitle), MsgIcon::Question,
            2) != 1)
        return false;
    std::filesystem::create_directories(folder, ec); // a failure is said by the first file that cannot be written
    return writeExampleJob(folder);
}

std::string prepareDefaultProjectDirectory()
{
    const auto directory = settings().projectDirectory;
    std::error_code ec;
    if (directory != defaultProjectDirectory() || std::filesystem::exists(directory, ec))
        return {};
    if (!std::filesystem::create_directories(directory, ec))
        return {};
    // The log says what is there: the example only once all its files were written.
    const std::string done = msgText(writeExampleJob(directory) ? 4401 : 5002) + directory.string();
    logLine(done);
    return done;
}

} // namespace meridan
