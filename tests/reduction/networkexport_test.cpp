// The MOVE3 files of a control network: the lines to the character, the refusals that leave
// no file, one dimension for the three files, and a network that survives the export (its
// observation file read back and computed again lands where the calculation landed).

#include "reduction/networkexport.h"

#include "reduction/controllist.h"
#include "reduction/controlnetwork.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;

// A station record (rc 35): its point number is the integer value of the text, 0 when the text is
// not one, and the text itself is kept as reference number.
CCal station(const std::string& number)
{
    CCal r;
    r.rc = 35;
    r.puntnr = integerValue(number).value_or(0);
    r.verwijsnr = number;
    r.linenr = 7;
    return r;
}

CCal direction(const std::string& target, double maat, double hz, double sd, double V, int rc = 45)
{
    CCal r;
    r.rc = rc;
    r.puntnr = integerValue(target).value_or(0);
    r.verwijsnr = target;
    r.maat = maat;
    r.hz = hz;
    r.sd = sd;
    r.V = V;
    r.face = V >= 200.0 ? 2 : 1;
    return r;
}

// Without a z the station has kUnknownHeight, which the 2D/3D tests rely on.
CChp controlStation(int number, double x, double y, double z = kUnknownHeight)
{
    CChp c;
    c.puntnr = number;
    c.x = x;
    c.y = y;
    c.z = z;
    return c;
}

// The TS lines as a small reader of MOVE3 sees them: station, target, set-up, direction and
// (with a distance) the slope distance and zenith angle.
struct TsLine {
    // setUp is the number after the R in the set-up column, so "R2" gives 2.
    int station = 0, target = 0, setUp = 0;
    double maat = 0, hz = 0, sd = 0, V = 0;
    bool hasDistance = false;
};

std::vector<TsLine> readTsLines(const std::filesystem::path& obs)
{
    std::vector<TsLine> lines;
    for (const std::string& line : fileLines(obs)) {
        // rfind at position 0 is a prefix test: header, "$" and other lines are skipped.
        if (line.rfind("TS", 0) != 0)
            continue;
        std::istringstream fields(line);
        std::string tag, fixed, setUp;
        TsLine ts;
        // Column order as in kFirstLine: tag, station, target, one skipped column, maat, the
        // set-up token, then hz.
        fields >> tag >> ts.station >> ts.target >> fixed >> ts.maat >> setUp >> ts.hz;
        ts.setUp = std::stoi(setUp.substr(1));
        std::string s0;
        // After hz two columns are skipped; on a line without a distance the stream ends there, s0
        // stays empty and hasDistance stays false.
        fields >> fixed >> fixed >> s0;
        if (s0 == "S0") {
            ts.hasDistance = true;
            std::string z0;
            // From kFirstLine: S0 45.67800, two skipped columns, Z0, 99.87650, giving sd 45.678
            // and V 99.8765.
            fields >> ts.sd >> fixed >> fixed >> z0 >> ts.V;
        }
        lines.push_back(ts);
    }
    return lines;
}

// The calculation records of a read-back observation file: a station record for each new
// set-up, a face I direction for each line.
std::vector<CCal> recordsOf(const std::vector<TsLine>& lines)
{
    std::vector<CCal> records;
    std::pair<int, int> current{0, 0};
    for (const TsLine& ts : lines) {
        // current starts at {0, 0}, so the first line always opens a station record; a change of
        // station or of set-up number opens another, so R1 and R2 at one station give two station
        // records.
        if (std::pair{ts.station, ts.setUp} != current) {
            current = {ts.station, ts.setUp};
            records.push_back(station(std::to_string(ts.station)));
        }
        records.push_back(direction(std::to_string(ts.target), ts.maat, ts.hz, ts.sd, ts.V));
    }
    return records;
}

class NetworkExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().margins = kMarginDefaults;
        settings().backup = false;
        // movefiles on makes every export in this fixture write; the refusal cases switch it off
        // for one case.
        settings().movefiles = true;
    }

    std::filesystem::path cal() const { return dir / "job01.cal"; }
    std::filesystem::path cfp() const { return dir / "job.cfp"; }
    std::filesystem::path obs() const { return dir / "job01.obs"; }
    void writeStations(const std::vector<CChp>& stations) { ASSERT_TRUE(writeChpRecords(cfp(), stations)); }

    std::optional<std::filesystem::path> exportRecords(const std::vector<CCal>& records,
                                                       NetworkExportOptions options = {})
    {
        // Returns the written observation path, compared with obs() on success and tested as false
        // on a refusal.
        return writeMOVE(cal(), records, cfp(), options);
    }

    ScriptedHostScope scope;
    TempDir dir;
};

// Station 1 to target 2 in set-up R1: hz 123.4568 written with five decimals, then S0 with the
// slope distance and Z0 with the zenith angle; 2D because no station has a height.
const std::string kFirstLine = "TS             1          2      0.00000        1.30000  R1       123.45680         "
                               "0.00000        0.00000  S0        45.67800          0.0000            0.0  Z0        "
                               "99.87650          0.0000            0.0  2D";

TEST_F(NetworkExportTest, ObservationFileToTheCharacter)
{
    writeStations({controlStation(1, 100, 200), controlStation(2, 150, 230)});
    // The empty record between set-ups is skipped, target "001" is written as point 1, and a
    // direction with sd 0 gets no S0/Z0 part.
    const std::vector<CCal> records = {
        station("1"), direction("2", 1.3, 123.4568, 45.678, 99.8765),
        CCal{}, // a detail record between set-ups is no part of the network
        station("2"), direction("001", 1.5, 10.5, 0, 100.0),
        station("1"), direction("2", 1.3, 123.4570, 45.679, 99.8766),
    };
    ASSERT_EQ(exportRecords(records), obs());
    // The second visit to station 1 is numbered R2, and its own readings (123.4570, 45.679) are
    // written, not those of the first set-up.
    EXPECT_THAT(fileLines(obs()),
                ElementsAre("MOVE3 V3.3.0 OBS file", "$", "job01", "$", "ANGLEUNIT GON", "$", kFirstLine,
                            "TS             2          1      0.00000        1.50000  R1        10.50000         "
                            "0.00000        0.00000 ",
                            "TS             1          2      0.00000        1.30000  R2       123.45700         "
                            "0.00000        0.00000  S0        45.67900          0.0000            0.0  Z0        "
                            "99.87660          0.0000            0.0  2D",
                            "$"));
    // 21 characters of header plus "\r\n" make 23 bytes: lines end in CR LF.
    EXPECT_EQ(readBytes(obs()).substr(0, 23), "MOVE3 V3.3.0 OBS file\r\n");
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST_F(NetworkExportTest, FaceTwoRunWritesItsOwnDirections)
{
    writeStations({controlStation(1, 100, 200)});
    // rc 46 marks the face II reading; with face 2 only that reading is written, its hz and V
    // unchanged.
    const std::vector<CCal> records = {station("1"), direction("2", 1.3, 123.4568, 45.678, 99.8765),
                                       direction("2", 1.3, 323.4570, 45.678, 300.1237, 46)};
    NetworkExportOptions faceTwo;
    faceTwo.face = 2;
    ASSERT_TRUE(exportRecords(records, faceTwo));
    const std::vector<TsLine> lines = readTsLines(obs());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].hz, 323.457);
    EXPECT_DOUBLE_EQ(lines[0].V, 300.1237);
}

TEST_F(NetworkExportTest, AuxiliaryModeWritesEachTargetOnceInFaceOne)
{
    writeStations({controlStation(1, 100, 200)});
    const std::vector<CCal> records = {
        station("1"),
        direction("3", 1.6, 350.1000, 12.5, 301.0000, 46),           // face II first: turned
        direction("3", 1.6, 150.1002, 12.5, 98.9998, 45),            // the same target again
        direction("2", 1.3, 20.0000, 30.0, 100.5000, kRcAuxiliaryPoint),
        direction("4", 1.3, 60.0000, 0, 100.0000, 49),
        direction("5", 1.3, 60.0000, 10.0, 100.0000, 47),            // not a direction of the network
        station("1"),
        direction("3", 1.6, 150.1002, 12.5, 98.9998, 45),            // a new set-up writes it again
    };
    NetworkExportOptions auxiliary;
    auxiliary.auxiliary = true;
    ASSERT_TRUE(exportRecords(records, auxiliary));
    const std::vector<TsLine> lines = readTsLines(obs());
    // Three targets from the first set-up (3, 2, 4) and target 3 again from the second; the rc 47
    // target 5 is left out.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].target, 3);
    // 150.1 is 350.1 − 200 and 99.0 is 400 − 301, so the turned face II reading is the one kept,
    // not the face I 150.1002.
    EXPECT_NEAR(lines[0].hz, 150.1, 1e-9);
    EXPECT_NEAR(lines[0].V, 99.0, 1e-9);
    EXPECT_EQ(lines[1].target, 2);
    EXPECT_EQ(lines[2].target, 4);
    // Target 4 has sd 0, so its line carries no distance.
    EXPECT_FALSE(lines[2].hasDistance);
    EXPECT_EQ(lines[3].setUp, 2);
}

TEST_F(NetworkExportTest, RefusalsAndSettingsLeaveNoFile)
{
    struct Case {
        const char* name;
        std::vector<CCal> records;
        bool movefiles = true;
        bool withCfp = true;
        std::vector<std::string> messages;
    };
    // Each case must write no observation file and show exactly its listed messages; movefiles off
    // refuses without any message.
    const std::vector<Case> cases = {
        {"movefiles off", {station("1"), direction("2", 1, 1, 1, 100)}, false, true, {}},
        {"no control stations", {station("1"), direction("2", 1, 1, 1, 100)}, true, false,
         {"No known control stations"}},
        {"station 0", {station("0"), direction("2", 1, 1, 1, 100)}, true, true,
         {"Error: control station 0: invalid point number."}},
        {"station too long", {station("123456789"), direction("2", 1, 1, 1, 100)}, true, true,
         {"Error: Number control station 123456789 is too long in MOVE-file."}},
        {"station beyond 32 bits", {station("12345678901234")}, true, true,
         {"Error: Number control station 12345678901234 is too long in MOVE-file."}},
        {"target 0", {station("1"), direction("0", 1, 1, 1, 100)}, true, true,
         {"Error: control station 0: invalid point number."}},
        {"target not a whole number", {station("1"), [] {
             // puntnr is set to 2 so only the reference text "2.5" is not a whole number.
             CCal r = direction("2.5", 1, 1, 1, 100);
             r.puntnr = 2;
             return r;
         }()},
         true, true, {"Invalid object or positioning code at number 2."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed first, so a case without a cfp truly has none and a leftover obs
        // cannot pass the existence check.
        std::filesystem::remove(cfp());
        std::filesystem::remove(obs());
        scope.host.messages.clear();
        settings().movefiles = c.movefiles;
        if (c.withCfp)
            writeStations({controlStation(1, 100, 200)});
        EXPECT_FALSE(exportRecords(c.records));
        EXPECT_FALSE(std::filesystem::exists(obs()));
        // Texts are compared in full, so each refusal gives exactly one message, or none when
        // movefiles is off.
        EXPECT_EQ(scope.host.texts(), c.messages);
    }
}

TEST_F(NetworkExportTest, ASightOfTheStationItselfIsShownAndLeftOut)
{
    writeStations({controlStation(1, 100, 200)});
    // "01" has integer value 1, the station's own number: it is reported, left out, and the export
    // still succeeds with target 2.
    ASSERT_TRUE(exportRecords({station("1"), direction("01", 1.3, 5, 2, 100), direction("2", 1.3, 7, 3, 100)}));
    EXPECT_THAT(scope.host.texts(),
                ElementsAre("Station number and direction number cannot be identical at station 1."));
    const std::vector<TsLine> lines = readTsLines(obs());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].target, 2);
}

// The project file as MOVE3 reads it, from the fixture made once from the program's layout.
std::vector<std::string> expectedProject(const std::string& base, int dimension, const std::string& projection)
{
    std::vector<std::string> lines;
    for (std::string line : fileLines(fixturesDir() / "reduction" / "move3_template.prj")) {
        if (line == "@BASE@")
            line = base;
        if (const auto at = line.find("@DIM@"); at != std::string::npos)
            line.replace(at, 5, std::to_string(dimension));
        if (const auto at = line.find("@PROJ@"); at != std::string::npos)
            line.replace(at, 6, projection);
        lines.push_back(line);
    }
    return lines;
}

TEST_F(NetworkExportTest, StationFilesIn3DWithEveryHeightKnown)
{
    const std::vector<CChp> stations = {controlStation(12, 155000.1234, 463000.5678, 2.3456),
                                        controlStation(7, 155100.0, 463050.25, -1.5)};
    // With heights asked for and every height known, the TCO gets a height column with four
    // decimals and the PRJ dimension 3; the two paths come back TCO first.
    const auto written = writeMoveStationFiles(cal(), stations, true);
    ASSERT_THAT(written, ElementsAre(dir / "job01.tco", dir / "job01.prj"));
    EXPECT_THAT(fileLines(dir / "job01.tco"),
                ElementsAre("MOVE3 V3.3.0 TCO file", "$", "job01", "$", "PROJECTION RD", "$",
                            "    12                     155000.1234        463000.5678             2.3456",
                            "    7                      155100.0000        463050.2500            -1.5000", "$"));
    EXPECT_EQ(fileLines(dir / "job01.prj"), expectedProject((dir / "job01").string(), 3, "RD"));
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST_F(NetworkExportTest, OneUnknownHeightPutsAllThreeFilesIn2D)
{
    const std::vector<CChp> stations = {controlStation(1, 1000, 5000, 3.5), controlStation(2, 1100, 5000)};
    writeStations(stations);
    // Heights are asked for but station 2 has none, so all three files fall back to 2D.
    ASSERT_THAT(writeMoveStationFiles(cal(), stations, true), ::testing::SizeIs(2));
    NetworkExportOptions heights;
    heights.heightsInMove = true;
    ASSERT_TRUE(exportRecords({station("1"), direction("2", 1.3, 123.4568, 45.678, 99.8765)}, heights));

    // One message, shown once although the station files and the observation file are both
    // written.
    EXPECT_THAT(scope.host.texts(), ElementsAre("Some control stations have an unknown height. MOVE3-files in 2D."));
    EXPECT_EQ(readTsLines(obs()).size(), 1u);
    EXPECT_EQ(fileLines(obs())[6].substr(fileLines(obs())[6].size() - 2), "2D");
    // No height column at all: a known height alone would not make the network 3D.
    EXPECT_THAT(fileLines(dir / "job01.tco"),
                ElementsAre("MOVE3 V3.3.0 TCO file", "$", "job01", "$", "PROJECTION LOCAL", "$",
                            "    1                        1000.0000          5000.0000",
                            "    2                        1100.0000          5000.0000", "$"));
    EXPECT_EQ(fileLines(dir / "job01.prj"), expectedProject((dir / "job01").string(), 2, "LOCAL"));

    // Ticked with every height known: 3D everywhere.
    scope.host.messages.clear();
    // Station 2 now has a height, so the observation file is written in 3D and no message appears.
    writeStations({stations[0], controlStation(2, 1100, 5000, 4.0)});
    ASSERT_TRUE(exportRecords({station("1"), direction("2", 1.3, 123.4568, 45.678, 99.8765)}, heights));
    EXPECT_TRUE(scope.host.messages.empty());
    EXPECT_EQ(fileLines(obs())[6].substr(fileLines(obs())[6].size() - 2), "3D");
}

TEST_F(NetworkExportTest, ProjectionByTheFirstStation)
{
    // Only the first station decides: the second always sits at 155000, 463000; at 455000 the
    // first station is exactly 300 000 m from it and gets LOCAL, at 454999.99 it gets RD.
    const struct {
        double x, y;
        const char* projection;
    } cases[] = {
        {155000, 463000, "PROJECTION RD"},
        {100, 10, "PROJECTION LOCAL"},
        {455000, 463000, "PROJECTION LOCAL"}, // exactly 300 000 m away
        {454999.99, 463000, "PROJECTION RD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projection + std::string(" ") + std::to_string(c.x));
        const std::vector<CChp> stations = {controlStation(1, c.x, c.y), controlStation(2, 155000, 463000)};
        ASSERT_THAT(writeMoveStationFiles(cal(), stations, false), ::testing::SizeIs(2));
        EXPECT_EQ(fileLines(dir / "job01.tco").at(4), c.projection);
        EXPECT_EQ(fileLines(dir / "job01.prj").at(12), "Projection          " +
                                                            std::string(c.projection).substr(11));
    }
}

// A saved list writes the station files beside the open document; a chained network's own
// save does not, and neither does a list saved with the setting off.
TEST_F(NetworkExportTest, SavedStationListsWriteTheStationFiles)
{
    // Saves a two-station list for the document job01.cal; request.written lists every file the
    // save produced.
    const auto save = [&](bool chained) {
        ControlListRequest request;
        request.records = {controlStation(3, 100, 10), controlStation(4, 120, 10)};
        request.target = cfp();
        request.document = cal();
        request.chained = chained;
        EXPECT_TRUE(saveControlListRequest(request, DoublesPolicy::Refuse));
        return request.written;
    };
    EXPECT_THAT(save(false), ElementsAre(cfp(), dir / "job01.tco", dir / "job01.prj"));
    // The TCO is deleted here so the later movefiles-off save can be seen not to write it again.
    std::filesystem::remove(dir / "job01.tco");
    EXPECT_THAT(save(true), ElementsAre(cfp()));
    settings().movefiles = false;
    EXPECT_THAT(save(false), ElementsAre(cfp()));
    EXPECT_FALSE(std::filesystem::exists(dir / "job01.tco"));
}

// The traverse of a calculation writes the observation file after its saved list; read back
// and computed again by the traverse, it lands where the calculation landed, on the truth.
TEST_F(NetworkExportTest, ATwoSidedTraverseSurvivesTheExport)
{
    SurveySim sim;
    sim.place(1, 1000.0, 5000.0, 10.0);
    sim.place(2, 1210.3, 5080.7, 11.2);
    sim.place(3, 1390.1, 5020.4, 12.8);
    sim.place(4, 1585.9, 5130.2, 11.9);
    sim.place(5, 1760.5, 5060.8, 13.4);
    sim.place(6, 1940.0, 5150.0, 12.0);
    sim.place(7, 2100.0, 5400.0, 15.0);
    // Known points are 1, 2, 6 and 7 (see computeOn), so 3, 4 and 5 are the new traverse points.
    sim.setUpsAlong({1, 2, 3, 4, 5, 6, 7}, 1.5, 1.3);
    scope.host.controlListAction = [](ControlListRequest& r) {
        return saveControlListRequest(r, DoublesPolicy::Average);
    };
    // Each run rewrites the cfp with the known points only, so the second run cannot start from
    // the first run's results, and queues one traverse answer that ticks the known points.
    const auto computeOn = [&](const std::vector<CCal>& records, std::vector<std::filesystem::path>* exported) {
        EXPECT_TRUE(sim.writeCfp(cfp(), {1, 2, 6, 7}));
        scope.host.traverseEntryAnswers.push_back([](TraverseEntry& e) {
            tickKnownPoints(e);
            return true;
        });
        ControlNetworkJob job;
        job.calFile = cal();
        job.records = records;
        job.cfpFile = cfp();
        EXPECT_TRUE(calcGrondslag(job, exported)) << ::testing::PrintToString(scope.host.texts());
        std::map<int, CChp> computed;
        for (const CChp& c : readChpRecords(cfp()).records)
            computed.emplace(c.puntnr, c);
        return computed;
    };

    std::vector<std::filesystem::path> exported;
    const auto fromCalculation = computeOn(sim.records(), &exported);
    // Only the calculation's run asks for the exported paths; the second run passes nullptr.
    ASSERT_THAT(exported, ElementsAre(obs()));
    EXPECT_EQ(scope.host.controlListRequests.back().document, cal());
    EXPECT_EQ(fileLines(dir / "job01.tco").size(), 7u + 7u); // the header, seven stations, "$"
    const std::vector<TsLine> lines = readTsLines(obs());
    ASSERT_EQ(lines.size(), 10u); // five set-ups, a backsight and a foresight each
    EXPECT_EQ(lines[0].station, 2);
    // The first set-up is at 2, with 1 as its backsight.
    EXPECT_EQ(lines[0].target, 1);

    const auto fromExport = computeOn(recordsOf(lines), nullptr);
    // New points must agree with the calculation to 0.1 mm and with the simulated truth to 2 mm.
    for (const int number : {3, 4, 5}) {
        ASSERT_TRUE(fromExport.count(number) && fromCalculation.count(number)) << number;
        EXPECT_NEAR(fromExport.at(number).x, fromCalculation.at(number).x, 1e-4) << number;
        EXPECT_NEAR(fromExport.at(number).y, fromCalculation.at(number).y, 1e-4) << number;
        EXPECT_NEAR(fromExport.at(number).x, sim.at(number).x, 0.002) << number;
        EXPECT_NEAR(fromExport.at(number).y, sim.at(number).y, 0.002) << number;
    }
}

} // namespace
} // namespace meridan::testing
