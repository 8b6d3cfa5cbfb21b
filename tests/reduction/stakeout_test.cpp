/*
 * Tests the export of setting-out points to instrument and text files. exportSettingOut writes the
 * points in one StakeoutFormat, and some tests read the file back through the matching coordinate
 * importer. The tests check the exact line layouts, block numbering, instrument ids and rounding.
 * They also check that a value too wide for its field leaves an existing file untouched.
 * settingOutDecimals and chooseSettingOutFile are driven by answers queued on the scripted host,
 * and every test compares the host's recorded messages with the texts it expects.
 */
#include "core/catalogue.h"
#include "core/pointids.h"
#include "core/recordfiles.h"
#include "core/records.h"
#include "import/geodimeter.h"
#include "import/gsi.h"
#include "import/sdr.h"
#include "import/zeiss.h"
#include "reduction/stakeout.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;

// Builds a test point: with no height given it carries kUnknownHeight, and enabled defaults to
// true, so only points passed false are switched off.
CCoo point(std::int32_t puntnr, double x, double y, double z = kUnknownHeight, bool enabled = true)
{
    CCoo p;
    p.puntnr = puntnr;
    p.x = x;
    p.y = y;
    p.z = z;
    p.enabled = enabled;
    return p;
}

class Stakeout : public ::testing::Test {
protected:
    // English is set so the message texts below compare word for word.
    void SetUp() override { setLanguage(kEnglish); }

    // Expected host text after an export: the file path, a CRLF, then the outcome heading.
    std::string success(const std::filesystem::path& path) const
    {
        return path.string() + "\r\nExport setting out data successful:";
    }
    std::string failure(const std::filesystem::path& path) const
    {
        return path.string() + "\r\nError at export setting out data:";
    }

    // Each test gets a fresh folder and a host scope that records every message and dialog request
    // made during the test.
    TempDir dir;
    ScriptedHostScope scope;
};

TEST_F(Stakeout, GsiLinesOfAPointWithoutAndWithAHeight)
{
    // Point 12 has no height, so its line has no 83 word. Point 13 shows that a value rounding to
    // zero keeps its minus sign in the 81 word.
    const std::vector<CCoo> points{point(12, 1234.567, -10.0), point(13, -0.0005, 0.0015, 2.5)};
    ASSERT_TRUE(exportSettingOut(points, dir / "gsi8.gsi", StakeoutFormat::Gsi8, 0));
    // Millimetres with halves to even: 0.5 mm gives 0, 1.5 mm gives 2.
    EXPECT_EQ(readBytes(dir / "gsi8.gsi"), "110001+00000012 81..10+01234567 82..10-00010000 \r\n"
                                           "110002+00000013 81..10-00000000 82..10+00000002 83..10+00002500 \r\n");
    ASSERT_TRUE(exportSettingOut(points, dir / "gsi16.gsi", StakeoutFormat::Gsi16, 0));
    // GSI16 lines start with '*' and carry 16-digit words in the same order as GSI8.
    EXPECT_EQ(readBytes(dir / "gsi16.gsi"),
              "*110001+0000000000000012 81..10+0000000001234567 82..10-0000000000010000 \r\n"
              "*110002+0000000000000013 81..10-0000000000000000 82..10+0000000000000002 83..10+0000000000002500 \r\n");
    // Each successful export adds exactly one success text, and it uses the information icon.
    EXPECT_EQ(scope.host.texts(), (std::vector<std::string>{success(dir / "gsi8.gsi"), success(dir / "gsi16.gsi")}));
    EXPECT_EQ(scope.host.messages.at(0).icon, MsgIcon::Information);
}

// Every format read back by the project's own coordinate reader of that format.
TEST_F(Stakeout, EveryPointComesBackThroughTheReaderOfItsFormat)
{
    struct Case {
        StakeoutFormat format;
        const char* file;
        bool (*read)(const std::filesystem::path&, const std::filesystem::path&, const PointIdNumbering&);
        double unit;      // the file's resolution, metres
        bool holdsRdGrid; // coordinates of 100 km and more
    };
    // GSI8 holds 8 digits of millimetres, at most 99999.999 m, so it gets the smaller coordinates;
    // the fit test below shows 463000.123 refused in GSI8.
    const Case cases[] = {
        {StakeoutFormat::Gsi8, "out.gsi", importGsiCoordinates, 0.001, false},
        {StakeoutFormat::Gsi16, "out.gsi", importGsiCoordinates, 0.001, true},
        {StakeoutFormat::Sdr, "out.sdr", importSdrCoordinates, 0.0001, true},
        {StakeoutFormat::Rec500, "out.dat", importRecCoordinates, 0.001, true},
        {StakeoutFormat::Geodimeter, "out.are", importGeodiCoordinates, 0.001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::to_string(static_cast<int>(c.format)));
        // A host scope per case, so texts().back() below is this case's own success message.
        ScriptedHostScope local;
        const double east = c.holdsRdGrid ? 155000.0 : 55000.0;
        const double north = c.holdsRdGrid ? 463000.0 : 63000.0;
        // Point 99999999 is the widest 8-digit number, and it is paired with negative coordinates.
        // Point 40 checks that a zero height counts as known.
        const std::vector<CCoo> points{
            point(1, east + 0.1234, north + 0.5678, 12.3456),
            point(7, -1234.5678, -0.0049, -3.2109, false), // switched off
            point(99999999, -east + 0.0012, -north - 0.9876),
            point(40, 0.0, 0.0, 0.0),
        };
        const std::filesystem::path out = dir / c.file;
        ASSERT_TRUE(exportSettingOut(points, out, c.format, 0));
        ASSERT_TRUE(c.read(out, dir / "back.coo", {}));
        const auto back = readCooRecords(dir / "back.coo");
        ASSERT_TRUE(back.ok);
        // Three records come back because switched-off point 7 is never written.
        ASSERT_EQ(back.records.size(), 3u);
        const CCoo* expected[] = {&points[0], &points[2], &points[3]};
        for (std::size_t i = 0; i < 3; ++i) {
            const CCoo& got = back.records[i];
            EXPECT_EQ(got.puntnr, expected[i]->puntnr);
            // Half the file's resolution is the worst rounding error; the 1e-9 absorbs binary
            // representation of the decimals.
            EXPECT_NEAR(got.x, expected[i]->x, c.unit / 2 + 1e-9);
            EXPECT_NEAR(got.y, expected[i]->y, c.unit / 2 + 1e-9);
            if (hasHeight(expected[i]->z))
                EXPECT_NEAR(got.z, expected[i]->z, c.unit / 2 + 1e-9);
            else
                EXPECT_EQ(got.z, kUnknownHeight);
        }
        EXPECT_EQ(local.host.texts().back(), success(out));
    }
}

TEST_F(Stakeout, GsiBlockNumbersRunOnWithoutTheSwitchedOffPointAndKeepFourDigits)
{
    std::vector<CCoo> points;
    // Point 2 is switched off, and only even numbers get a height, so both word layouts appear.
    for (int i = 1; i <= 10002; ++i)
        points.push_back(point(i, i * 0.5, -i * 0.25, i % 2 ? kUnknownHeight : 1.0, i != 2));
    ASSERT_TRUE(exportSettingOut(points, dir / "many.gsi", StakeoutFormat::Gsi8, 0));
    const auto lines = fileLines(dir / "many.gsi");
    // 10002 points minus the switched-off one gives 10001 lines.
    ASSERT_EQ(lines.size(), 10001u);
    EXPECT_EQ(lines[0].substr(0, 15), "110001+00000001");
    // The block number counts written lines, not point numbers: point 3 gets block 0002.
    EXPECT_EQ(lines[1].substr(0, 15), "110002+00000003");
    EXPECT_EQ(lines[9998].substr(0, 15), "119999+00010000");
    EXPECT_EQ(lines[9999].substr(0, 15), "110000+00010001");
    EXPECT_EQ(lines[10000].substr(0, 15), "110001+00010002");

    ASSERT_TRUE(importGsiCoordinates(dir / "many.gsi", dir / "many.coo"));
    const auto back = readCooRecords(dir / "many.coo");
    ASSERT_EQ(back.records.size(), 10001u);
    EXPECT_EQ(back.records[9999].puntnr, 10001);
    // Point 10001 lies at x = 10001 * 0.5 = 5000.5 and, being odd, has no height.
    EXPECT_DOUBLE_EQ(back.records[9999].x, 5000.5);
    EXPECT_EQ(back.records[9999].z, kUnknownHeight);
    EXPECT_EQ(back.records[10000].puntnr, 10002);
    EXPECT_EQ(back.records[10000].z, 1.0);
}

// Each writer's own layout, as an instrument reads it column by column.
TEST_F(Stakeout, LinesOfTheOtherInstrumentFormats)
{
    const std::vector<CCoo> points{point(12, 155000.1234, 463000.5678, 12.3456), point(3, -1.5, 2.25)};
    ASSERT_TRUE(exportSettingOut(points, dir / "out.dat", StakeoutFormat::Rec500, 0));
    // Rec500 writes the point's y under X and its x under Y, each rounded to three decimals
    // (12.3456 gives 12.346). A point without height gets blanks in place of the Z field.
    EXPECT_THAT(fileLines(dir / "out.dat"),
                ElementsAre("   0001                          12 X   463000.568 Y    155000.123 Z    12.346 ",
                            "   0002                           3 X        2.250 Y        -1.500             "));
    ASSERT_TRUE(exportSettingOut(points, dir / "out.are", StakeoutFormat::Geodimeter, 0));
    // Geodimeter writes one label per line: 5 for the name, 37 for y, 38 for x and 39 for height.
    // Point 3 gets no 39 line.
    EXPECT_THAT(fileLines(dir / "out.are"),
                ElementsAre("5=12", "37=463000.568", "38=155000.123", "39=12.346", "5=3", "37=2.250", "38=-1.500"));
    ASSERT_TRUE(exportSettingOut(points, dir / "out.sdr", StakeoutFormat::Sdr, 0));
    const auto sdr = fileLines(dir / "out.sdr");
    ASSERT_EQ(sdr.size(), 3u);
    EXPECT_EQ(sdr[0].size(), 46u);
    EXPECT_EQ(sdr[0].substr(0, 24), "00NMSDR33 V04-04.02     ");
    EXPECT_EQ(sdr[0].substr(40), "211111"); // gon, metres, north before east, zenith angles
    // SDR coordinate records keep four decimals, in 16-character fields with y first. The name
    // stands right-aligned in the 16 characters after "08KI".
    EXPECT_EQ(sdr[1], "08KI              12463000.5678     155000.1234     12.3456                         ");
    EXPECT_EQ(sdr[2], "08KI               32.2500          -1.5000                                         ");
}

// A point that an import numbered goes out under the instrument's own id where the file
// holds it; an id the field cannot hold leaves the point its number.
TEST_F(Stakeout, InstrumentIdsOfTheJobsTable)
{
    // "STAZ02" fits every field; "0LEAD" begins with a zero and "TWO WORDS" holds a space, and
    // neither is used; "NINE12345" is nine characters wide.
    const PointIds ids({{1000017, "STAZ02"}, {1000018, "0LEAD"}, {1000019, "TWO WORDS"}, {1000020, "NINE12345"}});
    const std::vector<CCoo> points{point(1000017, 1.0, 2.0), point(1000018, 1.0, 2.0), point(1000019, 1.0, 2.0),
                                   point(1000020, 1.0, 2.0), point(5, 1.0, 2.0)};
    struct Case {
        StakeoutFormat format;
        std::size_t start, length; // where the point's name stands in its line
        std::vector<std::string> names;
    };
    // The GSI8 name starts after "110001+" (7 characters); GSI16 starts one later because of the
    // leading '*'.
    const Case cases[] = {
        {StakeoutFormat::Gsi8, 7, 8, {"00STAZ02", "01000018", "01000019", "01000020", "00000005"}},
        {StakeoutFormat::Gsi16, 8, 16,
         {"0000000000STAZ02", "0000000001000018", "0000000001000019", "0000000NINE12345", "0000000000000005"}},
        {StakeoutFormat::Rec500, 18, 17,
         {"           STAZ02", "          1000018", "          1000019", "        NINE12345", "                5"}},
        {StakeoutFormat::Text, 0, 9, {"STAZ02,1.", "1000018,1", "1000019,1", "NINE12345", "5,1.000,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // Three decimals are passed, which fixes the text lines' widths, such as "5,1.000,2" in
        // the first nine characters.
        ASSERT_TRUE(exportSettingOut(points, dir / "ids.out", c.format, 3, ids));
        std::vector<std::string> names;
        for (const std::string& line : fileLines(dir / "ids.out"))
            names.push_back(line.substr(c.start, c.length));
        EXPECT_EQ(names, c.names);
    }
    ASSERT_TRUE(exportSettingOut(points, dir / "ids.sdr", StakeoutFormat::Sdr, 0, ids));
    EXPECT_EQ(fileLines(dir / "ids.sdr").at(1).substr(0, 20), "08KI          STAZ02");
    ASSERT_TRUE(exportSettingOut(points, dir / "ids.are", StakeoutFormat::Geodimeter, 0, ids));
    EXPECT_EQ(fileLines(dir / "ids.are").at(0), "5=STAZ02");
}

TEST_F(Stakeout, TextFileWithTheChosenDecimals)
{
    const std::vector<CCoo> points{point(12, 1234.5675, -10.0, kUnknownHeight), point(99999999, 0.04, 463000.1, 9999.99)};
    // The queued answer 2 is what the decimals dialog returns; decimalsRequests records the value
    // it was opened with, here 3.
    scope.host.decimalsAnswers = {2};
    const auto decimals = settingOutDecimals(StakeoutFormat::Text);
    ASSERT_EQ(decimals, 2);
    EXPECT_EQ(scope.host.decimalsRequests, std::vector<int>{3});
    ASSERT_TRUE(exportSettingOut(points, dir / "out.txt", StakeoutFormat::Text, *decimals));
    // An unknown height stays an empty field, never 10000.00.
    EXPECT_EQ(readBytes(dir / "out.txt"), "12,1234.57,-10.00,\r\n99999999,0.04,463000.10,9999.99\r\n");

    // A cancelled decimals dialog gives nullopt, and the caller must not export then.
    scope.host.decimalsAnswers = {std::nullopt};
    EXPECT_EQ(settingOutDecimals(StakeoutFormat::Text), std::nullopt);
    EXPECT_EQ(settingOutDecimals(StakeoutFormat::Gsi16), 0); // the instrument formats ask nothing
    EXPECT_EQ(scope.host.decimalsRequests.size(), 2u);
}

TEST_F(Stakeout, AValueThatDoesNotFitWritesNoFile)
{
    struct Case {
        StakeoutFormat format;
        CCoo point;
    };
    // Each case exceeds its format's field. For example, 1e13 m is 1e16 mm, 17 digits against
    // GSI16's 16. Rec500 Z 100000.000 is 10 characters against 9.
    const Case cases[] = {
        {StakeoutFormat::Gsi8, point(12, 155000.0, 463000.123)}, // the RD grid's y in GSI8
        {StakeoutFormat::Gsi8, point(12, 1.0, 2.0, -100000.0)},
        {StakeoutFormat::Gsi16, point(12, 1e13, 2.0)},
        {StakeoutFormat::Rec500, point(12, 1.0, 2.0, 100000.0)}, // Z holds 9 characters
        {StakeoutFormat::Rec500, point(12, 1.0, 1e9)},
        {StakeoutFormat::Sdr, point(12, 1e12, 2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        ScriptedHostScope local;
        const std::filesystem::path out = dir / "out.file";
        // Stale content lets the test prove that the check runs before the file is opened for
        // writing.
        writeBytes(out, "the file of yesterday\r\n");
        // Point 11 fits, so the refusal must come from point 12 alone and be named by its number.
        const std::vector<CCoo> points{point(11, 1.0, 2.0, 3.0), c.point};
        EXPECT_FALSE(exportSettingOut(points, out, c.format, 0));
        EXPECT_EQ(readBytes(out), "the file of yesterday\r\n");
        EXPECT_EQ(local.host.texts(),
                  (std::vector<std::string>{"A value does not fit the file format, nothing was written: point 12",
                                            failure(out)}));
        // The second message, the failure heading, uses the warning icon.
        EXPECT_EQ(local.host.messages.at(1).icon, MsgIcon::Warning);
    }
}

TEST_F(Stakeout, AFileThatCannotBeWrittenFailsAfterTheFileMessage)
{
    // The folder does not exist, so opening the file fails. The file error is reported first and
    // then the general failure.
    const std::filesystem::path out = dir / "no such folder" / "out.gsi";
    EXPECT_FALSE(exportSettingOut(std::vector<CCoo>{point(1, 1.0, 2.0)}, out, StakeoutFormat::Gsi16, 0));
    const auto texts = scope.host.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_THAT(texts[0], ::testing::StartsWith("Error in writing to "));
    EXPECT_EQ(texts[1], failure(out));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(Stakeout, TheSaveDialogShowsItselfAgainForOtherFormats)
{
    // The filter lists seven types numbered from 1. Type 7, "<Other formats at request>", makes
    // the dialog open again, and type 3 then selects SDR.
    scope.host.saveAnswers = {FileChoice{dir / "x", 7}, FileChoice{dir / "job.sdr", 3}};
    const auto target = chooseSettingOutFile();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, dir / "job.sdr");
    EXPECT_EQ(target->format, StakeoutFormat::Sdr);
    ASSERT_EQ(scope.host.saveRequests.size(), 2u);
    const FileDialogRequest& request = scope.host.saveRequests[0];
    EXPECT_EQ(request.title, "Export setting out data...");
    EXPECT_EQ(request.filter, "GSI8 (*.gsi)|*.gsi|GSI16 (*.gsi)|*.gsi|SDR (*.sdr; *.dat)|*.sdr;*.dat|Rec500 (*.dat)|"
                              "*.dat|Geodimeter 400&500 (*.are)|*.are|Text file (*.txt)|*.txt|<Other formats at request>|");
    // The dialog opens with type 2, GSI16, selected and no proposed file name.
    EXPECT_EQ(request.selectedType, 2);
    EXPECT_TRUE(request.proposed.empty());

    // A cancelled dialog returns nothing and shows no message.
    scope.host.saveAnswers = {std::nullopt};
    EXPECT_FALSE(chooseSettingOutFile());
    EXPECT_TRUE(scope.host.messages.empty());
}

} // namespace
} // namespace meridan::testing
