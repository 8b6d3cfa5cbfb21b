// The profile-point grid as a surveyor uses it: the points shown, cells edited through the
// grid's rules, rows inserted and deleted, the begin situation, and "Save and close"
// rewriting the .pro file, refusing a row that is not a profile point.

#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/pro_grid.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

CPro point(int profielnr, int puntnr, const char* tc, const char* lc, int rc, double x, double y, double z)
{
    CPro p;
    p.profielnr = profielnr;
    p.puntnr = puntnr;
    p.tc = tc;
    p.lc = lc;
    p.rc = rc;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

std::vector<CPro> twoPoints()
{
    return {point(1, 101, "99", "1", 83, 155000.1234, 463000.5, 1.25), point(1, 102, "0", "01", 83, 155004, 463000.5, 1.5)};
}

// The form on the two points, filled, saving to `proFile`.
void fill(PRO_Grid& form, const std::filesystem::path& proFile)
{
    // The drawing path is set beside the .pro file. beginSituation loads the handed-in points into
    // the grid, and the Begin button restores that same state later.
    form.init(twoPoints(), proFile, proFile.parent_path() / "road_profiles.dxf");
    form.beginSituation();
}

// Joins a row's cells with '|'. The two points sit in rows 1 and 2, as the checks below read them.
std::string cells(const clsGridEdit& grid, int row)
{
    std::string text;
    for (int c = 0; c < grid.colCount(); ++c)
        text += (c ? "|" : "") + grid.text(row, c);
    return text;
}

} // namespace

class ProGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        // Backups are on so that saving over an existing .pro file keeps a copy under backup/.
        settings().backup = true;
    }

    void showsThePointsWithTheGridsRules()
    {
        TempDir dir;
        PRO_Grid form;
        fill(form, dir / "road.pro");
        QCOMPARE(form.windowTitle(), QStringLiteral("Editing profile points"));
        clsGridEdit& grid = form.controller();
        QCOMPARE(grid.tag(), std::string("pro"));
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.model().headers(), (QStringList{"Profile nr.", "Point nr.", "Object ", "Layer", "Position ", "x", "y", "z"}));
        // Coordinates are shown with four decimals. Layer "1" of the first point shows as 01, and
        // object "0" of the second point shows as 00.
        QCOMPARE(cells(grid, 1), std::string("1|101|99|01|83|155000.1234|463000.5000|1.2500"));
        QCOMPARE(cells(grid, 2), std::string("1|102|00|01|83|155004.0000|463000.5000|1.5000"));
        QCOMPARE(form.insertButton()->text(), QStringLiteral("Insert row"));
        QCOMPARE(form.saveButton()->text(), QStringLiteral("Save and close"));

        // A layer typed as 7 is stored as 07; a coordinate that is not a number is refused.
        QVERIFY(grid.insert(1, 3, "7"));
        QCOMPARE(grid.text(1, 3), std::string("07"));
        QVERIFY(!grid.insert(1, 7, "high"));
        QCOMPARE(grid.text(1, 7), std::string("1.2500"));
    }

    void rowsAreInsertedDeletedAndRestored()
    {
        TempDir dir;
        ScriptedHostScope scripted;
        PRO_Grid form;
        fill(form, dir / "road.pro");
        clsGridEdit& grid = form.controller();
        // Inserting with the cursor on row 2 puts an empty row there and moves point 102 down to
        // row 3.
        grid.setGridCell(2, 0);
        form.insertButton()->click();
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(cells(grid, 2), std::string("|||||||"));
        QCOMPARE(grid.text(3, 1), std::string("102"));

        // A selection of every row deletes nothing; one selected row goes.
        grid.SelectAll();
        form.deleteButton()->click();
        QCOMPARE(grid.rowCount(), 3);
        grid.setactiverow(2);
        grid.DeselectAll();
        grid.setactiverow(2);
        form.deleteButton()->click();
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.text(2, 1), std::string("102"));

        QVERIFY(grid.insert(1, 7, "9"));
        // Begin puts back the handed-in points, undoing the z of 9 typed into row 1.
        form.beginButton()->click();
        QCOMPARE(grid.text(1, 7), std::string("1.2500"));
        QVERIFY(scripted.host.messages.empty());
    }

    void saveRefusesARowThatIsNoProfilePoint()
    {
        TempDir dir;
        ScriptedHostScope scripted;
        PRO_Grid form;
        fill(form, dir / "road.pro");
        clsGridEdit& grid = form.controller();
        grid.setGridCell(2, 0);
        form.insertButton()->click();
        // The empty row 2 is not a profile point, so saving stops. The cursor is put on that row,
        // and road.pro is not written.
        form.saveButton()->click();
        QVERIFY(!form.geldig);
        QCOMPARE(scripted.host.texts(),
                 (std::vector<std::string>{"Not a profile point in row 2.\r\nFill in profile number, point number, object, "
                                           "layer and positioning code (82 or 83) and x, y, z, or delete the row."}));
        QCOMPARE(grid.row(), 2);
        QVERIFY(!std::filesystem::exists(dir / "road.pro"));
    }

    void saveRewritesTheProFileAndKeepsTheOldOne()
    {
        TempDir dir;
        ScriptedHostScope scripted;
        const auto proFile = dir / "road.pro";
        // Old content is written first, so the save must move it to backup/road.pro001 before
        // rewriting.
        meridan::testing::writeBytes(proFile, "old\r\n");
        PRO_Grid form;
        fill(form, proFile);
        clsGridEdit& grid = form.controller();
        // Row 2 gets profile 2 and z 1.75. getPro holds layer "1" while the file writes it as 01.
        QVERIFY(grid.insert(2, 7, "1.75"));
        QVERIFY(grid.insert(2, 0, "2"));
        form.saveButton()->click();
        QVERIFY(form.geldig);
        QVERIFY(scripted.host.messages.empty());
        const std::vector<CPro>& saved = form.getPro();
        QCOMPARE(saved.size(), std::size_t(2));
        QCOMPARE(saved[1].profielnr, 2);
        QCOMPARE(saved[1].z, 1.75);
        QCOMPARE(saved[1].lc, std::string("1"));

        const std::string text = meridan::testing::readBytes(proFile);
        // The first line of the file is skipped: only the column line, the points and the end
        // marker are compared.
        const std::string rest = text.substr(text.find("\r\n") + 2);
        QCOMPARE(rest, std::string(";profile,lc,point nr,           x,           y,           z,oc,pc\r\n"
                                   "       1,01,     101, 155000.1234, 463000.5000,      1.2500,99,83\r\n"
                                   "       2,01,     102, 155004.0000, 463000.5000,      1.7500,00,83\r\n"
                                   "; eof\r\n"));
        QCOMPARE(meridan::testing::readBytes(dir / "backup" / "road.pro001"), std::string("old\r\n"));
    }

    void anUnwritableFileKeepsTheFormOpen()
    {
        TempDir dir;
        ScriptedHostScope scripted;
        // The folder does not exist, so writing fails with a message and the form stays open. The
        // handed-in points keep z 1.25.
        const auto proFile = dir / "missing" / "road.pro";
        PRO_Grid form;
        fill(form, proFile);
        form.saveButton()->click();
        QVERIFY(!form.geldig);
        QCOMPARE(scripted.host.messages.size(), std::size_t(1));
        QVERIFY(scripted.host.messages[0].text.rfind("Error in writing to " + proFile.string(), 0) == 0);
        QCOMPARE(form.getPro()[0].z, 1.25);
    }

    void cancelLeavesThePointsAsHandedIn()
    {
        TempDir dir;
        PRO_Grid form;
        form.init(twoPoints(), dir / "road.pro", dir / "road_profiles.dxf");
        // start() runs the form, and the zero timer edits and then cancels inside it. start()
        // returns false, the points stay as handed in, and no file is written.
        QTimer::singleShot(0, [&form] {
            QVERIFY(form.controller().insert(1, 7, "3"));
            form.cancelButton()->click();
        });
        QVERIFY(!form.start());
        QCOMPARE(form.getPro()[0].z, 1.25);
        QVERIFY(!std::filesystem::exists(dir / "road.pro"));
    }
};

QTEST_MAIN(ProGridTest)
#include "pro_grid_test.moc"
