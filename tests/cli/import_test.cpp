/*
 * Runs meridan-cli import over instrument files in GSI, SDR, Rec500/M5, TDS, Topcon and plain-text
 * layouts, each written byte for byte into a fresh TempDir. Each test checks the exit code (0
 * done, 1 refused or failed, 2 usage), the paths printed on stdout with the report listed before
 * the output, the exact fixed-width rows in the .mes or coordinate file, and the stderr messages
 * as said() frames them. Point ids that are not numbers are refused row by row unless --number-ids
 * gives them free numbers, which are then listed in a .ids file.
 */
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// Single quotes keep the path as one word in the command line that runCli is given.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(CliImport, GsiIntoAMeasurementFileWithProjectDataFromOptions)
{
    TempDir dir;
    // One GSI line that holds point 1234, two angles and a distance. In the .mes row the eight
    // digits 12345678 come out rounded to four decimals as 123.4568, 09876543 as 98.7654 and
    // 00012345 as 12.345.
    writeBytes(dir / "job.gsi", "110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345 \r\n");
    // Every project field comes from an option and is then looked for in the .mes header. --date
    // 5/3/2024 is written zero-padded as 05/03/2024.
    const auto result = runCli("import --format gsi " + quoted(dir / "job.gsi") + " -o " + quoted(dir / "out.mes") +
                               " --description 'Dike survey' --job 17 --names 'A. Jansen' --instrument TS15"
                               " --remarks 'wet day' --line-enlargement 3 --date 5/3/2024");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The report (.meslog) is listed first and the measurement file second, each as a full path on
    // its own line.
    EXPECT_EQ(result.out, (dir / "out.meslog").string() + "\n" + (dir / "out.mes").string() + "\n");
    const std::string mes = readBytes(dir / "out.mes");
    // Each line is looked up on its own rather than as a block, so the order of the header lines
    // is not checked. The spacing after each label must match exactly.
    for (const char* line : {";project description: Dike survey\r\n", ";measure date: 05/03/2024\r\n",
                             ";carried out by:  A. Jansen\r\n", ";job number:  17\r\n", ";instrument: TS15\r\n",
                             ";remarks:    wet day\r\n", ";line enlargement: 3\r\n",
                             "    1234,      00,      00,      00,   0.000,               0,123.4568, 98.7654,   "
                             "12.345,   0,   0\r\n"})
        EXPECT_NE(mes.find(line), std::string::npos) << line << mes;
}

TEST(CliImport, TextInGpsLayoutAndGsiCoordinates)
{
    TempDir dir;
    // In the GPS layout the last three fields are coordinates. They reach the .mes with four
    // decimals, so 155000.123 is written as 155000.1230.
    writeBytes(dir / "job.txt", "2001,1,5,5,0,,155000.123,463000.456,2.345\r\n");
    auto result = runCli("import --format text --gps " + quoted(dir / "job.txt") + " -o " + quoted(dir / "job.mes"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(readBytes(dir / "job.mes").find("155000.1230,463000.4560,     2.3450\r\n"), std::string::npos);

    // A GSI point line with three coordinate words. With --coordinates it becomes one .cfp row,
    // where 00515836 is written as 515.8360.
    writeBytes(dir / "job.gsi", "110001+00000012 81..00+00515836 82..00+00525871 83..00+00003079 \r\n");
    result = runCli("import --format gsi --coordinates " + quoted(dir / "job.gsi") + " -o " + quoted(dir / "job.cfp"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "job.cfplog").string() + "\n" + (dir / "job.cfp").string() + "\n");
    // The whole .cfp is compared: one row per point, then a closing "; eof" line, with CRLF line
    // ends.
    EXPECT_EQ(readBytes(dir / "job.cfp"), "      12,    515.8360,    525.8710,      3.0790\r\n; eof\r\n");
}

TEST(CliImport, SdrObservationsAndCoordinates)
{
    TempDir dir;
    // The SDR file is built from fixed-width fields padded with spaces: a header line, an
    // observation line starting 09F1 and a point line starting 08KI.
    const std::string header = "00NMSDR33 V04-04.02     00-000-00 00:00 211121\r\n";
    const std::string observation = "09F1               1            1234" + std::string("12.345") + std::string(10, ' ') +
                                    "98.7654" + std::string(9, ' ') + "123.4567\r\n";
    const std::string point = "08KI            1234" + std::string("200.5") + std::string(11, ' ') + "100.25" +
                              std::string(10, ' ') + "3\r\n";
    writeBytes(dir / "job.sdr", header + observation + point);
    auto result = runCli("import --format sdr " + quoted(dir / "job.sdr") + " -o " + quoted(dir / "job.mes"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The observation holds distance, vertical angle and horizontal angle in that order. The .mes
    // row holds them reversed: 123.4567, 98.7654, 12.345.
    EXPECT_NE(readBytes(dir / "job.mes").find("    1234,      00,      00,      00,   0.000,               0,123.4567, "
                                             "98.7654,   12.345,   0,   0\r\n"),
              std::string::npos);

    // The same file read with --coordinates yields the 08KI point as a .coo row, with 200.5
    // written as 200.5000 and the height 3 as 3.0000.
    result = runCli("import --format sdr --coordinates " + quoted(dir / "job.sdr") + " -o " + quoted(dir / "job.coo"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(readBytes(dir / "job.coo").find("    1234,    200.5000,    100.2500,      3.0000,\r\n"), std::string::npos);

    // Another vendor's file is no SDR file.
    writeBytes(dir / "job.gsi", "110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345 \r\n");
    // A GSI file given as SDR fails the format check even with --gps: exit 1, a single message and
    // no report file.
    result = runCli("import --format sdr --gps " + quoted(dir / "job.gsi") + " -o " + quoted(dir / "gsi.mes"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("Error: Unknown file format: " + (dir / "job.gsi").string() + "\n")); // said once
    EXPECT_FALSE(std::filesystem::exists(dir / "gsi.meslog"));
}

TEST(CliImport, ZeissRec500AndRecM5)
{
    TempDir dir;
    // One M5 line holding point 2, a distance of 6.552 m and two angles in DMS.
    writeBytes(dir / "job.m5", "For M5|Adr 00009|PI1                           2|SD          6.552 m   |"
                               "Hz       340.0105 DMS |V1        91.1619 DMS | \r\n");
    // Both format names read this line alike. 340.0105 DMS is 340°01'05", which is 340.01806
    // degrees; times 400/360 that gives 377.7978, and 91.1619 likewise gives 101.4133.
    for (const char* format : {"rec500", "recm5"}) {
        const auto result = runCli(std::string("import --format ") + format + " " + quoted(dir / "job.m5") + " -o " +
                                   quoted(dir / "job.mes"));
        EXPECT_EQ(result.exitCode, 0) << format << result.err;
        EXPECT_NE(readBytes(dir / "job.mes").find("       2,      00,      00,      00,   0.000,               0,377.7978,"
                                                 "101.4133,    6.552,   0,   0\r\n"),
                  std::string::npos)
            << format;
    }
    // Coordinates are not offered for this format: the run exits 1 with two messages, the refusal
    // and then the general M5 error.
    const auto result = runCli("import --format recm5 --coordinates " + quoted(dir / "job.m5") + " -o " +
                               quoted(dir / "job.coo"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("coordinates import from Rec500/M5 not supported\n") + said("Error in M5-import.\n"));
}

TEST(CliImport, FailuresAndUsage)
{
    TempDir dir;
    // A GSI line cut short inside its angle word makes the import fail.
    writeBytes(dir / "bad.gsi", "110001+00000001 21.322+1\r\n");
    auto result = runCli("import --format gsi " + quoted(dir / "bad.gsi") + " -o " + quoted(dir / "bad.mes"));
    EXPECT_EQ(result.exitCode, 1);
    // The run exits 1, yet the report is still written and listed, while no .mes path is printed.
    EXPECT_EQ(result.out, (dir / "bad.meslog").string() + "\n"); // the report is still written
    EXPECT_EQ(result.err, said("Error at gsi-import.\n"));

    // A missing input is refused before any report exists, so stdout stays empty.
    result = runCli("import --format gsi " + quoted(dir / "none.gsi") + " -o " + quoted(dir / "none.mes"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, said("Error: file not found: " + (dir / "none.gsi").string() + "\n"));

    // Each line must be a usage error: an unknown or missing --format, no -o, a line enlargement
    // that is not whole, 31 February, an unknown option, --number-ids of 0, of nine digits or with
    // a letter, and an output extension that does not match what is imported.
    for (const char* args : {"import --format bogus in.sdr -o out.mes", "import in.gsi -o out.mes",
                             "import --format gsi in.gsi", "import --format gsi in.gsi -o o.mes --line-enlargement 2.5",
                             "import --format gsi in.gsi -o o.mes --date 31/02/2024", "import --format gsi --bogus",
                             "import --format gsi in.gsi -o o.mes --number-ids 0",
                             "import --format gsi in.gsi -o o.mes --number-ids 123456789",
                             "import --format gsi in.gsi -o o.mes --number-ids A1",
                             // the output's name must say what it holds
                             "import --format gsi in.gsi -o o.cal", "import --format gsi --coordinates in.gsi -o o.mes"}) {
        result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << args;
        EXPECT_NE(result.err.find("usage: meridan-cli import"), std::string::npos) << args;
    }
}

// The help names the formats that the import knows, as an unknown name lists them.
TEST(CliImport, TheHelpNamesTheFormatsTheImportKnows)
{
    // Asks for a format that does not exist, takes the list between the parentheses of the error
    // and turns its last ", " into " or ", so "a, b, c" becomes "a, b or c".
    const auto listed = [](const std::string& options) {
        const std::string err = runCli("import " + options + " --format nosuch in.gsi -o out.mes").err;
        std::string names = err.substr(err.find('(') + 1, err.find(')') - err.find('(') - 1);
        names.replace(names.rfind(", "), 2, " or ");
        return names;
    };
    const std::string help = runCli("import --help").out;
    // Both lists must appear in the help sentence, so a format added to the import but not to the
    // help text, or the reverse, fails here.
    EXPECT_NE(help.find("the instrument's format: " + listed("") + " (with --gps: " + listed("--gps") + "); required"),
              std::string::npos)
        << help;
}

TEST(CliImport, ACodeTableCodesTheDescriptions)
{
    TempDir dir;
    // A TDS file with a header line and two shots, described FENCE1 and TREE.
    writeBytes(dir / "job.rw5", "MO,AD0,UN1,SF1.00000000,EC1,EO0.0,AU1\r\n"
                                "SS,OP1,FP101,AZ10,ZE100,SD5,--FENCE1\r\n"
                                "SS,OP1,FP102,AZ20,ZE100,SD5,--TREE\r\n");
    // A code-table row is DESCRIPTION,OBJECT,LAYER,POSITIONING. FENCE* matches FENCE1, so point
    // 101 gets the codes 01 and 12.
    writeBytes(dir / "codes.txt", "FENCE*,01,12,0\r\n");
    auto result = runCli("import --format tds " + quoted(dir / "job.rw5") + " -o " + quoted(dir / "job.mes") +
                         " --code-table " + quoted(dir / "codes.txt"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "job.meslog").string() + "\n" + (dir / "job.mes").string() + "\n");
    const std::string mes = readBytes(dir / "job.mes");
    EXPECT_NE(mes.find("     101,      01,      12,      00,   0.000,"), std::string::npos) << mes;
    // TREE matches no entry, so point 102 keeps its 00 codes and its description goes to the .attr
    // file instead.
    EXPECT_NE(mes.find("     102,      00,      00,      00,   0.000,"), std::string::npos) << mes;
    const std::string report = readBytes(dir / "job.meslog");
    // The report repeats each table row with the number of rows it coded, then lists the unmatched
    // descriptions with their row counts.
    EXPECT_NE(report.find("  FENCE*,01,12,0; rows coded: 1\r\nDescriptions that matched no entry (rows): TREE (1)\r\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(readBytes(dir / "job.attr"), "102,\"TREE\"\r\n; eof\r\n");

    // A table row with three fields refuses the whole run before anything is written: exit 1,
    // empty stdout and no .mes.
    writeBytes(dir / "bad.txt", "FENCE*,01,12\r\n");
    result = runCli("import --format tds " + quoted(dir / "job.rw5") + " -o " + quoted(dir / "job2.mes") +
                    " --code-table " + quoted(dir / "bad.txt"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Code table " + (dir / "bad.txt").string() +
                              ", line 1: four fields are needed: DESCRIPTION,OBJECT,LAYER,POSITIONING."),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "job2.mes"));

    // A code table together with --coordinates is a usage error.
    result = runCli("import --format tds --coordinates " + quoted(dir / "job.rw5") + " -o " + quoted(dir / "j.coo") +
                    " --code-table " + quoted(dir / "codes.txt"));
    EXPECT_EQ(result.exitCode, 2);
}

// A file of another kind is said once, before anything is written.
TEST(CliImport, AFileOfAnotherKindIsRefusedWithOneMessage)
{
    TempDir dir;
    writeBytes(dir / "job.gsi", "110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345 \r\n");
    writeBytes(dir / "job.rw5", "MO,AD0,UN1,SF1.00000000,EC1,EO0.0,AU1\r\nSS,OP1,FP101,AZ10,ZE100,SD5,--FENCE1\r\n");
    // Each pair names a format and a file written in a different one.
    const std::pair<const char*, const char*> cases[] = {
        {"sdr", "job.gsi"}, {"topcon", "job.gsi"}, {"rec500", "job.gsi"}, {"gsi", "job.rw5"}};
    for (const auto& [format, name] : cases) {
        const auto result =
            runCli(std::string("import --format ") + format + " " + quoted(dir / name) + " -o " + quoted(dir / "job.mes"));
        EXPECT_EQ(result.exitCode, 1) << format;
        EXPECT_EQ(result.out, "") << format;
        EXPECT_EQ(result.err, said("Error: Unknown file format: " + (dir / name).string() + "\n")) << format;
        // The format check runs before the report is opened, so no .meslog appears for any case.
        EXPECT_FALSE(std::filesystem::exists(dir / "job.meslog")) << format;
    }
}

// Without --number-ids the first id that is no point number is named, with the option that
// numbers it.
const std::string kStaz02Refused =
    said("Point id that is not a point number of at most 8 digits: STAZ02 at row nr. 1\n") +
    said("use --number-ids FROM to give such ids free point numbers from FROM on; without it their rows are refused\n");

TEST(CliImport, NumberIdsGivesIdsWithLettersFreeNumbersAndWithoutItTheCountIsSaid)
{
    TempDir dir;
    // Row 1 has the id STAZ02 and row 2 the point number 50.
    writeBytes(dir / "job.gsi", "110001+00STAZ02 21.322+12345678 22.322+09876543 31..00+00012345 \r\n"
                                "110002+00000050 21.322+12345678 22.322+09876543 31..00+00012345 \r\n");
    // Without --number-ids the STAZ02 row is refused, but the run still exits 0. It names the
    // first such id and counts the imported and refused rows.
    auto result = runCli("import --format gsi " + quoted(dir / "job.gsi") + " -o " + quoted(dir / "job.mes"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, kStaz02Refused + said("Import finished: imported rows: 1, refused rows: 1.\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.ids"));

    // 50 is already a point in the file, so STAZ02 gets 51, the first free number from 50 on, and
    // job.ids records the pairing.
    result = runCli("import --format gsi --number-ids 50 " + quoted(dir / "job.gsi") + " -o " + quoted(dir / "job.mes"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readBytes(dir / "job.ids"), "; pointnr,id\r\n      51,STAZ02\r\n; eof\r\n");
    EXPECT_NE(readBytes(dir / "job.mes").find("\r\n      51,      00,"), std::string::npos);
    EXPECT_NE(readBytes(dir / "job.meslog").find("\r\nImport successful.\r\n"), std::string::npos);
}

// The coordinate import of the command and of the coordinate tool number alike.
TEST(CliImport, CoordinatesWithNumberedIdsAndWithoutThemTheCount)
{
    // The import command and the coords tool each run the same two cases, each in its own TempDir.
    for (const char* importing : {"import --format gsi --coordinates ", "coords import "}) {
        SCOPED_TRACE(importing);
        TempDir dir;
        writeBytes(dir / "job.gsi", "110001+00STAZ02 81..00+00515836 82..00+00525871 83..00+00003079 \r\n"
                                    "110002+00000050 81..00+00510231 82..00+00528710 83..00+00002716 \r\n");
        const std::string command = importing + quoted(dir / "job.gsi") + " -o " + quoted(dir / "job.coo");
        auto result = runCli(command);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, kStaz02Refused + said("Import finished: imported rows: 1, refused rows: 1.\n"));
        EXPECT_FALSE(std::filesystem::exists(dir / "job.ids"));

        result = runCli(command + " --number-ids 50");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, (dir / "job.coolog").string() + "\n" + (dir / "job.coo").string() + "\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(readBytes(dir / "job.ids"), "; pointnr,id\r\n      51,STAZ02\r\n; eof\r\n");
        // The .coo keeps the input's order: the renumbered id 51 comes first, then 50.
        EXPECT_EQ(readBytes(dir / "job.coo"), ";pointnr,           x,           y,           z,            info\r\n"
                                              "      51,    515.8360,    525.8710,      3.0790,\r\n"
                                              "      50,    510.2310,    528.7100,      2.7160,\r\n");
    }
}

TEST(CliImport, TopconTotalStationWithNumberedIdsAndGpsPoints)
{
    TempDir dir;
    // A station A1 with one shot, then station 7 with height 1.5 and a field 12#34#51#9, then a
    // shot. The '#' parts become the codes 12, 34, 51 and the 9 in the .mes row.
    writeBytes(dir / "job.gts7", "JOB     Dike,\nUNITS   M,G\nSS      A1,0.000,21\nSD      10,100,5\n"
                                 "SS      7,1.5,12#34#51#9\nHV      20,100\n");
    auto result = runCli("import --format topcon --number-ids 7 " + quoted(dir / "job.gts7") + " -o " +
                         quoted(dir / "job.mes") + " --names 'A. Jansen'");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "job.meslog").string() + "\n" + (dir / "job.mes").string() + "\n");
    const std::string mes = readBytes(dir / "job.mes");
    for (const char* line : {";project description: Dike\r\n", ";carried out by:  A. Jansen\r\n",
                             "       8,      21,      00,      00,   0.000,               0, 10.0000,100.0000,    "
                             "5.000,   0,   0\r\n",
                             "       7,      12,      34,      51,   1.500,               9, 20.0000,100.0000,    "
                             "0.000,   0,   0\r\n"})
        EXPECT_NE(mes.find(line), std::string::npos) << line << mes;
    // With --number-ids 7 the number 7 is already taken by the second station, so A1 becomes 8.
    EXPECT_EQ(readBytes(dir / "job.ids"), "; pointnr,id\r\n       8,A1\r\n; eof\r\n");

    // A Topcon point line of id, x, y, z and a code, read with --gps.
    writeBytes(dir / "job.pnt", "100,155000.123,463000.456,2.345,21\r\n");
    result = runCli("import --format topcon --gps " + quoted(dir / "job.pnt") + " -o " + quoted(dir / "pnt.mes"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(readBytes(dir / "pnt.mes").find("155000.1230,463000.4560,     2.3450\r\n"), std::string::npos);

    // No coordinate output; a point file is no total-station file.
    result = runCli("import --format topcon --coordinates " + quoted(dir / "job.gts7") + " -o " + quoted(dir / "job.coo"));
    // No coordinate output exists for Topcon: the run exits 1 with the refusal followed by the
    // general import error.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("Coordinates import from Topcon not supported\n") + said("Error at import.\n"));
    // Without --gps the point file fails the format check and no report is written.
    result = runCli("import --format topcon " + quoted(dir / "job.pnt") + " -o " + quoted(dir / "x.mes"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("Error: Unknown file format: " + (dir / "job.pnt").string() + "\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.meslog"));
}

} // namespace
} // namespace meridan::testing
