#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "core/records.h"
#include "import/gsi.h"
#include "import/gsimeasurementwriter.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridan::testing {
namespace {

// Records from measurement lines: puntnr, tc, lc, rc, maat, verwijsnr, hz, V, sd, ppm, mm.
std::vector<CMes> records(std::initializer_list<const char*> lines)
{
    std::vector<CMes> read;
    for (const char* line : lines) {
        EXPECT_TRUE(read.emplace_back().laad(line, false).gelukt) << line;
    }
    return read;
}

class GsiMeasurementWriter : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    TempDir dir;
    ScriptedHostScope scope;
};

// A set-up, a direction and a kerb started, continued, bent round an arc and continued:
// the reader's carry-over gives the continuing codes, so code blocks stand only where a
// code changes otherwise; the import gives back every row as the measurement file has it.
TEST_F(GsiMeasurementWriter, TheImportGivesBackTheRows)
{
    const std::vector<CMes> rows = records({
        "2,00,00,35,1.55,0,0,0,0,0,0",
        "1,00,00,45,1.5,1,312.3456,100.1234,76.485,0,0",
        "100,.1,10,85,1.5,0,12.3456,99.8765,41.0235,0,0",
        "101,01,10,85,1.5,0,23.4567,99.9,35.5,0,0",
        "102,11,10,85,1.5,0,34.5678,100.05,28.125,0,0",
        "103,21,10,85,1.5,0,45.6789,100.1,22.0,0,0",
        "104,01,10,85,1.5,0,56.789,100.2,19.875,0,0",
        "105,-3,20,55,0,A12,399.9999,102.5,9.9,-12,34",
    });
    ASSERT_TRUE(writeGsiMeasurements(rows, dir / "job.gsi"));

    const auto lines = fileLines(dir / "job.gsi");
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "*410001+0000000000000000 42....+0000000000000000 43....+0000000000000035 "
                        "44....+0000000000001.55 45....+0000000000000000 ");
    EXPECT_EQ(lines[1], "*110002+0000000000000002 21.322+0000000000000000 22.322+0000000000000000 "
                        "31..08+0000000000000000 ");
    EXPECT_EQ(lines[12], "*110013+0000000000000105 21.322+0000000039999990 22.322+0000000010250000 "
                         "31..08+0000000000990000 51....-0000000000120034 ");
    int codeBlocks = 0;
    for (const auto& line : lines)
        codeBlocks += line.starts_with("*41");
    EXPECT_EQ(codeBlocks, 5); // the set-up, the direction, .1, 11 and the building's close

    ASSERT_TRUE(importGsiMeasurements(dir / "job.gsi", dir / "job.mes", false));
    ASSERT_TRUE(writeMesRecords(dir / "written.mes", rows, CProjectSettings{}));
    EXPECT_EQ(mesDataLines(dir / "job.mes"), mesDataLines(dir / "written.mes"));
    EXPECT_NE(readBytes(dir / "job.meslog").find("Import successful."), std::string::npos);
}

// A code that comes home as another code, or a reading that has no word, writes nothing.
TEST_F(GsiMeasurementWriter, WhatTheFileCannotGiveBackIsRefused)
{
    for (const char* refused : {
             "7,85,01,85,1.5,0,10,100,10,0,0",   // layer 01 would read back as 10
             "7,85,00,85,1.5,007,10,100,10,0,0", // the reference would lose its zeros
             "7,01,00,85,1.5,0,10,100,10,0,0",   // 01 comes only as a carried code
             "7,85,00,85,1.5,0,10,100,-1,0,0",   // a negative distance
         }) {
        scope.host.messages.clear();
        EXPECT_FALSE(writeGsiMeasurements(records({"6,86,00,85,1.5,0,10,100,10,0,0", refused}), dir / "job.gsi"))
            << refused;
        ASSERT_EQ(scope.host.messages.size(), 1u);
        EXPECT_EQ(scope.host.messages[0].text, "A value does not fit the file format, nothing was written: point 7");
        EXPECT_FALSE(std::filesystem::exists(dir / "job.gsi"));
    }
}

} // namespace
} // namespace meridan::testing
