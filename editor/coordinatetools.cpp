#include "editor/coordinatetools.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"

#include <QAction>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "editor/documentgrid.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridnumbers.h"
#include "tools/averagedoubles.h"
#include "tools/pointsort.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCaptionFindDoubles = 80;  // "Find doubled numbers"
constexpr int kCaptionAverageAll = 88;   // "Average all doubled numbers"
constexpr int kMsgNoDoubles = 657;       // "No double point numbers found"
constexpr int kMsgSorting = 666;         // "Sort..."
constexpr int kMsgReportTitle = 1225;    // "Report of coordinates averaging of "
constexpr int kMsgAveragingFailed = 1226; // "Error at coordinates averaging."
constexpr int kAveragingMargin = 11;

} // namespace

void installCoordinateToolsCommands(MRD_Editor& editor)
{
    QAction* find = editor.addMenuAction(MRD_Editor::Menu::Coordinates, catalogueText(kCaptionFindDoubles),
                                         QKeySequence(Qt::Key_F4));
    find->setObjectName(QStringLiteral("dubbelenzoeken"));
    QObject::connect(find, &QAction::triggered, &editor, [&editor] { dubbelenzoeken(editor); });
    QAction* averageAll = editor.addMenuAction(MRD_Editor::Menu::Coordinates, catalogueText(kCaptionAverageAll));
    averageAll->setObjectName(QStringLiteral("allecoordinatenmiddelen"));
    QObject::connect(averageAll, &QAction::triggered, &editor, [&editor] { allecoordinatenmiddelen(editor); });
}

void dubbelenzoeken(MRD_Editor& editor)
{
    if (editor.bestandsformaat() != "coo")
        return;
    clsGridEdit& grid = editor.gridEditor();
    const std::size_t current = static_cast<std::size_t>(std::max(grid.row(), 1) - 1);
    const auto found = tools::nextDoubledRow(gridNumbers(grid), current);
    if (!found) {
        plainBox(msgText(kMsgNoDoubles));
        return;
    }
    editor.setGridCell(static_cast<int>(*found) + 1, 0);
}

bool allecoordinatenmiddelen(MRD_Editor& editor)
{
    // A refused cell reads back as 0, and every record is written back.
    if (editor.bestandsformaat() != "coo" || !editor.controleerOngeldigeWaarden())
        return false;
    if (!hasExtension(editor.getGeopendbestand(), ".coo") && !editor.saveAs())
        return false; // a document never saved is given a name first
    const std::filesystem::path document = editor.getGeopendbestand();
    const auto averaged = tools::averageAllDoubles(editor.readCooFromGrid(), document, margin(kAveragingMargin));
    if (!averaged)
        return false;
    if (!saveLog(averaged->report, sideFilePath(document, ".coo", ".avglog"))) {
        warning(msgText(kMsgAveragingFailed));
        return false;
    }
    host().showReport(averaged->report, msgText(kMsgReportTitle) + document.string(), false);

    std::vector<GridRow> rows;
    rows.reserve(averaged->records.size());
    for (const CCoo& record : averaged->records) {
        GridRow row = GridRow::fromCells(cooCells(record));
        row.state = record.enabled ? 0 : kRowDisabled;
        rows.push_back(std::move(row));
    }
    replaceAllRows(editor.gridEditor(), std::move(rows), catalogueText(kCaptionAverageAll));
    editor.setDirty(true);
    editor.setGridCell(1, 0);
    return true;
}

void sorteercoonieuw(MRD_Editor& editor, int column, bool ascending)
{
    if (editor.bestandsformaat() != "coo" || column < 0 || column > 4)
        return;
    host().setBusy(true);
    editor.setStatusText(msgText(kMsgSorting));
    clsGridEdit& grid = editor.gridEditor();
    std::vector<tools::TablePoint> keys;
    keys.reserve(static_cast<std::size_t>(grid.rowCount()));
    for (int row = 1; row <= grid.rowCount(); ++row) {
        tools::TablePoint key;
        key.number = grid.text(row, 0);
        key.x = tools::leadingNumber(grid.text(row, 1));
        key.y = tools::leadingNumber(grid.text(row, 2));
        key.z = tools::leadingNumber(grid.text(row, 3));
        key.info = grid.text(row, 4);
        key.row = row;
        keys.push_back(std::move(key));
    }
    std::vector<GridRow> rows;
    rows.reserve(keys.size());
    for (const tools::TablePoint& key :
         tools::sortedPoints(std::move(keys), static_cast<tools::SortColumn>(column), ascending)) {
        GridRow row = grid.model().row(key.row - 1);
        row.state &= static_cast<std::uint8_t>(~kRowSelected);
        rows.push_back(std::move(row));
    }
    replaceAllRows(grid, std::move(rows), QString::fromStdString(msgText(kMsgSorting)));
    editor.setDirty(true);
    editor.setStatusText({});
    host().setBusy(false);
}

} // namespace meridan::editor
