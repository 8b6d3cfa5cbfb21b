/*
 * Checks the sorted coordinate file written from a drawing list: its exact bytes in 2D and 3D, and
 * that a failed write returns false and posts a message. Each case sets English and uses a
 * scripted host that collects the messages the writer posts.
 */
#include "drawing/constructions.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tests/drawing/constructions_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

TEST(SortedFile, HeaderDrawingListAndEndLine)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    // The expected file shows a point at (25, 20), numbered 7 and coded ".1", ahead of the three
    // measured points, so the rows follow the drawing list as built rather than the detail points
    // as given.
    const std::vector<CCpt> detail{detailPoint(7, ".1", 10, 20), detailPoint(8, "01", 10, 10),
                                   detailPoint(9, "41", 25, 10)};
    ConstructionOptions options;
    options.square = false;
    const DrawingList list = buildDrawingList2D(detail, options);

    const std::filesystem::path cal = dir / "plan.cal";
    // The 2D and 3D files differ only in extension and title line; the point rows expected are
    // identical.
    for (const bool is3D : {false, true}) {
        const std::filesystem::path sor = dir / (is3D ? "plan.sor3D" : "plan.sor");
        ASSERT_TRUE(writeSortedFile(sor, cal, list.points, is3D));
        const std::string title = is3D ? ";Sorted 3D coordinate file of the detail points of "
                                       : ";Sorted coordinate file of the detail points of ";
        // Every line ends in CRLF, the second header line carries today's date from todayText(),
        // and the file closes with "; eof".
        EXPECT_EQ(readBytes(sor),
                  title + cal.string() + "\r\n;processed on: " + todayText() +
                      "\r\n;pointnr,oc,lc,pc,       reference,          x,          y,          z,station ,trunk/proj\r\n"
                      "       7,.1,12,85,               0,    25.0000,    20.0000,  9999.9999,    1000,   0,    0\r\n"
                      "       7,01,12,85,               0,    10.0000,    20.0000,    10.0000,    1000,   0,    0\r\n"
                      "       8,01,12,85,               0,    10.0000,    10.0000,    10.0000,    1000,   0,    0\r\n"
                      "       9,01,12,85,               0,    25.0000,    10.0000,    10.0000,    1000,   0,    0\r\n"
                      "; eof\r\n");
    }
    // A successful write posts nothing to the host.
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST(SortedFile, FailureIsReported)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    // The "missing" folder is never created, so the file cannot be opened; an empty point list is
    // enough here.
    EXPECT_FALSE(writeSortedFile(dir / "missing" / "plan.sor", dir / "plan.cal", {}, false));
    ASSERT_FALSE(scope.host.messages.empty());
    // The text is the English one because setLanguage(kEnglish) ran before the write.
    EXPECT_EQ(scope.host.messages.back().text, "Error at saving coordinates.");
}

} // namespace
} // namespace meridan::testing
