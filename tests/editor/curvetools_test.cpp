// The curve tools of the Tools menu on an open coordinate document: the arc between two lines,
// the clothoid, the intermediate points and the cylinder or cone. Each checks its fields with
// the user's messages and adds its rows as one undo step.

#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsmenu.h"
#include "editor/tls_cirkelboog.h"
#include "editor/tls_conus.h"
#include "editor/tls_interval.h"
#include "editor/tls_overgangsboog.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QUndoStack>
#include <QtTest>

#include <cstdio>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// One point of a fixture document: its number and x, y, z.
struct Row {
    int number;
    double x, y, z;
};

// Formats each Row as one fixed-width coordinate line with four decimals and an empty info field,
// ending in CRLF. For example, {1, 50, 0, 0} gives "       1,     50.0000,      0.0000,
// 0.0000,\r\n". No header line is written. The 96-byte buffer holds about twice a normal
// 50-character line.
std::string cooText(std::initializer_list<Row> rows)
{
    std::string text;
    char line[96];
    for (const Row& row : rows) {
        std::snprintf(line, sizeof line, "%8d, %11.4f, %11.4f, %11.4f,\r\n", row.number, row.x, row.y, row.z);
        text += line;
    }
    return text;
}

// The rows of the grid as "number x y z info".
QStringList gridLines(MRD_Editor& editor)
{
    QStringList lines;
    clsGridEdit& grid = editor.gridEditor();
    for (int row = 1; row <= grid.rowCount(); ++row) {
        QStringList cells;
        // Columns 0 to 4: number, x, y, z and info.
        for (int column = 0; column < 5; ++column)
            cells << QString::fromStdString(grid.text(row, column));
        // Trimming drops the trailing space that an empty info cell leaves, which is why the
        // expected lines end at the height.
        lines << cells.join(QLatin1Char(' ')).trimmed();
    }
    return lines;
}

// Selects the entry whose text equals the point number; if the list is null or lacks that entry,
// the test is recorded as failed and the list is left unchanged.
void choose(QComboBox* list, const char* number)
{
    QVERIFY(list);
    const int index = list->findText(QString::fromLatin1(number));
    QVERIFY2(index >= 0, number);
    list->setCurrentIndex(index);
}

// Parses a grid cell as a number; text that is not a number yields 0.
double cellValue(MRD_Editor& editor, int row, int column)
{
    return QString::fromStdString(editor.gridEditor().text(row, column)).toDouble();
}

// Lines 1-2 and 3-4 meet at the origin at a right angle, line 2 clockwise of line 1 as seen
// from the corner; 5-6 and 7-8 cross between their points at (0, 30); 9 lies on 3 in plan.
const std::string kArcJob = cooText({{1, 50, 0, 0},
                                     {2, 20, 0, 0},
                                     {3, 0, -50, 0},
                                     {4, 0, -20, 0},
                                     {5, -10, 30, 0},
                                     {6, 10, 30, 0},
                                     {7, 0, 20, 0},
                                     {8, 0, 40, 0},
                                     {9, 0, -50, 7}});

// A clothoid of A = 100 to the right from its origin 20, main tangent to the north, reaching
// R = 100 at 21 (L = 100: X = 97.528769, Y = 16.371405 by quadrature); 22 lies on 21; 202
// sits among the numbers 200-202.
const std::string kClothoidJob =
    cooText({{20, 1000, 2000, 0}, {21, 1016.3714, 2097.5288, 0}, {22, 1016.3714, 2097.5288, 5}, {202, 0, 0, 0}});

// A vertical cylinder of radius 5 about (100, 200): three points at height 10, three at 20;
// 37 has no height, 38-40 lie on one line.
const std::string kCylinderJob = cooText({{31, 100, 205, 10},
                                          {32, 104.3301, 197.5, 10},
                                          {33, 95.6699, 197.5, 10},
                                          {34, 104.3301, 202.5, 20},
                                          {35, 100, 195, 20},
                                          {36, 95.6699, 202.5, 20},
                                          {37, 0, 0, 9999.9999},
                                          {38, 10, 0, 5},
                                          {39, 20, 0, 5},
                                          {40, 30, 0, 5}});

} // namespace

class CurveToolsTest : public QObject {
    Q_OBJECT

private slots:
    // English is needed so the captions and messages compared below match.
    void initTestCase()
    {
        setLanguage(kEnglish);
        settings().backup = false;
    }

    // Runs after each test function and drops the editor, so the next open() starts from a new
    // one.
    void cleanup() { editor_.reset(); }

    // The five curve tools are found by object name after the menu is installed on an open
    // document; each has its caption and is enabled.
    void theMenuHoldsTheCurveTools()
    {
        open(kArcJob);
        installPointToolsMenu(*editor_);
        const std::pair<const char*, const char*> items[] = {
            {"mnuCirkelboog", "Arc between lines"},
            {"mnuOvergang", "Clothoid transition curve"},
            {"mnuIntervalGelijkeDelen", "Intermediate points in equal parts"},
            {"mnuIntervalVasteMaat", "Intermediate points at a fixed length"},
            {"mnuConus", "Cylinder or cone"},
        };
        for (const auto& [name, caption] : items) {
            QAction* action = editor_->action(QString::fromLatin1(name));
            QVERIFY2(action, name);
            QCOMPARE(action->text().remove(QLatin1Char('&')), QString::fromLatin1(caption));
            QVERIFY(action->isEnabled());
        }
    }

    void theArcAddsTangentPointsCentreAndArcPointsAsOneStep()
    {
        open(kArcJob);
        ScriptedHostScope scripted;
        TLS_Cirkelboog dialog(*editor_);
        // Two arcs by default, which yields one arc point between the tangent points.
        QCOMPARE(dialog.arcsField()->text(), QStringLiteral("2"));
        chooseLines(dialog, "1", "2", "3", "4");
        dialog.radiusField()->setText(QStringLiteral("10"));
        dialog.numberField()->setText(QStringLiteral("100"));
        // Numbers are handed out consecutively from the number field: 100 and 101 for the tangent
        // points, 102 for the centre and 103 for the arc point.
        QVERIFY(dialog.ok());
        // The arc point lies on the arc facing the corner, not on the far side of the circle.
        const QStringList added = gridLines(*editor_).mid(9);
        // The arc point is the middle of the 90° arc: (10, −10) plus 10·(−cos 45°, sin 45°) =
        // (2.9289, −2.9289). The new rows carry 9999.9999 as height.
        QCOMPARE(added, (QStringList{"100 10.0000 0.0000 9999.9999 tangentpoint 1",
                                     "101 0.0000 -10.0000 9999.9999 tangentpoint 2",
                                     "102 10.0000 -10.0000 9999.9999 center",
                                     "103 2.9289 -2.9289 9999.9999 arc point 1"}));
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Done."});
        // Only grid row 10, the first added row, is selected afterwards.
        QCOMPARE(editor_->gridEditor().getAantalGeselecteerd(), 1);
        QVERIFY(editor_->gridEditor().Isrowselected(10));
        QVERIFY(editor_->isDirty());
        // One undo removes all four added rows.
        editor_->undoStack()->undo();
        QCOMPARE(editor_->gridEditor().rowCount(), 9);

        // One arc: the tangent points and the centre only; line 1 named the other way round.
        dialog.arcsField()->setText(QStringLiteral("1"));
        // Swapping the lines swaps which tangent point is 1 and which is 2 but keeps the centre;
        // with one arc, arcs + 2 = 3 rows are added.
        chooseLines(dialog, "3", "4", "1", "2");
        QVERIFY(dialog.ok());
        QCOMPARE(gridLines(*editor_).mid(9), (QStringList{"100 0.0000 -10.0000 9999.9999 tangentpoint 1",
                                                          "101 10.0000 0.0000 9999.9999 tangentpoint 2",
                                                          "102 10.0000 -10.0000 9999.9999 center"}));
    }

    // arcsAfter is the arcs field after the refusal, showing where the dialog corrects the field.
    void theArcRefusesWithTheUsersMessages_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("arcs");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("arcsAfter");
        const QStringList lines{"1", "2", "3", "4"};
        QTest::newRow("no radius") << lines << "" << "2" << "100" << "Type a valid radius." << "2";
        QTest::newRow("radius 0") << lines << "0" << "2" << "100" << "Type a valid radius." << "2";
        QTest::newRow("arcs not a number") << lines << "10" << "x" << "100" << "Invalid number of arcs." << "2";
        // An arcs count of 0 is refused and the field is reset to 1.
        QTest::newRow("no arcs") << lines << "10" << "0" << "100" << "Invalid number of arcs." << "1";
        QTest::newRow("number") << lines << "10" << "2" << "1a" << "Point number invalid" << "2";
        QTest::newRow("list not chosen") << QStringList{"1", "2", "3", ""} << "10" << "2" << "100"
                                         << "Invalid input value(s)." << "2";
        QTest::newRow("point twice") << QStringList{"1", "2", "3", "1"} << "10" << "2" << "100" << "Point nr. 1 double."
                                     << "2";
        // Three arcs need five numbers, 4 to 8; 4 is taken, so it is the number named.
        QTest::newRow("a new number taken") << lines << "10" << "3" << "4" << "Point nr. 4 point number." << "3";
        // Numbers 0 to 4 are needed; 0 is free and 1 is taken, so every number to be used is
        // checked, not only the first.
        QTest::newRow("a later new number taken") << lines << "10" << "3" << "0" << "Point nr. 1 point number."
                                                  << "3";
        QTest::newRow("line of one point") << QStringList{"1", "2", "3", "9"} << "10" << "2" << "100"
                                           << "Straight line 2 is invalid: coordinates are similar." << "2";
        // Both lines run along x, at y 0 and at y 30.
        QTest::newRow("parallel") << QStringList{"1", "2", "5", "6"} << "10" << "2" << "100"
                                  << "The lines are parallel." << "2";
    }

    void theArcRefusesWithTheUsersMessages()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, radius);
        QFETCH(QString, arcs);
        QFETCH(QString, number);
        QFETCH(QString, message);
        QFETCH(QString, arcsAfter);
        open(kArcJob);
        ScriptedHostScope scripted;
        TLS_Cirkelboog dialog(*editor_);
        // i / 2 picks the line and i % 2 the point on it; an empty entry leaves that list
        // unchosen.
        for (int i = 0; i < 4; ++i)
            if (!lines[i].isEmpty())
                choose(dialog.pointList(i / 2, i % 2), lines[i].toLatin1().constData());
        dialog.radiusField()->setText(radius);
        dialog.arcsField()->setText(arcs);
        dialog.numberField()->setText(number);
        QVERIFY(!dialog.ok());
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(dialog.arcsField()->text(), arcsAfter);
        // A refusal adds no rows and leaves the document unchanged.
        QCOMPARE(editor_->gridEditor().rowCount(), 9);
        QVERIFY(!editor_->isDirty());
        // For the degenerate second line, focus goes to that line's second point list.
        if (message.startsWith(QStringLiteral("Straight line 2")))
            QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.pointList(1, 1)));
    }

    void anArcWhoseCornerLiesBetweenTheLinePointsAsksFirst()
    {
        open(kArcJob);
        ScriptedHostScope scripted;
        TLS_Cirkelboog dialog(*editor_);
        chooseLines(dialog, "5", "6", "7", "8");
        dialog.radiusField()->setText(QStringLiteral("5"));
        dialog.numberField()->setText(QStringLiteral("100"));
        // Answers are button positions counted from 1, in the order of the captions, so 1 is Yes.
        scripted.host.answers = {2}; // No
        QVERIFY(!dialog.ok());
        QCOMPARE(scripted.host.messages.at(0).text, std::string("Intersection between line points. Proceed?"));
        QCOMPARE(scripted.host.messages.at(0).captions, (std::vector<std::string>{"Yes", "No"}));
        QCOMPARE(editor_->gridEditor().rowCount(), 9);
        // After Yes the arc is built with the default two arcs: four rows, taking the count from 9
        // to 13.
        scripted.host.answers = {1};
        QVERIFY(dialog.ok());
        QCOMPARE(editor_->gridEditor().rowCount(), 13);
        QCOMPARE(scripted.host.texts().back(), std::string("Done."));
    }

    // A = 100 and R = 100 give L = A²/R = 100; with the default two parts, points are set at L =
    // 0, 50 and 100.
    void theClothoidWritesItsTableAndThenAddsItsPoints()
    {
        open(kClothoidJob);
        ScriptedHostScope scripted;
        TLS_Overgangsboog dialog(*editor_);
        // The dialog starts with two parts and a curve to the right.
        QCOMPARE(dialog.partsField()->text(), QStringLiteral("2"));
        QVERIFY(dialog.rightOption()->isChecked());
        choose(dialog.startList(), "20");
        choose(dialog.endList(), "21");
        dialog.radiusField()->setText(QStringLiteral("100"));
        dialog.aField()->setText(QStringLiteral("100"));
        dialog.numberField()->setText(QStringLiteral("300"));

        // Cancelling the save dialog leaves the document as it was.
        QVERIFY(!dialog.ok());
        // The save dialog proposes job.txt in the document's folder, with file type 2.
        QCOMPARE(scripted.host.saveRequests.at(0).title, std::string("Export..."));
        QCOMPARE(scripted.host.saveRequests.at(0).selectedType, 2);
        QCOMPARE(scripted.host.saveRequests.at(0).proposed.string(), (dir_ / "job.txt").string());
        // Nothing is added when the save is cancelled, so the table is written before the rows.
        QCOMPARE(editor_->gridEditor().rowCount(), 4);

        const std::filesystem::path table = dir_ / "clothoid.txt";
        // The next save request takes this answer, so the second ok() goes through.
        scripted.host.saveAnswers.push_back(FileChoice{table, 2});
        QVERIFY(dialog.ok());
        // Unlike the arc, the clothoid shows no closing message.
        QVERIFY(scripted.host.texts().empty());
        // Three rows are added: 300, 301 and 302.
        QCOMPARE(editor_->gridEditor().rowCount(), 7);
        // From the origin along the true curve to the end point.
        QCOMPARE(gridLines(*editor_).at(4), QStringLiteral("300 1000.0000 2000.0000 9999.9999"));
        // Reference values at L = 50 and L = 100: 301 lies 2.081 east of the northward main
        // tangent, 49.922 along it. Point 302 comes from the curve, not from point 21's stored
        // 1016.3714, 2097.5288, hence the tolerance of 2e-4 against four-decimal cells.
        const double truth[][2] = {{1002.0810093, 2049.9219315}, {1016.3714047, 2097.5287688}};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(QString::fromStdString(editor_->gridEditor().text(6 + i, 0)), QString::number(301 + i));
            QVERIFY(std::fabs(cellValue(*editor_, 6 + i, 1) - truth[i][0]) < 2e-4);
            QVERIFY(std::fabs(cellValue(*editor_, 6 + i, 2) - truth[i][1]) < 2e-4);
        }
        QVERIFY(editor_->isDirty());

        const std::string text = testing::readBytes(table);
        const std::string title = "Result Clothoid points     ";
        QCOMPARE(text.substr(0, title.size()), title);
        // Skips the title line and compares the text up to the line of point 301.
        const std::string body = text.substr(text.find("\r\n") + 2);
        QCOMPARE(body.substr(0, body.find(" 301 ,")),
                 std::string("The clothoid is determined by R =  100.000 , A =  100.000, curve to the right\r\n"
                             "The clothoid starts at distance    0.000\r\n"
                             "The length between begin point and end point is  100.000\r\n"
                             " 300 , 1000.0000, 2000.0000\r\n"));
        // The table ends with an ;eof line.
        QCOMPARE(body.substr(body.size() - 6), std::string(";eof\r\n"));

        // One undo removes all three added rows.
        editor_->undoStack()->undo();
        QCOMPARE(editor_->gridEditor().rowCount(), 4);
    }

    // partsAfter is the parts field after the refusal.
    void theClothoidRefusesWithTheUsersMessages_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("partsAfter");
        // With no start point chosen, the message names an empty number, hence the double space.
        QTest::newRow("no start point") << "" << "100" << "100" << "2" << "300" << "Point nr.  not found." << "2";
        QTest::newRow("radius") << "20" << "r" << "100" << "2" << "300" << "Invalid input for radius." << "2";
        QTest::newRow("radius 0") << "20" << "0" << "100" << "2" << "300" << "Invalid input for radius." << "2";
        QTest::newRow("A") << "20" << "100" << "" << "2" << "300" << "Invalid input for A." << "2";
        QTest::newRow("parts") << "20" << "100" << "100" << "two" << "300" << "Invalid input number of parts."
                               << "2";
        QTest::newRow("one part") << "20" << "100" << "100" << "1" << "300" << "Minimum number of parts is 2."
                                  << "2";
        // Numbers would start at 21, which exists; this case has its own message, and the parts
        // field keeps 4.
        QTest::newRow("start number taken") << "20" << "100" << "100" << "4" << "21" << "Existing point number."
                                            << "4";
        // Numbers 200 to 202 are needed and 202 exists, so it is named.
        QTest::newRow("a later number taken") << "20" << "100" << "100" << "2" << "200" << "Point nr. 202 point number."
                                              << "2";
        // A/R = 221/100 = 2.21, above the 2.2 limit.
        QTest::newRow("A/R 2.21") << "20" << "100" << "221" << "2" << "300" << "0 < A/R < 2.2" << "2";
        // Point 22 lies on 21 in plan, so start and end give no direction.
        QTest::newRow("start on end") << "22" << "100" << "100" << "2" << "300"
                                      << "Error: direction is invalid: coordinates are similar." << "2";
    }

    void theClothoidRefusesWithTheUsersMessages()
    {
        QFETCH(QString, start);
        QFETCH(QString, radius);
        QFETCH(QString, a);
        QFETCH(QString, parts);
        QFETCH(QString, number);
        QFETCH(QString, message);
        QFETCH(QString, partsAfter);
        open(kClothoidJob);
        ScriptedHostScope scripted;
        TLS_Overgangsboog dialog(*editor_);
        if (!start.isEmpty())
            choose(dialog.startList(), start.toLatin1().constData());
        choose(dialog.endList(), "21");
        dialog.radiusField()->setText(radius);
        dialog.aField()->setText(a);
        dialog.partsField()->setText(parts);
        dialog.numberField()->setText(number);
        QVERIFY(!dialog.ok());
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(dialog.partsField()->text(), partsAfter);
        // No refusal reaches the save dialog, so every check runs before the export.
        QVERIFY(scripted.host.saveRequests.empty());
        QCOMPARE(editor_->gridEditor().rowCount(), 4);
        // With no start point, focus returns to the start list.
        if (start.isEmpty())
            QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.startList()));
    }

    // expected lists the grid after the tool, where new rows carry number 0; message is set only
    // for refusals.
    void intervalsPutNewRowsBetweenTheChosenRows_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("mode"); // 0 parts, 1 maximum length, 2 fixed length
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("selected"); // rows; empty: all rows
        QTest::addColumn<int>("disabled");     // a switched-off row, or 0
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("message");

        const auto doc = [](std::initializer_list<Row> rows) { return QString::fromStdString(cooText(rows)); };
        // A stretch of 3.2 along x at a constant height of 10.
        const QString flat = doc({{1, 0, 0, 10}, {2, 3.2, 0, 10}});
        // Steps of 1 give 1, 2 and 3; the remaining 0.2 stays as the last stretch.
        QTest::newRow("fixed 1 on 3.2")
            << flat << 2 << "1" << "" << 0
            << QStringList{"1 0.0000 0.0000 10.0000", "0 1.0000 0.0000 10.0000", "0 2.0000 0.0000 10.0000",
                           "0 3.0000 0.0000 10.0000", "2 3.2000 0.0000 10.0000"}
            << "";
        // At exactly 3.0, no row is added on the end point itself.
        QTest::newRow("fixed 1 on 3.0")
            << doc({{1, 0, 0, 10}, {2, 3, 0, 10}}) << 2 << "1" << "" << 0
            << QStringList{"1 0.0000 0.0000 10.0000", "0 1.0000 0.0000 10.0000", "0 2.0000 0.0000 10.0000",
                           "2 3.0000 0.0000 10.0000"}
            << "";
        // A decimal comma is read as a point, so steps of 1.5 give 1.5 and 3.0.
        QTest::newRow("decimal comma")
            << flat << 2 << "1,5" << "" << 0
            << QStringList{"1 0.0000 0.0000 10.0000", "0 1.5000 0.0000 10.0000", "0 3.0000 0.0000 10.0000",
                           "2 3.2000 0.0000 10.0000"}
            << "";
        // The points are closer than the length, so nothing is inserted.
        QTest::newRow("0.0005 apart") << doc({{1, 0, 0, 10}, {2, 0.0005, 0, 10}}) << 2 << "1" << "" << 0
                                      << QStringList{"1 0.0000 0.0000 10.0000", "2 0.0005 0.0000 10.0000"} << "";
        // With one end lacking height, the new rows get no height either.
        QTest::newRow("an end without height")
            << doc({{1, 0, 0, 10}, {2, 3.2, 0, 9999.9999}}) << 2 << "1" << "" << 0
            << QStringList{"1 0.0000 0.0000 10.0000", "0 1.0000 0.0000 9999.9999", "0 2.0000 0.0000 9999.9999",
                           "0 3.0000 0.0000 9999.9999", "2 3.2000 0.0000 9999.9999"}
            << "";
        // Four parts give three new rows, interpolated in x and z alike.
        QTest::newRow("equal parts in space")
            << doc({{1, 0, 0, 10}, {2, 4, 0, 14}}) << 0 << "4" << "" << 0
            << QStringList{"1 0.0000 0.0000 10.0000", "0 1.0000 0.0000 11.0000", "0 2.0000 0.0000 12.0000",
                           "0 3.0000 0.0000 13.0000", "2 4.0000 0.0000 14.0000"}
            << "";
        // A maximum of 1 on 3.2 gives four parts of 0.8.
        QTest::newRow("maximum length")
            << flat << 1 << "1" << "" << 0
            << QStringList{"1 0.0000 0.0000 10.0000", "0 0.8000 0.0000 10.0000", "0 1.6000 0.0000 10.0000",
                           "0 2.4000 0.0000 10.0000", "2 3.2000 0.0000 10.0000"}
            << "";
        const QString three = doc({{1, 0, 0, 10}, {2, 2, 0, 10}, {3, 4, 0, 10}, {4, 6, 0, 10}});
        // Only rows 2 and 3 are selected, so one new row falls halfway between them.
        QTest::newRow("the selection")
            << three << 0 << "2" << "2,3" << 0
            << QStringList{"1 0.0000 0.0000 10.0000", "2 2.0000 0.0000 10.0000", "0 3.0000 0.0000 10.0000",
                           "3 4.0000 0.0000 10.0000", "4 6.0000 0.0000 10.0000"}
            << "";
        // Row 2 is switched off: nothing is added between 1 and 2, between 2 and 3 or across it;
        // only 3-4 is split, at 5.
        QTest::newRow("a switched-off row")
            << three << 0 << "2" << "" << 2
            << QStringList{"1 0.0000 0.0000 10.0000", "2 2.0000 0.0000 10.0000", "3 4.0000 0.0000 10.0000",
                           "0 5.0000 0.0000 10.0000", "4 6.0000 0.0000 10.0000"}
            << "";
        QTest::newRow("length 0") << flat << 2 << "0" << "" << 0 << QStringList{} << "Invalid input value(s).";
        QTest::newRow("no parts") << flat << 0 << "0" << "" << 0 << QStringList{} << "Invalid input value(s).";
        QTest::newRow("not a length") << flat << 1 << "a" << "" << 0 << QStringList{} << "Invalid input value(s).";
        // A single row cannot be split.
        QTest::newRow("one row") << doc({{1, 0, 0, 10}}) << 2 << "1" << "" << 0 << QStringList{}
                                 << "Niet genoeg punten";
    }

    void intervalsPutNewRowsBetweenTheChosenRows()
    {
        QFETCH(QString, document);
        QFETCH(int, mode);
        QFETCH(QString, value);
        QFETCH(QString, selected);
        QFETCH(int, disabled);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        open(document.toStdString());
        clsGridEdit& grid = editor_->gridEditor();
        // Clears any selection so that only the listed rows count.
        grid.DeselectAll();
        for (const QString& row : selected.split(QLatin1Char(','), Qt::SkipEmptyParts))
            grid.setselection(row.toInt());
        if (disabled)
            grid.setrowdisabled(disabled, true);
        const QStringList before = gridLines(*editor_);
        // The undo count before the tool, used to check that exactly one step is added.
        const int steps = editor_->undoStack()->count();

        ScriptedHostScope scripted;
        // Modes 0 and 1 share the equal-parts dialog and differ only by the option chosen; mode 2
        // opens the fixed-length dialog.
        TLS_Interval dialog(*editor_, mode == 2 ? IntervalMode::FixedLength : IntervalMode::EqualParts);
        if (mode == 2) {
            dialog.lengthField()->setText(value);
        } else {
            (mode == 0 ? dialog.partsOption() : dialog.maximumOption())->setChecked(true);
            (mode == 0 ? dialog.partsField() : dialog.maximumField())->setText(value);
        }
        // Passes 1 when rows are listed and 2 for the whole document.
        const bool done = dialog.apply(selected.isEmpty() ? 2 : 1);
        if (!message.isEmpty()) {
            QVERIFY(!done);
            QCOMPARE(scripted.host.texts(), std::vector<std::string>{message.toStdString()});
            // A refusal leaves the grid as it was.
            QCOMPARE(gridLines(*editor_), before);
            return;
        }
        QVERIFY(done);
        QVERIFY(scripted.host.texts().empty());
        QCOMPARE(gridLines(*editor_), expected);
        // When nothing was inserted there is no step to undo, so the remaining checks are skipped.
        if (expected.size() == before.size())
            return;
        QVERIFY(editor_->isDirty());
        // The selection is cleared after insertion.
        QCOMPARE(grid.getAantalGeselecteerd(), 0);
        // The switched-off row keeps its state after rows are inserted around it.
        if (disabled)
            QVERIFY(grid.Isrowdisabled(disabled));
        QCOMPARE(editor_->undoStack()->count(), steps + 1);
        editor_->undoStack()->undo();
        QCOMPARE(gridLines(*editor_), before);
    }

    void intervalsStartWithTheirDefaults()
    {
        open(kArcJob);
        TLS_Interval parts(*editor_, IntervalMode::EqualParts);
        QCOMPARE(parts.windowTitle(), QStringLiteral("Equal parts"));
        QVERIFY(parts.partsOption()->isChecked());
        QCOMPARE(parts.partsField()->text(), QStringLiteral("5"));
        QCOMPARE(parts.maximumField()->text(), QStringLiteral("1"));
        TLS_Interval fixed(*editor_, IntervalMode::FixedLength);
        QCOMPARE(fixed.windowTitle(), QStringLiteral("Fixed length"));
        QCOMPARE(fixed.lengthField()->text(), QStringLiteral("1"));
    }

    // Points 31-33 and 34-36 lie on circles of radius 5 about (100, 200), at heights 10 and 20.
    // For example, 32 = (100 + 5·cos 30°, 200 − 5·sin 30°) = (104.3301, 197.5).
    void theCylinderReportGoesToTheLogWindow()
    {
        open(kCylinderJob);
        ScriptedHostScope scripted;
        TLS_Conus dialog(*editor_);
        // The six lists start on the first six rows, 31 to 36; i / 3 picks the circle and i % 3
        // the point.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(dialog.pointList(i / 3, i % 3)->currentText(), QString::number(31 + i));
        QVERIFY(dialog.ok());
        // The result goes to a report titled "Cone", not to a message.
        QVERIFY(scripted.host.texts().empty());
        QCOMPARE(scripted.host.reports.size(), std::size_t{1});
        QCOMPARE(scripted.host.reports[0].title, std::string("Cone"));
        QCOMPARE(scripted.host.reports[0].text,
                 "Report of cylinder calculation for file " + (dir_ / "job.coo").string() +
                     "\r\n\r\n"
                     "Circle 1: x:      100.0000 y:      200.0000 z:       10.0000 Radius:    5.0000\r\n"
                     "Circle 2: x:      100.0000 y:      200.0000 z:       20.0000 Radius:    5.0000\r\n");
    }

    void theConeRefusesWithTheUsersMessages_data()
    {
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QString>("message");
        // Point 31 is used twice on the first circle.
        QTest::newRow("a point twice") << QStringList{"31", "32", "31", "34", "35", "36"} << "Invalid input value(s).";
        // Point 37 has the no-height value 9999.9999.
        QTest::newRow("no height") << QStringList{"31", "32", "33", "34", "35", "37"} << "Point nr. 37 has no height.";
        // Points 38-40 lie on y = 0; here the message adds a second line.
        QTest::newRow("on a line") << QStringList{"31", "32", "33", "38", "39", "40"}
                                   << "Points on a straight line\r\nCalculation failed.";
        // Both circles use the same three points, and only the first line of the message appears.
        QTest::newRow("one centre") << QStringList{"31", "32", "33", "32", "33", "31"} << "Points on a straight line";
    }

    void theConeRefusesWithTheUsersMessages()
    {
        QFETCH(QStringList, points);
        QFETCH(QString, message);
        open(kCylinderJob);
        ScriptedHostScope scripted;
        TLS_Conus dialog(*editor_);
        for (int i = 0; i < 6; ++i)
            choose(dialog.pointList(i / 3, i % 3), points[i].toLatin1().constData());
        QVERIFY(!dialog.ok());
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{message.toStdString()});
        QVERIFY(scripted.host.reports.empty());
    }

    // Five rows are too few, while the ten rows of kCylinderJob are enough.
    void theConeNeedsSixRows()
    {
        open(cooText({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, 0, 1}, {5, 1, 1, 1}}));
        ScriptedHostScope scripted;
        // When there are too few rows, the check reports it through the host.
        QVERIFY(!enoughRowsForCone(*editor_));
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Not enough data points."});
        open(kCylinderJob);
        QVERIFY(enoughRowsForCone(*editor_));
    }

private:
    // Makes a new editor and overwrites job.coo in the shared folder; a failed open ends only this
    // helper, with the failure recorded for the test.
    void open(const std::string& document)
    {
        editor_ = std::make_unique<MRD_Editor>();
        testing::writeBytes(dir_ / "job.coo", document);
        QVERIFY(editor_->openBestand((dir_ / "job.coo").string()));
    }

    static void chooseLines(TLS_Cirkelboog& dialog, const char* a, const char* b, const char* c, const char* d)
    {
        choose(dialog.pointList(0, 0), a);
        choose(dialog.pointList(0, 1), b);
        choose(dialog.pointList(1, 0), c);
        choose(dialog.pointList(1, 1), d);
    }

    // One folder serves all tests of this object, so every document is the same job.coo, and
    // export files are proposed beside it.
    TempDir dir_;
    // Replaced by each open() and dropped in cleanup().
    std::unique_ptr<MRD_Editor> editor_;
};

QTEST_MAIN(CurveToolsTest)
#include "curvetools_test.moc"
