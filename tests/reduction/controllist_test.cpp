/*
 * Tests ControlList, the editable table of control stations or height benchmarks built from CChp
 * records. The tests cover how rows are sorted and shown as cell text, and how they are inserted,
 * deleted and restored. They cover averaging two rows, or every doubled number at once, within
 * distance margins, and the policies that keep one row per number. They also cover saving to
 * fixed-width files, and moving the rows onto a reference list by a plan fit or a height shift.
 * The scripted host records messages and plays back answers, where 1 picks Yes and 2 picks No, so
 * every dialog path runs without a user. SetUp resets the settings, so the numbered margins take
 * their default values.
 */
#include "reduction/controllist.h"

#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::testing {
namespace {

// Builds one control record. The height defaults to unknown and the status to 1, which the list
// shows as old.
CChp chp(std::int32_t number, double x, double y, double z = kUnknownHeight, std::int32_t status = 1)
{
    CChp record;
    record.puntnr = number;
    record.x = x;
    record.y = y;
    record.z = z;
    record.status = status;
    return record;
}

// The cells of a row from column 1 on, joined by "|".
std::string rowText(const ControlList& list, int row)
{
    // Column 0 holds the row number and is skipped, so a row reads as number, coordinates and
    // status.
    std::string text;
    for (int column = 1; column < list.columnCount(); ++column)
        text += (column > 1 ? "|" : "") + list.cellText(row, column);
    return text;
}

std::vector<std::string> allRows(const ControlList& list)
{
    std::vector<std::string> rows;
    // Rows are numbered from 1 up to and including rowCount.
    for (int row = 1; row <= list.rowCount(); ++row)
        rows.push_back(rowText(list, row));
    return rows;
}

class ControlListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        // Fresh settings for each test, so margins changed elsewhere cannot leak in.
        settings() = Settings{};
    }
    ScriptedHostScope scope;
    // Shorthand for the scope's host.
    ScriptedHost& host = scope.host;
    TempDir dir;
};

TEST_F(ControlListTest, FillsSortedNumericallyAndStably)
{
    CChp eccentric = chp(10, 1.5, 2, 3.25, 2);
    eccentric.exc = "E1 ";
    CChp benchmark = chp(9, 100, 200, 1.5);
    benchmark.Extra = 81;
    // Statuses seen here: 1 old, 2 with an eccentric code new eccent, 3 new auxpnt, 4 new, 5
    // IHnew.
    ControlList stations(ControlListKind::Stations,
                         {eccentric, chp(9, 123456.12345, -0.00004), chp(10, 7, 8, 9, 3), chp(100, 1, 1, 1, 5), chp(2, 0, 0, 0, 4)});
    EXPECT_EQ(stations.caption(), "Control stations");
    EXPECT_EQ(stations.headers(), (std::vector<std::string>{"Row", "Pointnr", "x", "y", "z", "old/new"}));
    // Sorted by value, so 2, 9, 10, 100 rather than as text. The two rows of point 10 keep their
    // input order. Output is rounded to four places, and the unknown height shows as 9999.9999.
    EXPECT_EQ(allRows(stations), (std::vector<std::string>{"2|0.0000|0.0000|0.0000|new",
                                                           "9|123456.1235|0.0000|9999.9999|old",
                                                           "10|1.5000|2.0000|3.2500|E1 new eccent",
                                                           "10|7.0000|8.0000|9.0000|new auxpnt",
                                                           "100|1.0000|1.0000|1.0000| IHnew"}));
    // Column 0 is the displayed row number.
    EXPECT_EQ(stations.cellText(3, 0), "3");

    ControlList benchmarks(ControlListKind::Benchmarks, {chp(12, 1, 2, 3, 4), benchmark});
    EXPECT_EQ(benchmarks.caption(), "Height control points list");
    EXPECT_EQ(benchmarks.headers(), (std::vector<std::string>{"Row", "Heightcont", "type", "x", "y", "z", "old/new"}));
    // Benchmarks gain a type column taken from Extra, which is empty when Extra is zero.
    EXPECT_EQ(allRows(benchmarks), (std::vector<std::string>{"9|81|100.0000|200.0000|1.5000|old", "12||1.0000|2.0000|3.0000|new"}));

    ControlList empty(ControlListKind::Stations, {});
    // An empty list still shows one blank new row numbered 0.
    EXPECT_EQ(allRows(empty), (std::vector<std::string>{"0|0.0000|0.0000|0.0000|new"}));
}

TEST_F(ControlListTest, InsertDeleteAndBeginSituation)
{
    ControlList list(ControlListKind::Benchmarks, {chp(1, 1, 1, 1), chp(2, 2, 2, 2)});
    // insertRow puts a blank new row at that position and moves the later rows down.
    list.insertRow(2);
    EXPECT_EQ(allRows(list), (std::vector<std::string>{"1||1.0000|1.0000|1.0000|old", "0||0.0000|0.0000|0.0000|new",
                                                       "2||2.0000|2.0000|2.0000|old"}));
    EXPECT_FALSE(list.deleteRows({}));
    // At least one row must remain, so deleting every row is refused.
    EXPECT_FALSE(list.deleteRows({1, 2, 3})) << "every row selected";
    // The selection may be unordered.
    EXPECT_TRUE(list.deleteRows({3, 1}));
    EXPECT_EQ(allRows(list), (std::vector<std::string>{"0||0.0000|0.0000|0.0000|new"}));
    // Goes back to the rows the list was built with.
    list.restoreBeginSituation();
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(rowText(list, 2), "2||2.0000|2.0000|2.0000|old");
}

TEST_F(ControlListTest, AveragingDialogRefusesBadRowsAndWeights)
{
    ControlList list(ControlListKind::Stations, {chp(1, 0, 0), chp(1, 0, 0), chp(2, 0, 0)});
    struct Case {
        std::string first, second, weight;
        AverageField field;
        std::string message;
    };
    const std::vector<Case> cases{
        {"0", "2", "50", AverageField::FirstRow, "Type a valid row number"},
        {"1", "4", "50", AverageField::SecondRow, "Type a valid row number"},
        {"1", "x", "50", AverageField::SecondRow, "Type a valid row number"},
        {"1", "2", "100.5", AverageField::Weight, "Give in a valid percentage."},
        {"1", "2", "-1", AverageField::Weight, "Give in a valid percentage."},
        {"1", "2", "", AverageField::Weight, "Give in a valid percentage."},
        {"2", "2", "50", AverageField::SecondRow, "Another point is needed for average."},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        ControlList::AverageInput input;
        // Each bad input names the field at fault and shows exactly one message.
        EXPECT_EQ(list.checkAverageInput(c.first, c.second, c.weight, input), c.field) << c.first << c.second << c.weight;
        EXPECT_EQ(host.texts(), std::vector<std::string>{c.message});
    }
    ControlList::AverageInput input;
    // The rows may be given in either order, and a weight of 0 percent is accepted.
    EXPECT_EQ(list.checkAverageInput("3", "1", "0", input), AverageField::None);
    EXPECT_EQ(input.first, 3);
    EXPECT_EQ(input.second, 1);
    EXPECT_EQ(input.weight, 0);
}

TEST_F(ControlListTest, AveragesTwoStationsWithinAndBeyondTheMargin)
{
    // Rows 1 and 2 are station 2, 5 cm apart (margin 5 is 0.1 m); row 3 is station 2 again, 1 m off.
    ControlList list(ControlListKind::Stations, {chp(2, 100, 200, kUnknownHeight), chp(2, 100.03, 200.04, 12.3456),
                                                 chp(2, 101, 200), chp(3, 0, 0)});
    // Row 4 is point 3, so the pair is refused before any distance is checked.
    EXPECT_EQ(list.averageTwo({1, 4, 50}), AverageOutcome::DifferentNumbers);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Averaging needs identical numbering."});

    host.messages.clear();
    host.answers = {2}; // No
    // Rows 1 and 3 are 1 m apart, beyond the margin. Answering No leaves all four rows.
    EXPECT_EQ(list.averageTwo({1, 3, 50}), AverageOutcome::Declined);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Average anyway? Coordinate difference more than margin at point 2");
    EXPECT_EQ(host.messages[0].captions, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(host.messages[0].defaultButton, 2);
    EXPECT_EQ(list.rowCount(), 4);

    host.messages.clear();
    // The weight is the first row's share: y = 0.25 * 200 + 0.75 * 200.04 = 200.03. The averaged
    // row replaces both rows at the first one's place, with status averaged.
    EXPECT_EQ(list.averageTwo({1, 2, 25}), AverageOutcome::Averaged);
    EXPECT_TRUE(host.messages.empty());
    // x = 0.25 * 100 + 0.75 * 100.03; the unknown first height takes the second's.
    EXPECT_EQ(allRows(list), (std::vector<std::string>{"2|100.0225|200.0300|12.3456|averaged", "2|101.0000|200.0000|9999.9999|old",
                                                       "3|0.0000|0.0000|9999.9999|old"}));

    host.answers = {1}; // Yes
    // Row 2 (101, 200) is now first at 100 percent, so it keeps its plan position. It takes the
    // other row's height because its own is unknown, and the 1 m difference asks first.
    EXPECT_EQ(list.averageTwo({2, 1, 100}), AverageOutcome::Averaged);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(allRows(list), (std::vector<std::string>{"2|101.0000|200.0000|12.3456|averaged", "3|0.0000|0.0000|9999.9999|old"}));
}

TEST_F(ControlListTest, AveragesTwoBenchmarksWithTheirOwnMargins)
{
    struct Case {
        double dz, dPlan;
        bool asks;
    };
    // Plan within 0.10 and height 0.01 pass without asking; 0.06 in height or 0.3 in plan ask
    // first. The answer is Yes each time.
    for (const Case c : {Case{0.01, 0.10, false}, Case{0.06, 0.0, true}, Case{0.0, 0.3, true}}) {
        host.messages.clear();
        host.answers = {1};
        ControlList list(ControlListKind::Benchmarks, {chp(5, 10, 20, 1.0), chp(5, 10 + c.dPlan, 20, 1.0 + c.dz)});
        EXPECT_EQ(list.averageTwo({1, 2, 50}), AverageOutcome::Averaged);
        EXPECT_EQ(host.messages.size(), c.asks ? 1u : 0u) << c.dz << " " << c.dPlan;
    }
    // An unknown height never enters the mean.
    ControlList list(ControlListKind::Benchmarks, {chp(5, 10, 20, 1.5), chp(5, 10, 20, kUnknownHeight)});
    EXPECT_EQ(list.averageTwo({1, 2, 50}), AverageOutcome::Averaged);
    // The mean is 1.5, not a mix with 9999.9999.
    EXPECT_EQ(rowText(list, 1), "5||10.0000|20.0000|1.5000|averaged");
}

TEST_F(ControlListTest, AverageAllMergesEveryNumberComparedAsANumber)
{
    ControlList list(ControlListKind::Stations, {chp(7, 10, 20, 1.0), chp(8, 0, 0), chp(7, 10.02, 20.04, kUnknownHeight),
                                                 chp(7, 10.04, 20.02, 1.04), chp(9, 5, 5)});
    list.setCellText(3, 1, "007"); // typed with leading zeros: still point 7
    // The first row whose number also occurs in another row.
    EXPECT_EQ(list.firstDoubleRow(), 1);
    // averageAll returns how many numbers were merged.
    EXPECT_EQ(list.averageAll(), 1);
    EXPECT_TRUE(host.messages.empty());
    // Three rows of 7: x = (10 + 10.02 + 10.04) / 3 = 10.02, y = 20.02, and z is the mean of the
    // known 1.0 and 1.04. The merged row keeps status old.
    EXPECT_EQ(allRows(list), (std::vector<std::string>{"7|10.0200|20.0200|1.0200|old", "8|0.0000|0.0000|9999.9999|old",
                                                       "9|5.0000|5.0000|9999.9999|old"}));
    EXPECT_EQ(list.firstDoubleRow(), std::nullopt);
}

TEST_F(ControlListTest, AverageAllAsksPerPointAndNoKeepsThatPoint)
{
    ControlList list(ControlListKind::Stations, {chp(1, 0, 0), chp(1, 0, 0.5), chp(2, 3, 3), chp(2, 3, 3.02)});
    host.answers = {2};
    // Point 1 differs by 0.5 m and is kept after No; point 2 differs by 0.02 m and merges to y
    // 3.01, so the count is 1.
    EXPECT_EQ(list.averageAll(), 1);
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Average anyway? Coordinate difference more than margin at point 1"});
    EXPECT_EQ(allRows(list), (std::vector<std::string>{"1|0.0000|0.0000|9999.9999|old", "1|0.0000|0.5000|9999.9999|old",
                                                       "2|3.0000|3.0100|9999.9999|old"}));
}

TEST_F(ControlListTest, AverageAllOfBenchmarksUsesTheBenchmarkMargins)
{
    // 0.15 m apart in plan: beyond the station margin 5 (0.1 m), within margin 6 (0.2 m).
    ControlList list(ControlListKind::Benchmarks, {chp(4, 0, 0, 1.00), chp(4, 0.15, 0, 1.02)});
    EXPECT_EQ(list.averageAll(), 1);
    EXPECT_TRUE(host.messages.empty());
    // Equal weights give x 0.075 and z 1.01.
    EXPECT_EQ(allRows(list), std::vector<std::string>{"4||0.0750|0.0000|1.0100|old"});

    ControlList high(ControlListKind::Benchmarks, {chp(4, 0, 0, 1.00), chp(4, 0, 0, 1.06)});
    // The question is asked and no number is merged.
    EXPECT_EQ(high.averageAll(), 0);
    EXPECT_EQ(host.messages.size(), 1u) << "6 cm in height is beyond margin 7";
}

TEST_F(ControlListTest, DoublesPoliciesKeepOneRowPerNumber)
{
    const std::vector<CChp> records{chp(3, 1, 1, 1, 1), chp(3, 2, 2, 2, 4), chp(3, 3, 3, 3, 4), chp(4, 4, 4, 4, 4)};
    ControlList keepOld(ControlListKind::Stations, records);
    // KeepOld keeps the row with the old status.
    keepOld.resolveDoubles(DoublesPolicy::KeepOld);
    EXPECT_EQ(allRows(keepOld), (std::vector<std::string>{"3|1.0000|1.0000|1.0000|old", "4|4.0000|4.0000|4.0000|new"}));
    ControlList keepNew(ControlListKind::Stations, records);
    // KeepNew keeps the last of the new rows of the number, here (3, 3, 3).
    keepNew.resolveDoubles(DoublesPolicy::KeepNew);
    EXPECT_EQ(allRows(keepNew), (std::vector<std::string>{"3|3.0000|3.0000|3.0000|new", "4|4.0000|4.0000|4.0000|new"}));
    ControlList refuse(ControlListKind::Stations, records);
    refuse.resolveDoubles(DoublesPolicy::Refuse);
    // Refuse merges nothing, so all four rows stay.
    EXPECT_EQ(refuse.rowCount(), 4);
}

TEST_F(ControlListTest, SaveIsRefusedWithDoublesAndLeavesTheFileAsItWas)
{
    const auto path = dir / "job.cfp";
    writeBytes(path, "       1,     10.0000,     20.0000,   9999.9999\r\n; eof\r\n");
    const std::string before = readBytes(path);

    ControlList stations(ControlListKind::Stations, {chp(1, 0, 0), chp(2, 0, 0), chp(2, 0, 0)});
    // Refused before writing, so the existing file is untouched.
    EXPECT_FALSE(stations.save(path));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Points are still doubled; you can average or remove"});
    EXPECT_EQ(readBytes(path), before);
    // Row 2 is the first row of the doubled point 2.
    EXPECT_EQ(stations.firstDoubleRow(), 2);

    host.messages.clear();
    ControlList benchmarks(ControlListKind::Benchmarks, {chp(2, 0, 0, 1), chp(2, 0, 0, 1)});
    EXPECT_FALSE(benchmarks.save(path));
    // Benchmarks have their own wording for the same refusal.
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Points are doubled; you can average or remove."});
    EXPECT_EQ(readBytes(path), before);

    host.messages.clear();
    ControlList emptyX(ControlListKind::Stations, {chp(1, 0, 0)});
    emptyX.setCellText(1, 2, "");
    // An empty x cell cannot be read as a coordinate.
    EXPECT_FALSE(emptyX.save(path));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Invalid input"});
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(ControlListTest, SavesTheRowsAnEmptyStationHeightAsUnknown)
{
    const auto path = dir / "job.cfp";
    ControlList list(ControlListKind::Stations, {chp(12, 155000.1234, 463000.5678, 2.3456), chp(3, -123456.1234, 5, 1)});
    list.setCellText(1, 4, "");
    ASSERT_TRUE(list.save(path));
    // Rows are saved sorted by number as comma-separated fixed-width fields with four decimals,
    // CRLF line ends and a closing ; eof line. The emptied station height is saved as 9999.9999.
    EXPECT_EQ(readBytes(path), "       3,-123456.1234,      5.0000,   9999.9999\r\n"
                               "      12, 155000.1234, 463000.5678,      2.3456\r\n"
                               "; eof\r\n");

    ControlList benchmarks(ControlListKind::Benchmarks, {chp(1, 1, 2, 3)});
    benchmarks.setCellText(1, 5, "");
    // A benchmark without its height is refused, and no file is created.
    EXPECT_FALSE(benchmarks.save(dir / "job.chp")) << "a benchmark needs its height";
    EXPECT_FALSE(std::filesystem::exists(dir / "job.chp"));
}

// A list and a reference that is the same list turned clockwise by 100 gon about the
// origin and shifted by (10, 20): x' = y + 10, y' = -x + 20.
TEST_F(ControlListTest, PlanTransformationPlacesEveryRowByTheFit)
{
    ControlList list(ControlListKind::Stations, {chp(1, 1000, 2000), chp(2, 1100, 2000), chp(3, 1100, 2100),
                                                 chp(4, 1000, 2100), chp(5, 1050, 2050.5, 7.25)});
    ReferenceData reference{dir / "ref.cfp", {}};
    for (const CChp& r : {chp(1, 2010, -980), chp(2, 2010, -1080), chp(3, 2110, -1080), chp(4, 2110, -980), chp(9, 0, 0)}) {
        CCoo coo;
        coo.copyChp(r);
        reference.points.push_back(coo);
    }
    ASSERT_TRUE(list.checkTransformable());
    // One pairing row per list number. A number found in the reference gets itself as reference
    // with weight 1.0; otherwise the reference is empty with weight 0.0. Reference point 9 has no
    // row.
    const std::vector<PairingRow> pairing = initialPairing(list.pointNumbers(), reference);
    ASSERT_EQ(pairing.size(), 5u);
    EXPECT_EQ(pairing[0].reference, "1");
    EXPECT_EQ(pairing[0].weight, "1.0");
    EXPECT_EQ(pairing[4].reference, "");
    EXPECT_EQ(pairing[4].weight, "0.0");

    const auto pairs = list.pairsFor(pairing, reference);
    ASSERT_TRUE(pairs);
    // On success transform returns the report path, beside the target with the extension
    // .translog.
    const auto report = list.transform(*pairs, reference, dir / "job.cfp");
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, dir / "job.translog");
    // Every transformed row gets status new.
    EXPECT_EQ(allRows(list), (std::vector<std::string>{"1|2010.0000|-980.0000|9999.9999|new", "2|2010.0000|-1080.0000|9999.9999|new",
                                                       "3|2110.0000|-1080.0000|9999.9999|new", "4|2110.0000|-980.0000|9999.9999|new",
                                                       "5|2060.5000|-1030.0000|7.2500|new"}));
    const std::string text = readBytes(dir / "job.translog");
    const std::string expectedBody = "Reference file " + (dir / "ref.cfp").string() + "\r\n\r\n"
                                     "  Number, Reference,  Weight\r\n"
                                     "       1,         1,     1.0\r\n"
                                     "       2,         2,     1.0\r\n"
                                     "       3,         3,     1.0\r\n"
                                     "       4,         4,     1.0\r\n"
                                     "\r\n"
                                     "Adjusting distance at 1 = 0.0000\r\n"
                                     "Adjusting distance at 2 = 0.0000\r\n"
                                     "Adjusting distance at 3 = 0.0000\r\n"
                                     "Adjusting distance at 4 = 0.0000\r\n"
                                     "\r\n\r\n";
    EXPECT_EQ(text.rfind("Report of transformation of " + (dir / "job.cfp").string() + "\r\nDate: ", 0), 0u) << text;
    ASSERT_GE(text.size(), expectedBody.size());
    EXPECT_EQ(text.substr(text.size() - expectedBody.size()), expectedBody);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].title, "Report of transformation of " + (dir / "job.cfp").string());
}

TEST_F(ControlListTest, PlanFitRecoversAGeneralRotationAndShiftWithWeights)
{
    // 50 gon clockwise and a shift of (10, 20), in full precision; weights must not matter
    // for an exact fit.
    const double angle = 50.0 / 200.0 * M_PI;
    const auto truth = [angle](double x, double y) {
        return std::pair{x * std::cos(angle) + y * std::sin(angle) + 10, -x * std::sin(angle) + y * std::cos(angle) + 20};
    };
    std::vector<TransformPair> pairs;
    const double points[][2] = {{512.3, 871.1}, {640.9, 802.4}, {580.0, 990.7}, {499.5, 930.2}};
    for (int i = 0; i < 4; ++i) {
        TransformPair p;
        p.number = std::to_string(i + 1);
        // Unequal weights 1 to 4.
        p.weight = i + 1;
        p.x = points[i][0];
        p.y = points[i][1];
        std::tie(p.refX, p.refY) = truth(p.x, p.y);
        pairs.push_back(p);
    }
    const auto motion = fitPlanMotion(pairs);
    ASSERT_TRUE(motion);
    // Checked at a paired point and at two points far from the pairs, including the origin.
    for (const auto& [x, y] : {std::pair{512.3, 871.1}, std::pair{0.0, 0.0}, std::pair{1000.0, -500.0}}) {
        double tx = 0, ty = 0;
        motion->apply(x, y, tx, ty);
        const auto [ex, ey] = truth(x, y);
        EXPECT_NEAR(tx, ex, 1e-6);
        EXPECT_NEAR(ty, ey, 1e-6);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ControlListTest, TransformationRefusals)
{
    // Points 1 and 2 lie 0.0005 apart in x and in y, within 1 mm.
    ControlList list(ControlListKind::Stations, {chp(1, 100, 100), chp(2, 100.0005, 100.0005), chp(3, 500, 500)});
    ReferenceData reference{dir / "ref.coo", {}};
    for (const auto& [n, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 50.0, 0.0}}) {
        CCoo coo;
        coo.puntnr = n;
        coo.x = x;
        coo.y = y;
        reference.points.push_back(coo);
    }
    const auto before = allRows(list);
    const auto pairs = list.pairsFor(initialPairing(list.pointNumbers(), reference), reference);
    ASSERT_TRUE(pairs);
    EXPECT_FALSE(list.transform(*pairs, reference, dir / "job.cfp"));
    // The cause comes first, then the general abort message.
    EXPECT_EQ(host.texts(), (std::vector<std::string>{"The paired points lie within 1 mm of each other; no rotation can be found.",
                                                      "Transformation aborted"}));
    // A refused transformation changes no row and writes no report.
    EXPECT_EQ(allRows(list), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "job.translog"));

    // Too few pairs, a reference number twice.
    host.messages.clear();
    std::vector<PairingRow> pairing{{"1", "1", "1.0"}, {"2", "", "0.0"}, {"3", "", "0.0"}};
    // Only one row has a reference, and at least two are needed.
    EXPECT_FALSE(list.pairsFor(pairing, reference));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"A transformation needs at least two paired points."});
    host.messages.clear();
    pairing[1] = {"2", "1", "2.0"};
    EXPECT_FALSE(list.pairsFor(pairing, reference));
    // Two rows may not share a reference number.
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Error: Double point number 1"});

    // Shapes that do not match: the question, and No aborts.
    host.messages.clear();
    // The pair lies 500 apart here against 50 in the reference, so the shapes differ.
    ControlList far(ControlListKind::Stations, {chp(1, 0, 0), chp(2, 500, 0)});
    const auto farPairs = far.pairsFor(initialPairing(far.pointNumbers(), reference), reference);
    ASSERT_TRUE(farPairs);
    host.answers = {2};
    EXPECT_FALSE(far.transform(*farPairs, reference, dir / "job.cfp"));
    EXPECT_EQ(host.texts(), (std::vector<std::string>{"Great difference between polygons; transform anyway?", "Transformation aborted"}));
    EXPECT_EQ(rowText(far, 2), "2|500.0000|0.0000|9999.9999|old");

    // Doubles and an empty reference.
    host.messages.clear();
    ControlList doubled(ControlListKind::Benchmarks, {chp(1, 0, 0, 1), chp(1, 0, 0, 1)});
    // checkTransformable shows the same doubles message as saving stations.
    EXPECT_FALSE(doubled.checkTransformable());
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Points are still doubled; you can average or remove"});
    host.messages.clear();
    writeBytes(dir / "empty.cfp", "; eof\r\n");
    // A file holding only the end line has no points to load.
    EXPECT_FALSE(loadReference(dir / "empty.cfp", 1));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Error: No points found in file."});
}

TEST_F(ControlListTest, ATransformedRowThatDoesNotFitTheFileLeavesTheListAsItWas)
{
    // The fit is a shift of 10000 in x, which takes point 3 to 10009000.
    ControlList list(ControlListKind::Stations, {chp(1, 0, 0), chp(2, 100, 0), chp(3, 9999000, 0)});
    ReferenceData reference{dir / "ref.coo", {}};
    for (const auto& [n, x] : {std::pair{1, 10000.0}, std::pair{2, 10100.0}}) {
        CCoo coo;
        coo.puntnr = n;
        coo.x = x;
        reference.points.push_back(coo);
    }
    const auto before = allRows(list);
    const auto pairs = list.pairsFor(initialPairing(list.pointNumbers(), reference), reference);
    ASSERT_TRUE(pairs);
    EXPECT_FALSE(list.transform(*pairs, reference, dir / "job.cfp"));
    // Nothing is applied unless every row fits, so the list stays as it was.
    EXPECT_EQ(host.texts(), (std::vector<std::string>{"The transformed coordinates do not fit the file at point 3",
                                                      "Transformation aborted"}));
    EXPECT_EQ(allRows(list), before);
}

TEST_F(ControlListTest, HeightTranslationByTheWeightedMeanOfKnownHeights)
{
    ControlList list(ControlListKind::Benchmarks,
                     {chp(1, 0, 0, 10.000), chp(2, 0, 0, 20.000), chp(3, 0, 0, kUnknownHeight), chp(4, 0, 0, 5.5)});
    ReferenceData reference{dir / "ref.chp", {}};
    for (const auto& [n, z] : {std::pair{1, 10.010}, std::pair{2, 20.030}, std::pair{3, 7.0}}) {
        CCoo coo;
        coo.puntnr = n;
        coo.z = z;
        reference.points.push_back(coo);
    }
    std::vector<PairingRow> pairing = initialPairing(list.pointNumbers(), reference);
    // Point 2 weighs three times point 1.
    pairing[1].weight = "3.0";
    const auto pairs = list.pairsFor(pairing, reference);
    ASSERT_TRUE(pairs);
    const auto report = list.transform(*pairs, reference, dir / "job.chp");
    ASSERT_TRUE(report);
    // Weighted mean difference (1 * 0.010 + 3 * 0.030) / 4 = 0.025 is added to every known height,
    // including point 4, which has no reference. The unknown height of point 3 is left out of the
    // mean and stays unknown.
    EXPECT_EQ(allRows(list), (std::vector<std::string>{"1||0.0000|0.0000|10.0250|old", "2||0.0000|0.0000|20.0250|old",
                                                       "3||0.0000|0.0000|9999.9999|old", "4||0.0000|0.0000|5.5250|old"}));
    const std::string text = readBytes(*report);
    const std::string expectedBody = "  Number, Reference,  Weight,Difference\r\n"
                                     "       1,         1,     1.0,    0.0100\r\n"
                                     "       2,         2,     3.0,    0.0300\r\n"
                                     "Left out, height unknown at point 3\r\n"
                                     "Mean height difference: 0.0250\r\n\r\n";
    ASSERT_GE(text.size(), expectedBody.size());
    EXPECT_EQ(text.substr(text.size() - expectedBody.size()), expectedBody);
}

TEST_F(ControlListTest, StartControlListHandsOverOrSavesAChainedListAtOnce)
{
    ControlListRequest request;
    request.kind = ControlListKind::Stations;
    request.records = {chp(1, 0, 0), chp(1, 0.02, 0)};
    request.target = dir / "job.cfp";
    // Without chaining the request goes to the host, which cancels here.
    EXPECT_FALSE(startControlList(request)) << "the test host cancels";
    ASSERT_EQ(host.controlListRequests.size(), 1u);
    EXPECT_EQ(host.controlListRequests[0].records.size(), 2u);

    request.chained = true;
    // A chained request is saved at once: the two rows of point 1 are 0.02 apart and merge to x
    // 0.01. The host is not asked again, and written records the saved path.
    ASSERT_TRUE(startControlList(request));
    EXPECT_EQ(request.written, std::vector<std::filesystem::path>{dir / "job.cfp"});
    EXPECT_EQ(readBytes(dir / "job.cfp"), "       1,      0.0100,      0.0000,   9999.9999\r\n; eof\r\n");
    EXPECT_EQ(host.controlListRequests.size(), 1u);

    ControlListRequest gps;
    gps.gpsProject = true;
    gps.target = dir / "gps.cfp";
    // The host's action saves directly with the Refuse policy.
    host.controlListAction = [](ControlListRequest& r) { return saveControlListRequest(r, DoublesPolicy::Refuse); };
    // A GPS project with no records shows the message, and the call still returns true.
    EXPECT_TRUE(startControlList(gps));
    EXPECT_EQ(host.texts(), std::vector<std::string>{"No known control stations."});
}

} // namespace
} // namespace meridan::testing
