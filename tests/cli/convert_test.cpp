/*
 * Runs the convert command, once after the import command, to turn measurement files (.mes) into
 * calculations (.cal), and checks the calculation line by line along with its conversion report.
 * The header fields come from the measurement or from options such as --job and --remarks. The
 * first calculation line and the report's date line carry the run's date and time, so only their
 * prefixes are checked. The failure tests check that nothing is written when the input holds no
 * points, cannot be read, or the arguments are refused.
 */
#include "core/version.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(CliConvert, WritesTheCalculationAndItsReport)
{
    TempDir dir;
    const auto mes = dir / "job.mes";
    // The fixture is copied into the temporary directory, so the outputs written beside it and the
    // paths quoted in the headers stay inside it.
    std::filesystem::copy_file(fixturesDir() / "reduction" / "job.mes", mes);
    const auto cal = dir / "out.cal";

    // --job 99 and --remarks 'wet grass' appear below as the job number and remarks header lines;
    // the quotes keep the remark, space included, as one argument.
    const auto result = runCli("convert " + quoted(mes) + " -o " + quoted(cal) + " --job 99 --remarks 'wet grass'");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With -o the report takes the output's stem with .callog and is listed before the
    // calculation.
    EXPECT_EQ(result.out, (dir / "out.callog").string() + "\n" + cal.string() + "\n");
    EXPECT_EQ(result.err, "");

    const auto lines = fileLines(cal);
    // Twenty lines: the ";File:" line, nine further header lines, nine records and the eof line.
    ASSERT_EQ(lines.size(), 20u);
    // ";File: ", the calculation, eight blanks, then the date and the time of the conversion.
    EXPECT_EQ(lines[0].rfind(";File: " + cal.string() + "        ", 0), 0u) << lines[0];
    // The date and time are not exact, so only the prefix and the fact that something follows it
    // are checked.
    EXPECT_GT(lines[0].size(), (";File: " + cal.string() + "        ").size());
    const std::vector<std::string> rest(lines.begin() + 1, lines.end());
    // Each measured point after the station lines is followed by a record of the same number with
    // codes 00, and point 2's record with reference 17 comes before its line-code record.
    const std::vector<std::string> expected{
        ";Conversion of " + mes.string(),
        ";project description: Dorpsstraat",
        ";measure date: 03/07/2024",
        ";carried out by:  JB / KL",
        ";job number:  99",
        ";instrument: TCR 705",
        ";remarks:    wet grass",
        ";line enlargement: 0",
        ";pointnr,oc,lc,pc,measure,       reference,trun,proje,hz.angle,ve.angle,slopedist,ppm,  MM,    info",
        "    1000,00,00,35,  1.550,            1000,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,        ",
        "    2000,00,00,45,  1.600,            2000,   0,    0,350.0000, 98.0000,  120.000,  0,   0,        ",
        "       1,.1,05,00,  0.000,               0,   0,    0, 12.3456, 99.1234,   23.456,  0,   0,        ",
        "       1,00,00,00,  0.000,               0,   0,    0, 12.3456, 99.1234,   23.456,  0,   0,        ",
        "       2,90,05,00,  0.000,              17,   0,    0, 15.6789, 99.5678,   25.678,  0,   0,        ",
        "       2,11,05,00,  0.000,               0,   0,    0, 15.6789, 99.5678,   25.678,  0,   0,        ",
        "       2,00,00,00,  0.000,               0,   0,    0, 15.6789, 99.5678,   25.678,  0,   0,        ",
        "       3,60,07,00,  0.000,               0,  30,  150, 20.1111,100.2222,   30.333,  0,   0,        ",
        "       3,00,00,00,  0.000,               0,  30,  150, 20.1111,100.2222,   30.333,  0,   0,        ",
        "; eof",
    };
    EXPECT_EQ(rest, expected);

    const auto report = fileLines(dir / "out.callog");
    ASSERT_EQ(report.size(), 9u);
    // Nine lines: three header lines, where only the date line varies and the third carries
    // programVersion, then six body lines.
    EXPECT_EQ(report[0], "Report of conversion to Calculation of " + mes.string());
    EXPECT_EQ(report[1].rfind("Date: ", 0), 0u);
    EXPECT_NE(report[1].find(", time: "), std::string::npos);
    EXPECT_EQ(report[2], std::string("Meridan ") + programVersion());
    const std::vector<std::string> body(report.begin() + 3, report.end());
    EXPECT_EQ(body, (std::vector<std::string>{
                        "",
                        "Reading difference or collimation error at station setup 1000 to direction 2000:      0.0010 gon",
                        "Reading difference or index error at station setup 1000 to direction 2000:      0.0020 gon",
                        "",
                        "Conversion successful.",
                        "",
                    }));
}

// A Leica GSI file imported and converted as a surveyor runs the job from the command line.
// Each block carries its codes in words 72-76 (tc, lc, rc, maat, reference).
TEST(CliConvert, AnImportedGsiFileConvertsLineByLine)
{
    TempDir dir;
    writeBytes(dir / "job.gsi",
               "110001+00001000 21.322+00000000 22.322+00000000 31..00+00000000 72....+00000000 73....+00000000 "
               "74....+00000035 75....+00000000 76....+00001000 \r\n"
               "110002+00002000 21.322+35000000 22.322+09800000 31..00+00120000 72....+00000000 73....+00000000 "
               "74....+00000045 75....+00000000 76....+00002000 \r\n"
               "110003+00002000 21.322+15000100 22.322+30200200 31..00+00120000 72....+00000000 73....+00000000 "
               "74....+00000047 75....+00000000 76....+00002000 \r\n"
               "110004+00000011 21.322+12345600 22.322+09912340 31..00+00023456 72....+000000.1 73....+00000012 "
               "74....+00000000 75....+00000000 76....+00000000 \r\n"
               "110005+00000012 21.322+12445600 22.322+09912340 31..00+00023456 72....+00001190 73....+00003412 "
               "74....+00000000 75....+00000000 76....+00000017 \r\n"
               "110006+00000013 21.322+20111100 22.322+10022220 31..00+00030333 72....+00000060 73....+00000015 "
               "74....+00000000 75....+00000000 76....+0030.150 \r\n"
               "110007+00000014 21.322+20111100 22.322+10022220 31..00+00000000 72....+00000000 73....+00000000 "
               "74....+00000075 75....+00000000 76....+00000000 \r\n"
               "110008+00000015 21.322+05000000 22.322+10000000 31..00+00000000 72....+00000000 73....+00000000 "
               "74....+00000074 75....+00000000 76....+00000000 \r\n");
    // The import writes job.mes with the description, job number and date given here; convert
    // without -o then writes job.cal beside it, and both must succeed before the calculation is
    // read.
    const auto imported = runCli("import --format gsi " + quoted(dir / "job.gsi") + " -o " + quoted(dir / "job.mes") +
                                 " --description Dorpsstraat --job 1207 --date 03/07/2024");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const auto converted = runCli("convert " + quoted(dir / "job.mes"));
    ASSERT_EQ(converted.exitCode, 0) << converted.err;

    const auto lines = fileLines(dir / "job.cal");
    // Twenty-four lines: the two lines skipped below, eight further header lines, thirteen records
    // and the eof line.
    ASSERT_EQ(lines.size(), 24u);
    // The first two lines carry the file paths and the run's date and time, so the comparison
    // starts at index 2.
    const std::vector<std::string> calculation(lines.begin() + 2, lines.end());
    EXPECT_EQ(calculation, (std::vector<std::string>{
        ";project description: Dorpsstraat",
        ";measure date: 03/07/2024",
        ";carried out by:  ",
        ";job number:  1207",
        ";instrument: ",
        ";remarks:    ",
        ";line enlargement: 0",
        ";pointnr,oc,lc,pc,measure,       reference,trun,proje,hz.angle,ve.angle,slopedist,ppm,  MM,    info",
        // The station and the face I direction; the face II reading of the same direction
        // is compared in the report and left out.
        "    1000,00,00,35,  0.000,            1000,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,        ",
        "    2000,00,00,45,  0.000,            2000,   0,    0,350.0000, 98.0000,  120.000,  0,   0,        ",
        // A line start stores layer 12 for line 1.
        "      11,.1,12,00,  0.000,               0,   0,    0,123.4560, 99.1234,   23.456,  0,   0,        ",
        "      11,00,00,00,  0.000,               0,   0,    0,123.4560, 99.1234,   23.456,  0,   0,        ",
        // 1190: the numbered 90 first with the reference, then line code 11 in layer 12.
        "      12,90,12,00,  0.000,              17,   0,    0,124.4560, 99.1234,   23.456,  0,   0,        ",
        "      12,11,12,00,  0.000,               0,   0,    0,124.4560, 99.1234,   23.456,  0,   0,        ",
        "      12,00,00,00,  0.000,               0,   0,    0,124.4560, 99.1234,   23.456,  0,   0,        ",
        // A tree of trunk 30 and crown 150.
        "      13,60,15,00,  0.000,               0,  30,  150,201.1110,100.2222,   30.333,  0,   0,        ",
        "      13,00,00,00,  0.000,               0,  30,  150,201.1110,100.2222,   30.333,  0,   0,        ",
        // A reference 0 refers to the point before.
        "      14,00,00,75,  0.000,              13,   0,    0,201.1110,100.2222,    0.000,  0,   0,        ",
        // A construction on the two points before it (14 is a reference, so 12 and 13).
        "      15,77,77,75,  0.000,              12,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,     dum",
        "      15,77,77,75,  0.000,              13,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,     dum",
        "      15,00,00,74,  0.000,               0,   0,    0, 50.0000,100.0000,    0.000,  0,   0,        ",
        "; eof",
    }));
    const auto report = fileLines(dir / "job.callog");
    // The report body is the same as for the copied fixture: the same two reading differences for
    // station 1000 toward 2000, then the success line.
    EXPECT_EQ(std::vector<std::string>(report.begin() + 3, report.end()),
              (std::vector<std::string>{
                  "",
                  "Reading difference or collimation error at station setup 1000 to direction 2000:      0.0010 gon",
                  "Reading difference or index error at station setup 1000 to direction 2000:      0.0020 gon",
                  "",
                  "Conversion successful.",
                  "",
              }));
}

TEST(CliConvert, ProposesTheCalculationBesideTheMeasurement)
{
    TempDir dir;
    const auto mes = dir / "job.mes";
    std::filesystem::copy_file(fixturesDir() / "reduction" / "job.mes", mes);
    // Without -o the calculation and its report are placed beside the measurement as job.cal and
    // job.callog, the report listed first.
    const auto result = runCli("convert " + quoted(mes));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "job.callog").string() + "\n" + (dir / "job.cal").string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "job.cal"));

    // A calculation given as the input would be proposed as job.cal.cal: refused instead.
    const auto again = runCli("convert " + quoted(dir / "job.cal"));
    EXPECT_EQ(again.exitCode, 2);
    // Only the first line of the error is compared; whatever follows it is left free.
    EXPECT_EQ(again.err.substr(0, again.err.find('\n') + 1),
              "meridan-cli: " + (dir / "job.cal").string() +
                  " is named as a calculation: convert reads a measurement file (.mes); give the calculation's name "
                  "with -o\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cal.cal"));
}

TEST(CliConvert, NothingToConvertFailsWithNoPointsFound)
{
    TempDir dir;
    const auto mes = dir / "empty.mes";
    std::filesystem::copy_file(fixturesDir() / "reduction" / "empty.mes", mes);
    // A failure leaves no partial output: neither empty.cal nor empty.callog may exist afterwards,
    // even though -o named the calculation.
    const auto result = runCli("convert " + quoted(mes) + " -o " + quoted(dir / "empty.cal"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, said("No points found in file.\n") + said("Error at calculation conversion\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.cal"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.callog"));
}

TEST(CliConvert, RefusesBadArgumentsAsUsageErrors)
{
    TempDir dir;
    const auto mes = dir / "job.mes";
    std::filesystem::copy_file(fixturesDir() / "reduction" / "job.mes", mes);
    // Each case pairs an argument list with the exact first line of its error; the rest of the
    // message is not compared.
    struct Case {
        std::string args;
        std::string firstLine;
    };
    const std::vector<Case> cases{
        {"convert", "meridan-cli: no measurement file given"},
        {"convert " + quoted(mes) + " --line-enlargement 2.5", "meridan-cli: Error: invalid line enlargement."},
        {"convert " + quoted(mes) + " --date 31/02/2024", "meridan-cli: --date needs a date as DD/MM/YYYY, not \"31/02/2024\""},
        {"convert " + quoted(mes) + " --frobnicate", "meridan-cli: unknown option \"--frobnicate\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto result = runCli(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstLine);
    }
    // None of the refused runs may create the calculation proposed beside job.mes.
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cal"));
}

TEST(CliConvert, AnUnreadableMeasurementFailsWithItsLineNumber)
{
    TempDir dir;
    const auto mes = dir / "bad.mes";
    writeBytes(mes, ";pointnr,      oc,      dc,      pc, measure,       reference,hz.angle,ve.angle,slopedist, ppm,  MM\r\n"
                    "       1,      01,      05,      00,   0.000,               0,  1.0000,100.0000,   1x.000,   0,   0\r\n");
    const auto result = runCli("convert " + quoted(mes));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("Incomplete data on line nr. 2\nInvalid column: SD\n"));
    // A read failure leaves no bad.cal beside the measurement.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.cal"));
}

} // namespace
} // namespace meridan::testing
