/*
 * Tests the labels PointIds gives numbered points and the ".ids" table file kept beside a job
 * file. The file is written by writePointIds, read by readPointIds, and found from a job path by
 * pointIdsBeside.
 */
#include "core/catalogue.h"
#include "core/pointids.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

TEST(PointIds, LabelsNameANumberedPointWithItsId)
{
    // A known number is labelled "number (id)". The id may contain commas.
    const PointIds ids({{1000017, "STAZ02"}, {1000018, "BP,3"}});
    EXPECT_EQ(ids.label(1000017), "1000017 (STAZ02)");
    EXPECT_EQ(ids.label(1000018), "1000018 (BP,3)");
    EXPECT_EQ(ids.label(1234), "1234");
    EXPECT_EQ(ids.suffix(1234), "");
    EXPECT_EQ(PointIds().label(7), "7");
}

TEST(PointIds, TableBesideTheJobFileRoundTrips)
{
    setLanguage(kEnglish);
    TempDir dir;
    // The table path replaces the job file's extension, whatever it is and in any case.
    EXPECT_EQ(pointIdsPath(dir / "job.cal"), dir / "job.ids");
    EXPECT_EQ(pointIdsPath(dir / "job.MES"), dir / "job.ids");
    EXPECT_FALSE(readPointIds(dir / "job.ids"));
    EXPECT_TRUE(pointIdsBeside(dir / "job.cal").empty());

    ASSERT_TRUE(writePointIds(dir / "job.ids", {{1000000, "STAZ02"}, {99999999, "A,B"}}));
    // Lines end in CRLF between a "; pointnr,id" header and a "; eof" trailer. Numbers are
    // right-aligned in eight columns, so 1000000 gets one leading space.
    EXPECT_EQ(readBytes(dir / "job.ids"), "; pointnr,id\r\n 1000000,STAZ02\r\n99999999,A,B\r\n; eof\r\n");
    EXPECT_EQ(pointIdsBeside(dir / "job.mes").label(99999999), "99999999 (A,B)");

    // A damaged line costs its label only.
    writeBytes(dir / "job.ids", "; pointnr,id\r\nrubbish\r\n12x,Q\r\n 5,\r\n      17,S1\r\n");
    const PointIds read = pointIdsBeside(dir / "job.cal");
    ASSERT_EQ(read.entries().size(), 1u);
    EXPECT_EQ(read.label(17), "17 (S1)");
}

} // namespace
} // namespace meridan::testing
