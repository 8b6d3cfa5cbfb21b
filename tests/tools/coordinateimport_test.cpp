// Coordinate import: one known point set written in every source layout comes back
// exactly, bad lines are reported one by one while the rest is written, and the column
// dialog's checks refuse what the import could not read.
#include "tools/coordinateimport.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace meridan::tools {
namespace {

using testing::ScriptedHostScope;
using testing::TempDir;
using testing::fileLines;
using testing::writeBytes;

// One reference point holding every value a source layout can carry: the number, the coordinates,
// an info text and whether the point is switched on.
struct TruePoint {
    int number;
    double x, y, z;
    std::string info;
    bool enabled;
};

// Three points that cover the edge values: a plain point with info, point 7 with kUnknownHeight as
// its height and no info, and an eight-digit number with negative and tiny coordinates, info and
// the switched-off state.
const std::vector<TruePoint> kTruth = {
    {12, 155000.1234, 463000.5678, 10.1234, "paal", true},
    {7, 100.0, 200.0, kUnknownHeight, "", true},
    {99999999, -5.5, 0.0001, -1.25, "hek-noord", false},
};

std::vector<CCoo> truthRecords()
{
    // Copies the truth in order, so records[i] matches kTruth[i] and expectTruth can compare by
    // index.
    std::vector<CCoo> records;
    for (const TruePoint& p : kTruth) {
        CCoo r;
        r.puntnr = p.number;
        r.x = p.x;
        r.y = p.y;
        r.z = p.z;
        r.info = p.info;
        r.enabled = p.enabled;
        records.push_back(r);
    }
    return records;
}

std::string crlf(std::initializer_list<std::string> lines)
{
    // Every line, the last one included, ends in "\r\n": for example {"a", "b"} gives
    // "a\r\nb\r\n".
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Fields with the columns of the point number, x, y, z and (when given) the info.
ColumnImportFields byColumns(std::string info = {})
{
    ColumnImportFields fields;
    // Columns are given as text, the way the dialog fields hold them, and are counted from 1;
    // columnImportProblem parses them.
    fields.pointColumn = "1";
    fields.xColumn = "2";
    fields.yColumn = "3";
    fields.zColumn = "4";
    // An empty info means no info column; the checks accept that, as the "all good" case of
    // TheFirstFieldThatFailsNamesItsMessage shows.
    fields.infoColumn = std::move(info);
    return fields;
}

// The body of a report: what follows its four header lines.
std::vector<std::string> reportBody(const std::filesystem::path& path)
{
    const std::vector<std::string> lines = fileLines(path);
    // With four lines or fewer the body is empty, so a report holding only its header compares
    // equal to an empty list.
    return lines.size() > 4 ? std::vector<std::string>(lines.begin() + 4, lines.end()) : std::vector<std::string>{};
}

class CoordinateImportTest : public ::testing::Test {
protected:
    // Reports and host texts are compared with English strings, so the language is set before
    // every test.
    void SetUp() override { setLanguage(kEnglish); }

    // Checks the points against the truth: numbers, coordinates to 0.0001 and, where the
    // source holds them, info and switched-off state.
    static void expectTruth(const std::vector<CCoo>& points, bool withInfo, bool withState)
    {
        // ASSERT ends the check when the counts differ, before points[i] could index past the end.
        ASSERT_EQ(points.size(), kTruth.size());
        for (std::size_t i = 0; i < kTruth.size(); ++i) {
            SCOPED_TRACE(kTruth[i].number);
            EXPECT_EQ(points[i].puntnr, kTruth[i].number);
            // A tolerance of 1e-4 matches the four decimals the sources are written with, such as
            // 155000.1234.
            EXPECT_NEAR(points[i].x, kTruth[i].x, 1e-4);
            EXPECT_NEAR(points[i].y, kTruth[i].y, 1e-4);
            EXPECT_NEAR(points[i].z, kTruth[i].z, 1e-4);
            // Sources without info or switched-off state read back defaults, so those fields are
            // compared only when the source carries them.
            if (withInfo) {
                EXPECT_EQ(points[i].info, kTruth[i].info);
            }
            if (withState) {
                EXPECT_EQ(points[i].enabled, kTruth[i].enabled);
            }
        }
    }

    // Writes the import into `target` and reads it back as coordinates.
    std::vector<CCoo> writeAndReadBack(CoordinateImport& import, const std::string& target)
    {
        // The result of the write is passed to finishCoordinateImport, so the report claims
        // success only when the target was really written.
        const bool written = writeImportTarget(import, dir / target, ImportTarget::Coordinates);
        EXPECT_TRUE(written);
        // The report is written beside the target with "log" added to the name: out.coo gives
        // out.coolog.
        EXPECT_TRUE(finishCoordinateImport(import, dir / target, ImportTarget::Coordinates, written));
        // Reading the target back through the normal record reader proves it is a readable
        // coordinate file, not only that the import held the points.
        const RecordFile<CCoo> back = readCooRecords(dir / target);
        EXPECT_TRUE(back.ok);
        return back.records;
    }

    // Each test gets its own temporary directory, so files written by one test cannot affect
    // another.
    TempDir dir;
    // The scripted host collects the texts the import shows to the user;
    // NothingReadWritesNothingAndTheReportSaysSo checks the last of them.
    ScriptedHostScope scope;
};

TEST_F(CoordinateImportTest, EveryColumnLayoutGivesTheKnownPointsBack)
{
    // The same three points are written in four layouts: coordinate records, CSV, control-station
    // records made by cooToChp, and a free text file.
    const std::vector<CCoo> truth = truthRecords();
    ASSERT_TRUE(writeCooRecords(dir / "set.coo", truth, msgText(1536)));
    ASSERT_TRUE(writeCooCsv(dir / "set.csv", truth));
    ASSERT_TRUE(writeChpRecords(dir / "set.cfp", cooToChp(truth)));
    // The free text file mixes tabs with runs of spaces and writes point 7's height as 9999.9999;
    // with a one-space separator the import must still give the truth back.
    writeBytes(dir / "set.txt", crlf({"   12   155000.1234\t463000.5678    10.1234",
                                      "    7      100.0000     200.0000  9999.9999",
                                      " 99999999   -5.5      0.0001   -1.25"}));

    struct Case {
        const char* source;
        ImportSource kind;
        bool withInfo, withState;
    };
    // The flags say what each layout keeps: coordinate records keep info and state, CSV keeps info
    // only, and the control-station and free text files keep neither.
    for (const Case& c : {Case{"set.coo", ImportSource::Coordinates, true, true},
                          Case{"set.csv", ImportSource::Csv, true, false},
                          Case{"set.cfp", ImportSource::ControlStations, false, false},
                          Case{"set.txt", ImportSource::Other, false, false}}) {
        SCOPED_TRACE(c.source);
        // Start from the preset for the source kind. The coordinate and free text sources get
        // explicit columns instead, because the preset for Other leaves the point column empty.
        ColumnImportFields fields = columnImportPreset(c.kind);
        if (c.kind == ImportSource::Coordinates)
            fields = byColumns("5");
        if (c.kind == ImportSource::Other) {
            fields = byColumns();
            fields.separator = " ";
        }
        // Message 0 means the dialog checks pass, so the import only runs with fields the dialog
        // would accept.
        ASSERT_EQ(columnImportProblem(fields, ImportTarget::Coordinates).message, 0);
        CoordinateImport import = importColumns(dir / c.source, dir / "out.coo", ImportTarget::Coordinates, fields);
        // refused counts the lines that could not be read; every line of a truth file must be
        // read.
        EXPECT_EQ(import.refused, 0);
        expectTruth(import.points, c.withInfo, c.withState);
        // Every case writes the same out.coo, replacing the file from the case before.
        const std::vector<CCoo> back = writeAndReadBack(import, "out.coo");
        expectTruth(back, c.withInfo, c.withState);
        // A clean import leaves a body of a blank line, the success text and two blank lines.
        EXPECT_EQ(reportBody(dir / "out.coolog"), (std::vector<std::string>{"", "Import successful.", "", ""}));
    }
}

TEST_F(CoordinateImportTest, MoveFilesAsTheNetworkExportWritesThemAndForeignOnesGiveThePointsBack)
{
    // The station file as the network export lays it out: name in 15, values in 19.
    std::string tco = crlf({"MOVE3 V3.3.0 TCO file", "$", "set", "$", "PROJECTION LOCAL", "$"});
    // Each station line is four spaces, the name left-aligned in 15 characters, then x, y and z,
    // each right-aligned in 19 characters with four decimals. "$" lines close the header block and
    // the station block.
    for (const TruePoint& p : kTruth)
        tco += "    " + alignLeft(std::to_string(p.number), 15) + formatField(p.x, 19, 4) + formatField(p.y, 19, 4) +
               formatField(p.z, 19, 4) + "\r\n";
    tco += "$\r\n";
    writeBytes(dir / "set.tco", tco);
    // Every name here is a number, so no numbering is needed.
    CoordinateImport import = importMoveCoordinates(dir / "set.tco", dir / "out.coo", ImportTarget::Coordinates);
    expectTruth(import.points, false, false);
    expectTruth(writeAndReadBack(import, "out.coo"), false, false);

    // A foreign file: "*" prefixes, "#" lines, markers after the values, a letter name
    // numbered from 1000 and one without a height.
    writeBytes(dir / "foreign.cor",
               crlf({"MOVE3 V4.1 COR file", "$", "$ PROJECT", "$", "# comment",
                     "*12     155000.1234^   463000.5678*   10.1234#", "  A7    100.000    200.000",
                     "# another", "99999999  -5.5  0.0001  -1.25  extra", "$", "13 1 2 3"}));
    // PointIdNumbering{true, 1000} numbers names that are not numbers from 1000, so A7 becomes
    // point 1000. The line "13 1 2 3" after the closing "$" gives no point, which leaves three
    // points. A7 has no height, so it takes the unknown height the truth expects.
    CoordinateImport foreign = importMoveCoordinates(dir / "foreign.cor", dir / "foreign.coo",
                                                     ImportTarget::Coordinates, PointIdNumbering{true, 1000});
    ASSERT_EQ(foreign.points.size(), 3u);
    EXPECT_EQ(foreign.points[1].puntnr, 1000);
    // Restore the truth's number so the rest of this point is compared like the others.
    foreign.points[1].puntnr = 7; // the truth's number for A7
    expectTruth(foreign.points, false, false);
    // The job's table of ids follows the written file only.
    EXPECT_FALSE(std::filesystem::exists(dir / "foreign.ids"));
    ASSERT_TRUE(writeImportTarget(foreign, dir / "foreign.coo", ImportTarget::Coordinates));
    ASSERT_TRUE(finishCoordinateImport(foreign, dir / "foreign.coo", ImportTarget::Coordinates, true));
    // A line of the id table is the number right-aligned in eight characters, a comma and the
    // original id.
    EXPECT_THAT(fileLines(dir / "foreign.ids"), ::testing::Contains("    1000,A7"));
    // The report lists each numbered id before the outcome line.
    EXPECT_EQ(reportBody(dir / "foreign.coolog"),
              (std::vector<std::string>{"", "Point ids given a point number (point number, id):", "    1000  A7", "",
                                        "Import successful.", "", ""}));
}

TEST_F(CoordinateImportTest, EachBadLineIsReportedAndTheRestIsWritten)
{
    // Line by line: 1 is read; 2 has a negative number; 3 has nine digits; 4 has letters in the
    // number; 5 lacks the info column; 6 has an x that is refused; 7 is read with its info cut
    // short; 8 is a comment and counts as neither; 9 is read switched off. That gives 3 imported
    // rows and 5 refused rows.
    writeBytes(dir / "bad.csv", crlf({"1,10,20,30,ok", "-3,1,2,3,x", "123456789,1,2,3,x", "12a,1,2,3,x", "5,1,2,3",
                                      "6,1234567.0,2,3,x", "8,1,2,3,a text of twenty-five chars",
                                      "; a comment", ";*9,4,5,6,off"}));
    ColumnImportFields fields = byColumns("5");
    CoordinateImport import = importColumns(dir / "bad.csv", dir / "bad.cal", ImportTarget::Calculation, fields);
    ASSERT_EQ(import.calculation.size(), 3u);
    // Info keeps its first eight characters: "a text of twenty-five chars" becomes "a text o". The
    // line is reported, not refused.
    EXPECT_EQ(import.calculation[1].info, "a text o");
    // The ";*" prefix marks a switched-off point, while "; " starts a comment line.
    EXPECT_FALSE(import.calculation[2].enabled);
    ASSERT_TRUE(writeImportTarget(import, dir / "bad.cal", ImportTarget::Calculation));
    ASSERT_TRUE(finishCoordinateImport(import, dir / "bad.cal", ImportTarget::Calculation, true));
    // The first header line names both the source path and the target path.
    EXPECT_EQ(fileLines(dir / "bad.callog").front(),
              "Report of coordinates import of " + (dir / "bad.csv").string() + " to " + (dir / "bad.cal").string());
    EXPECT_EQ(reportBody(dir / "bad.callog"),
              (std::vector<std::string>{"Incomplete data on line nr. 2: invalid point number.",
                                        "Incomplete data on line nr. 3: Invalid column: puntnr",
                                        "Incomplete data on line nr. 4: invalid point number.",
                                        "Incomplete data on line nr. 5",
                                        "Incomplete data on line nr. 6: Invalid column: x",
                                        "Info shortened on line nr. 7: a text o", "",
                                        "Import finished: imported rows: 3, refused rows: 5.", "", ""}));
    CProjectSettings project;
    // Reading a calculation file also fills the project settings; after this import, GPS reads as
    // set.
    const RecordFile<CCal> back = readCalRecords(dir / "bad.cal", project);
    ASSERT_TRUE(back.ok);
    EXPECT_TRUE(project.GPS);
    ASSERT_EQ(back.records.size(), 3u);
    EXPECT_EQ(back.records[0].puntnr, 1);
    // The records keep the source order: points 1, 8 and 9.
    EXPECT_EQ(back.records[2].puntnr, 9);

    // A MOVE3 name that is no number, when the user does not number it.
    writeBytes(dir / "names.tco", crlf({"MOVE3", "$", "$", "$", "STAZ02 1 2 3", "4 5 6 7", "$"}));
    const CoordinateImport move = importMoveCoordinates(dir / "names.tco", dir / "names.coo", ImportTarget::Coordinates);
    ASSERT_EQ(move.points.size(), 1u);
    EXPECT_EQ(move.points[0].puntnr, 4);
    EXPECT_EQ(move.refused, 1);
    EXPECT_NE(move.report.find("Incomplete data on line nr. 5: point id is no"), std::string::npos) << move.report;
}

TEST_F(CoordinateImportTest, NothingReadWritesNothingAndTheReportSaysSo)
{
    // This file gives no point, so the first half of the test covers an import with nothing read.
    writeBytes(dir / "nomove.tco", crlf({"MOVE3", "$", "1 2 3 4"}));
    CoordinateImport import = importMoveCoordinates(dir / "nomove.tco", dir / "x.coo", ImportTarget::Coordinates);
    EXPECT_EQ(import.count(), 0u);
    // With nothing to write, the write fails and creates no file.
    EXPECT_FALSE(writeImportTarget(import, dir / "x.coo", ImportTarget::Coordinates));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.coo"));
    // finishCoordinateImport returns true although written is false. It still writes the report,
    // which then shows the error text that also goes to the host.
    EXPECT_TRUE(finishCoordinateImport(import, dir / "x.coo", ImportTarget::Coordinates, false));
    EXPECT_EQ(reportBody(dir / "x.coolog"), (std::vector<std::string>{"", "Error at import.", "", ""}));
    EXPECT_EQ(scope.host.texts().back(), "Error at import.");

    // Points read, but the target cannot be written: the report does not claim success.
    writeBytes(dir / "p.csv", crlf({"1;2;3;4"}));
    // A directory at the target path makes the write fail even though a point was read.
    std::filesystem::create_directory(dir / "busy.cal");
    ColumnImportFields fields = byColumns();
    fields.separator = ";";
    CoordinateImport read = importColumns(dir / "p.csv", dir / "busy.cal", ImportTarget::Calculation, fields);
    ASSERT_EQ(read.count(), 1u);
    EXPECT_FALSE(writeImportTarget(read, dir / "busy.cal", ImportTarget::Calculation));
    // Passing false gives the same error body as an import that read nothing.
    EXPECT_TRUE(finishCoordinateImport(read, dir / "busy.cal", ImportTarget::Calculation, false));
    EXPECT_EQ(reportBody(dir / "busy.callog"), (std::vector<std::string>{"", "Error at import.", "", ""}));
}

TEST_F(CoordinateImportTest, ACalculationTargetKeepsTheFixedLayerCodeAsTyped)
{
    writeBytes(dir / "p.csv", crlf({"1;10;20;30"}));
    // A layer code is two characters in the file: "5" is written as "05", never as "0".
    for (const auto& [layer, written] : {std::pair{"AB", "AB"}, {"5", "05"}, {"00", "00"}}) {
        SCOPED_TRACE(layer);
        ColumnImportFields fields = byColumns();
        fields.separator = ";";
        // Only the layer code is set, so every other fixed value keeps the default of
        // ColumnImportFields.
        fields.fixedLc = layer;
        // The checks must accept each code, including the one-character "5".
        ASSERT_EQ(columnImportProblem(fields, ImportTarget::Calculation).message, 0);
        const CoordinateImport import = importColumns(dir / "p.csv", dir / "p.cal", ImportTarget::Calculation, fields);
        ASSERT_TRUE(writeImportTarget(import, dir / "p.cal", ImportTarget::Calculation));
        CProjectSettings project;
        const RecordFile<CCal> back = readCalRecords(dir / "p.cal", project);
        ASSERT_EQ(back.records.size(), 1u);
        // lc is read back with its padding, so it is trimmed before comparing.
        EXPECT_EQ(trimText(back.records[0].lc.view()), written);
        // tc, rc and maat read back as 90, 85 and 1.77. These come from the default fields, since
        // only the layer code is set.
        EXPECT_EQ(trimText(back.records[0].tc.view()), "90");
        EXPECT_EQ(back.records[0].rc, 85);
        EXPECT_DOUBLE_EQ(back.records[0].maat, 1.77);
    }
}

TEST_F(CoordinateImportTest, ACsvWithAHeaderLineAndDecimalCommasIsRead)
{
    // The header line has words where numbers belong, yet refused stays 0 and only the data line
    // gives a point.
    writeBytes(dir / "h.csv", crlf({"Point;X;Y;Z;Info", "12;155000,123;463000,5;1,25;paal"}));
    // The CSV preset uses ";" as separator, which leaves the comma free to act as decimal mark:
    // "155000,123" reads as 155000.123.
    const CoordinateImport import =
        importColumns(dir / "h.csv", dir / "h.coo", ImportTarget::Coordinates, columnImportPreset(ImportSource::Csv));
    EXPECT_EQ(import.refused, 0);
    ASSERT_EQ(import.points.size(), 1u);
    EXPECT_DOUBLE_EQ(import.points[0].x, 155000.123);
    EXPECT_DOUBLE_EQ(import.points[0].z, 1.25);
}

TEST(ColumnImportChecks, TheFirstFieldThatFailsNamesItsMessage)
{
    // byColumns without info passes every check, as the first case shows; each case changes one or
    // two fields of a copy.
    const ColumnImportFields good = byColumns();
    // message is the number columnImportProblem returns, 0 when there is no problem. field names
    // the fixed calculation value at fault and is empty otherwise.
    struct Case {
        const char* what;
        std::function<void(ColumnImportFields&)> change;
        ImportTarget target;
        int message;
        std::string_view field;
    };
    const auto coo = ImportTarget::Coordinates;
    const auto cal = ImportTarget::Calculation;
    // The cases show the following rules. A fixed tc is checked only for a calculation target. A
    // fixed value may stand in for an empty point or z column. An empty fixed verwijs passes only
    // when a verwijs column is given.
    const std::vector<Case> cases = {
        {"all good", [](ColumnImportFields&) {}, coo, 0, {}},
        {"point fixed 0", [](ColumnImportFields& f) { f.pointColumn = ""; f.fixedPoint = "0"; }, coo, 1459, {}},
        {"point fixed 5", [](ColumnImportFields& f) { f.pointColumn = ""; f.fixedPoint = "5"; }, coo, 0, {}},
        {"point column 0", [](ColumnImportFields& f) { f.pointColumn = "0"; }, coo, 1459, {}},
        {"column too large", [](ColumnImportFields& f) { f.pointColumn = "4000000000"; }, coo, 1459, {}},
        {"x letters", [](ColumnImportFields& f) { f.xColumn = "b"; }, coo, 1458, {}},
        {"y empty", [](ColumnImportFields& f) { f.yColumn = ""; }, coo, 1457, {}},
        {"z empty, fixed 0", [](ColumnImportFields& f) { f.zColumn = ""; f.fixedZ = "0"; }, coo, 0, {}},
        {"z empty", [](ColumnImportFields& f) { f.zColumn = ""; }, coo, 1456, {}},
        {"info -1", [](ColumnImportFields& f) { f.infoColumn = "-1"; }, coo, 1453, {}},
        {"decimals 5", [](ColumnImportFields& f) { f.infoDecimals = "5"; }, coo, 1455, {}},
        {"no separator", [](ColumnImportFields& f) { f.separator = ""; }, coo, 1454, {}},
        {"tc three long", [](ColumnImportFields& f) { f.fixedTc = "123"; }, cal, 1875, "tekencode"},
        {"tc ignored for coo", [](ColumnImportFields& f) { f.fixedTc = "123"; }, coo, 0, {}},
        {"rc 0", [](ColumnImportFields& f) { f.fixedRc = "0"; }, cal, 1875, "rekencode"},
        {"lc bad", [](ColumnImportFields& f) { f.fixedLc = "A-"; }, cal, 1875, "laagcode"},
        {"maat text", [](ColumnImportFields& f) { f.fixedMaat = "x"; }, cal, 1875, "maat"},
        {"verwijs empty", [](ColumnImportFields& f) { f.fixedVerwijs = ""; }, cal, 1875, "verwijs"},
        {"verwijs column", [](ColumnImportFields& f) { f.fixedVerwijs = ""; f.verwijsColumn = "6"; }, cal, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the good fields, so the message comes from the one change
        // made.
        ColumnImportFields fields = good;
        c.change(fields);
        const ColumnFieldsProblem problem = columnImportProblem(fields, c.target);
        EXPECT_EQ(problem.message, c.message);
        EXPECT_EQ(problem.field, c.field);
    }
}

TEST(ColumnImportChecks, SourceAndTargetKindsAndTheCombinationsRefused)
{
    // The source kind is taken from the extension regardless of case: ".TCO" and ".cor" give the
    // same kind.
    EXPECT_EQ(importSourceOf("a/b.TCO"), ImportSource::Move3);
    EXPECT_EQ(importSourceOf("a/b.cor"), ImportSource::Move3);
    EXPECT_EQ(importSourceOf("a/b.txt"), ImportSource::Other);
    EXPECT_EQ(importTargetOf("a/b.cal"), ImportTarget::Calculation);
    // An unknown extension gives no target at all.
    EXPECT_FALSE(importTargetOf("a/b.txt"));
    // An empty text means the combination is supported; a non-empty text is the refusal to show.
    EXPECT_FALSE(unsupportedCombination(ImportSource::Move3, ImportTarget::Calculation).empty());
    EXPECT_FALSE(unsupportedCombination(ImportSource::Gsi, ImportTarget::Csv).empty());
    EXPECT_TRUE(unsupportedCombination(ImportSource::Move3, ImportTarget::ControlStations).empty());
    const ColumnImportFields csv = columnImportPreset(ImportSource::Csv);
    EXPECT_EQ(csv.infoColumn, "5");
    EXPECT_EQ(csv.separator, ";");
    // Other has no preset columns, which is why the first test fills them in itself.
    EXPECT_TRUE(columnImportPreset(ImportSource::Other).pointColumn.empty());
}

} // namespace
} // namespace meridan::tools
