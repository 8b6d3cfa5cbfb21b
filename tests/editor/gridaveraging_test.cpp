// Averaging the rows of one point number in the editor's coordinate grid: one undoable
// step, and nothing at all when the user declines.

#include "editor/gridaveraging.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "tests/support/scripted_host.h"

#include <QUndoStack>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;

class GridAveragingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        settings() = Settings{};
    }

    void mergesOnePointAsOneUndoableStep()
    {
        ScriptedHostScope scripted;
        GridModel model;
        model.setHeaders({"Pointnr", "x", "y", "z", "info"});
        clsGridEdit grid;
        grid.initialize(&model);
        grid.setTag("coo");
        QUndoStack stack;
        grid.setUndoStack(&stack);
        grid.addrow("7\t10.0000\t20.0000\t1.0000\tkerb", 1);
        grid.addrow("8\t0.0000\t0.0000\t0.0000\t", 2);
        grid.addrow("007\t10.0200\t20.0000\t9999.9999\t", 3);
        grid.addrow("9\t5.0000\t5.0000\t0.0000\t", 4);
        stack.clear();

        QVERIFY(middelCoordinaten(grid, 7, 0, 11, 0));
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.rowText(1), std::string("7\t10.0100\t20.0000\t1.0000\tkerb"));
        QCOMPARE(grid.rowText(2), std::string("8\t0.0000\t0.0000\t0.0000\t"));
        QCOMPARE(stack.count(), 1);
        stack.undo();
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.rowText(1), std::string("7\t10.0000\t20.0000\t1.0000\tkerb"));
        QCOMPARE(grid.rowText(3), std::string("007\t10.0200\t20.0000\t9999.9999\t"));

        // Beyond margin 11 (0.05 m) the user is asked; No changes nothing.
        grid.insert(3, 1, "11.0000");
        const int steps = stack.count();
        scripted.host.answers = {2};
        QVERIFY(!middelCoordinaten(grid, 7, 0, 11, 0));
        QCOMPARE(scripted.host.texts().back(), std::string("Average anyway? Coordinate difference more than margin at point 7"));
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(stack.count(), steps);
    }
};

QTEST_MAIN(GridAveragingTest)
#include "gridaveraging_test.moc"
