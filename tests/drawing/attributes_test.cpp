/*
 * Checks linking attribute records to drawn points and writing them out as a CSV table.
 * linkAttributes sets each point's attr_index to the first attribute record with its number,
 * counted from 1, with 0 for none. For code 89 points it sets target89 to the partner point and
 * reports code 89 points that have no record or too few values. writeAttributeCsv then writes the
 * paired points and the referenced points in two sections, each under its own heading.
 */
#include "drawing/attributes.h"

#include "core/catalogue.h"
#include "tests/drawing/topography_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;

// Builds an attribute record for puntnr, with the given values at positions 1, 2 and so on, in
// order.
CAttr attr(int puntnr, std::vector<std::string> values)
{
    CAttr record;
    record.puntnr = puntnr;
    for (std::size_t i = 0; i < values.size(); ++i)
        record.setVal(static_cast<int>(i + 1), values[i]);
    return record;
}

TEST(Attributes, LinkingReportsEveryUnpairedPoint)
{
    std::vector<CCpt> points{drawn(1, "89", 0, 0), drawn(2, "89", 1, 0), drawn(3, "89", 2, 0), drawn(4, "89", 3, 0),
                             drawn(5, "55", 4, 0), drawn(4, "89", 5, 0)};
    const std::vector<CAttr> attributes{attr(2, {"x"}), attr(3, {"P", "Q"}), attr(5, {"v"}), attr(4, {"Q", "P"}),
                                        attr(4, {"ignored"})};
    std::string report;
    linkAttributes(points, attributes, report);
    // attr_index counts records from 1 and is 0 when there is none. Point 1 has no record, point
    // 4's first record is the fourth, and point 5's is the third.
    EXPECT_EQ(points[0].attr_index, 0);
    EXPECT_EQ(points[3].attr_index, 4); // the first record of number 4
    EXPECT_EQ(points[4].attr_index, 3);
    // Point 3 (P, Q) and point 4 (Q, P) name each other in their first two values, so each is the
    // other's target89.
    EXPECT_EQ(points[2].target89, 4);
    EXPECT_EQ(points[3].target89, 3);
    // The second point 4 has the same number as its only candidate partner, 3's is taken.
    EXPECT_EQ(points[5].target89, 3);
    // Each report line ends in CR LF. Point 5 has code 55, not 89, so it is not reported.
    EXPECT_EQ(report, "Tekencode 89 zonder extra attributen op puntnr. 1\r\n"
                      "Te weinig extra attributen voor tekencode 89 op puntnr. 2\r\n");
}

TEST(Attributes, TableWithPairsAndReferences)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    std::vector<CCpt> points{drawn(11, "89", 100, 200, 1.5), drawn(12, "89", 110.25, 205, 2), drawn(13, "89", 0, 0),
                             drawn(14, "90", 50, 60, 7), drawn(15, "90", 1, 1)};
    // verwijsnr K14 takes the place of the point's own label in the second section of the table.
    points[3].verwijsnr = "K14";
    const std::vector<CAttr> attributes{attr(11, {"A", "B", "pipe, 110", "PVC"}), attr(12, {"B", "A"}),
                                        attr(13, {"say \"x\"", "Z"}), attr(14, {"valve"}), attr(15, {})};
    std::string report;
    linkAttributes(points, attributes, report);
    // The table path is the drawing name with _attr added and a .csv extension.
    const auto path = attributeTablePath(dir / "plan.DXF");
    EXPECT_EQ(path.filename(), "plan_attr.csv");
    ASSERT_TRUE(writeAttributeCsv(path, points, attributes));
    // Each pair row gives the point's label and coordinates, then its partner's, then any further
    // values quoted. Point 13 has no partner, so it gets ? and empty columns, with the quotes
    // inside its label doubled. Point 15 has no values and gets no row.
    EXPECT_THAT(fileLines(path),
                ElementsAre(msgText(1564),
                            "      11,               A,   100.0000,   200.0000,     1.5000,               B,   110.2500,"
                            "   205.0000,     2.0000,\"pipe, 110\",\"PVC\"",
                            "      12,               B,   110.2500,   205.0000,     2.0000,               A,   100.0000,"
                            "   200.0000,     1.5000",
                            "      13,     \"say \"\"x\"\"\",     0.0000,     0.0000,     0.0000,               ?,           ,"
                            "           ,           ",
                            "", msgText(1565), "      14,             K14,    50.0000,    60.0000,     7.0000,\"valve\"",
                            "; eof"));
}

} // namespace
} // namespace meridan::testing
