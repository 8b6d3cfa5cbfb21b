// Drawings of the DXF writer opened by the readers of Debian (ctest label "dxfreaders").

#include "drawing/dxfwriter.h"

#include "core/catalogue.h"
#include "tests/support/dxfcheck.h"
#include "tests/support/dxfreaders.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace meridan::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Every operation of the writer once, every block with its tags, every material, and a
// number of point symbols.
bool writeEveryOperation(const std::filesystem::path& path, int pointSymbols)
{
    // The block scale s also sets the attribute offsets below (0.6 s across, 1.1 s and 2.3 s down)
    // and the text height 0.9 s, so changing it moves them all together. The line type scale is
    // half of it, 0.2.
    const double s = 0.4;
    DxfDrawingSetup setup;
    setup.blockScale = s;
    setup.ltScale = s / 2;
    setup.templateFolder = dataDir();
    // If open fails, nothing is written and the helper returns false, which each test turns into a
    // failed ASSERT.
    auto dxf = DxfWriter::open(path, setup, {{msgText(404), 3}, {"Quercus", 3}, {msgText(428), 7}, {msgText(429), 6}});
    if (!dxf)
        return false;

    // An insert written with true is followed by its attributes and then a writeSeqend. Every
    // later insert with attributes keeps that order.
    dxf->setLayer(msgText(389));
    dxf->writeInsert(msgText(389), {1000, 2000, 0}, true);
    dxf->writeAttrib(msgText(389), "1001", {1000 + s, 2000 + s, 0});
    dxf->writeSeqend();

    // Blocks 50 to 99 stand 4 apart, so number 50 is at x 1000 and 99 at x 1196. Odd numbers go on
    // LIGHTING and even ones on SEWER. The first test looks for the attribute "block 57" written
    // here.
    for (int number = 50; number <= 99; ++number) {
        const double x = 1000 + (number - 50) * 4.0;
        dxf->setLayer(number % 2 ? "LIGHTING" : "SEWER");
        dxf->writeInsert(std::to_string(number), {x, 1990, 0}, true);
        dxf->writeAttrib("ATT1", "block " + std::to_string(number), {x + 0.6 * s, 1990 - 1.1 * s, 0});
        dxf->writeAttrib("ATT2", "ø 110", {x + 0.6 * s, 1990 - 2.3 * s, 0});
        dxf->writeSeqend();
    }
    dxf->setLayer("SYMB");
    double x = 1000;
    // Seven symbols, messages 1373 to 1379, stand at x 1000, 1005 and on to 1030. They are written
    // with false, with no attributes and no SEQEND after them.
    for (int message = 1373; message <= 1379; ++message, x += 5)
        dxf->writeInsert(msgText(message), {x, 1980, 0}, false);

    dxf->setLayer("3wegen");
    dxf->writePolyline2D(false);
    // The bulge −(√2 − 1), which is tan(−22.5°), makes the segment to the next vertex a clockwise
    // quarter arc under the DXF bulge rule. The other vertices pass no bulge.
    dxf->writeVertex2D({1000, 1970, 0}, -0.4142135623731);
    dxf->writeVertex2D({1010, 1970, 0});
    dxf->writeVertex2D({1020, 1975, 0});
    dxf->writeSeqend();
    // The second 2D polyline is opened with true where the first used false, so both values of the
    // flag reach the readers.
    dxf->writePolyline2D(true);
    for (const Point3D p : {Point3D{1030, 1970, 0}, Point3D{1040, 1970, 0}, Point3D{1040, 1978, 0}})
        dxf->writeVertex2D(p);
    dxf->writeSeqend();
    // The 3D polyline carries real heights, 1.25 and 2.5, unlike the 2D ones at z 0.
    dxf->writePolyline3D(false);
    dxf->writeVertex3D({1000, 1960, 1.25});
    dxf->writeVertex3D({1010, 1962, 2.5});
    dxf->writeSeqend();

    dxf->setLayer(msgText(401));
    dxf->writeCircle({1050, 1970, 0}, 2.0);
    dxf->writeCircle3D(makeCircle3D({1060, 1970, 1}, {1062, 1972, 2}, {1064, 1970, 1.5}));
    dxf->writeArc(makeArc3D({1070, 1970, 1}, {1072, 1972, 2}, {1074, 1970, 1.5}));

    dxf->setLayer("HTXT");
    // One height text is positive and one is negative, each with its unit and a different flag.
    // ogrinfo's output is later searched for the 3.50 that the first one yields.
    dxf->writeHeightText({1000, 1950, 3.5}, "cm", false);
    dxf->writeHeightText({1010, 1950, -12.345}, "mm", true);
    // Non-ASCII letters and a CR LF pair sit inside one text, 0.9 s high and rotated by 30.
    dxf->writeText("Δh café\r\nnext line", {1020, 1950, 0}, 0.9 * s, 30);

    x = 1000;
    // Each material is hatched on a layer of its own name. The bands are 6 by 2 and step 8 along
    // x, leaving 2 between neighbours.
    for (const char* material : {"asphalt", "bricks", "tiles", "concrete", "gravel", "stones", "grass"}) {
        dxf->setLayer(material);
        const Point2D band[] = {{x, 1940}, {x + 6, 1940}, {x + 6, 1938}, {x, 1938}};
        dxf->writeHatch(material, band);
        x += 8;
    }

    dxf->setLayer(msgText(172));
    // Point symbols are laid out in rows of 200, spaced 1.5. For example, i = 250 lands at x 1075,
    // y 1898.5. Each one takes an insert, an attribute and a SEQEND, the three handles that the
    // handle-jump test counts on.
    for (int i = 0; i < pointSymbols; ++i) {
        const Point3D at{1000 + (i % 200) * 1.5, 1900 - (i / 200) * 1.5, 0};
        dxf->writeInsert("90", at, true);
        dxf->writeAttrib(msgText(172), std::to_string(i + 1), {at.x + 0.6 * s, at.y - 1.1 * s, 0});
        dxf->writeSeqend();
    }
    // The helper returns whatever finish returns, so a failure while closing the file also fails
    // the tests' ASSERT.
    return dxf->finish();
}

// Each test gets English messages, a fresh temporary folder and a scripted host for as long as it
// runs.
class DxfReaders : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    TempDir dir;
    ScriptedHostScope scope;
};

TEST_F(DxfReaders, EzdxfAndOgrinfoReadEveryOperation)
{
    const auto path = dir / "every operation.dxf";
    // Twenty point symbols keep this drawing small.
    ASSERT_TRUE(writeEveryOperation(path, 20));
    ASSERT_THAT(checkDxf(path), IsEmpty());

    const ReaderRun audit = ezdxfAudit(path);
    if (!audit.available)
        GTEST_SKIP() << "ezdxf is not installed (scripts/setup.sh installs python3-ezdxf)";
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;
    EXPECT_TRUE(opensOnTheDrawing(ezdxfOpeningView(path)));

    const ReaderRun info = ogrinfo(path, false);
    if (!info.available)
        GTEST_SKIP() << "ogrinfo is not installed (scripts/setup.sh installs gdal-bin)";
    // On failure, only the first 2000 characters of the output are shown.
    EXPECT_EQ(info.exitCode, 0) << info.output.substr(0, 2000);
    EXPECT_THAT(info.output, HasSubstr("using driver `DXF' successful"));
    EXPECT_THAT(info.output, Not(HasSubstr("ERROR"))) << info.output.substr(0, 2000);
    // Inserts come out as their block's entities, attributes as texts.
    for (const char* kind : {"AcDbBlockReference", "AcDbAttribute", "AcDb2dPolyline", "AcDb3dPolyline", "AcDbCircle",
                             "AcDbArc", "AcDbText", "AcDbHatch"})
        EXPECT_THAT(info.output, HasSubstr(kind)) << kind;
    // The first height text, at z 3.5, comes back as the string 3.50. "block 57" is the ATT1
    // attribute of number 57 from the block loop.
    EXPECT_THAT(info.output, HasSubstr("Text (String) = 3.50"));
    EXPECT_THAT(info.output, HasSubstr("Text (String) = block 57"));
    EXPECT_THAT(info.output, HasSubstr("Layer (String) = 3wegen"));
}

TEST_F(DxfReaders, ReadersOpenADrawingPastTheHandleJump)
{
    const auto path = dir / "many points.dxf";
    // 21 000 symbols of three handles each pass the jump from 401FF to 409D0.
    ASSERT_TRUE(writeEveryOperation(path, 21000));
    ASSERT_THAT(checkDxf(path), IsEmpty());
    // The handle 409D0 must stand as a value line of its own, which shows the writer got past the
    // jump before any reader runs.
    ASSERT_NE(readBytes(path).find("\r\n409D0\r\n"), std::string::npos);

    const ReaderRun audit = ezdxfAudit(path);
    if (!audit.available)
        GTEST_SKIP() << "ezdxf is not installed (scripts/setup.sh installs python3-ezdxf)";
    EXPECT_EQ(audit.exitCode, 0) << audit.output;
    EXPECT_THAT(audit.output, HasSubstr("No errors found.")) << audit.output;

    const ReaderRun info = ogrinfo(path, true);
    if (!info.available)
        GTEST_SKIP() << "ogrinfo is not installed (scripts/setup.sh installs gdal-bin)";
    EXPECT_EQ(info.exitCode, 0) << info.output;
    const std::string countLabel = "Feature Count: ";
    const std::size_t count = info.output.find(countLabel);
    ASSERT_NE(count, std::string::npos) << info.output;
    // stoi reads the digits after the first "Feature Count: ". Each point adds at least an insert
    // and its attribute, so 21 000 points need more than 42 000 features.
    EXPECT_GT(std::stoi(info.output.substr(count + countLabel.size())), 2 * 21000); // a symbol and a label per point
}

} // namespace
} // namespace meridan::testing
