/*
 * Adds the Coordinates menu commands and runs them on the editor's coordinate grid. Every command
 * first requires the "coo" format. Averaging all doubles and comparing also need the invalid-value
 * check to pass and a document saved under a .coo name, which savedDocument gets by asking for
 * one. The tools functions work on numbers or records read from the grid, and their results come
 * back as whole rows. Averaging all doubles and sorting replace every row. Renumbering replaces
 * only the changed rows through one ReplaceRowsCommand. Each command that changes the grid marks
 * the editor dirty.
 */
#include "editor/coordinatetools.h"

#include "editor/cataloguetext.h"
#include "editor/coo_average.h"
#include "editor/coo_renumber.h"
#include "editor/mrd_editor.h"

#include <QAction>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "editor/documentgrid.h"
#include "editor/gridaveraging.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridnumbers.h"
#include "tools/averagedoubles.h"
#include "tools/coordinatecomparison.h"
#include "tools/pointsort.h"
#include "tools/renumber.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCaptionFindDoubles = 80;  // "Find doubled numbers"
constexpr int kCaptionRenumber = 82;     // "Renumber..."
constexpr int kCaptionCompare = 83;      // "Compare..."
constexpr int kCaptionAverage = 87;      // "Average..."
constexpr int kCaptionAverageAll = 88;   // "Average all doubled numbers"
constexpr int kMsgOpenReference = 683;   // "Open Reference file..."
constexpr int kMsgSaveComparison = 686;  // "Save Comparing..."
constexpr int kMsgReferenceFilter = 1528; // "Coordinates (*.coo)|*.coo|Control Stations (*.cfp)|*.cfp"
constexpr int kMsgComparisonFilter = 1529; // "Divergence (*.div)|*.div"
constexpr int kMsgDoublesFound = 688;    // "Double point numbers are found. Proceed?"
constexpr int kMsgNoDoubles = 657;       // "No double point numbers found"
constexpr int kMsgSorting = 666;         // "Sort..."
constexpr int kMsgReportTitle = 1225;    // "Report of coordinates averaging of "
constexpr int kMsgAveragingFailed = 1226; // "Error at coordinates averaging."
constexpr int kAveragingMargin = 11;

// Each command is a plain function pointer on the editor. The lambda captures the editor by
// reference and the pointer by value. The object name comes from the Latin-1 name text.
void addCommand(MRD_Editor& editor, int caption, const char* name, void (*command)(MRD_Editor&),
                const QKeySequence& shortcut = {})
{
    QAction* action = editor.addMenuAction(MRD_Editor::Menu::Coordinates, catalogueText(caption), shortcut);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, &editor, [&editor, command] { command(editor); });
}

// The document's path, asking a name for a document never saved; nothing when it has none.
std::optional<std::filesystem::path> savedDocument(MRD_Editor& editor)
{
    // A document whose name lacks .coo is saved under a new name first, and refusing that dialog
    // ends the command. The name is read again afterwards because saveAs may have changed it.
    if (!hasExtension(editor.getGeopendbestand(), ".coo") && !editor.saveAs())
        return std::nullopt;
    return std::filesystem::path(editor.getGeopendbestand());
}

} // namespace

void installCoordinateToolsCommands(MRD_Editor& editor)
{
    addCommand(editor, kCaptionFindDoubles, "dubbelenzoeken", dubbelenzoeken, QKeySequence(Qt::Key_F4));
    addCommand(editor, kCaptionCompare, "Vergelijken", vergelijken);
    addCommand(editor, kCaptionRenumber, "omnummeren", omnummeren);
    addCommand(editor, kCaptionAverage, "coordinatenmiddelen", coordinatenmiddelen);
    // allecoordinatenmiddelen returns bool, so it is wrapped in a lambda to fit the void command
    // pointer.
    addCommand(editor, kCaptionAverageAll, "allecoordinatenmiddelen",
               [](MRD_Editor& e) { allecoordinatenmiddelen(e); });
}

void dubbelenzoeken(MRD_Editor& editor)
{
    if (editor.bestandsformaat() != "coo")
        return;
    clsGridEdit& grid = editor.gridEditor();
    // Grid rows count from 1 and the number table from 0. Current row 5 gives index 4, and row 1
    // or no current row (0 or below) both give index 0.
    const std::size_t current = static_cast<std::size_t>(std::max(grid.row(), 1) - 1);
    const auto found = tools::nextDoubledRow(gridNumbers(grid), current);
    if (!found) {
        plainBox(msgText(kMsgNoDoubles));
        return;
    }
    // The found table index is turned back into a 1-based grid row, on column 0, the number
    // column.
    editor.setGridCell(static_cast<int>(*found) + 1, 0);
}

bool allecoordinatenmiddelen(MRD_Editor& editor)
{
    // A refused cell reads back as 0, and every record is written back.
    if (editor.bestandsformaat() != "coo" || !editor.controleerOngeldigeWaarden())
        return false;
    const auto document = savedDocument(editor);
    if (!document)
        return false;
    // The grid's records are averaged against the saved document's path. Without a result the
    // command returns false and the grid is left alone.
    const auto averaged = tools::averageAllDoubles(editor.readCooFromGrid(), *document, margin(kAveragingMargin));
    if (!averaged)
        return false;
    // The report is saved as the document's .avglog side file before the grid is touched, so a
    // failed save leaves the grid unchanged.
    if (!saveLog(averaged->report, sideFilePath(*document, ".coo", ".avglog"))) {
        warning(msgText(kMsgAveragingFailed));
        return false;
    }
    host().showReport(averaged->report, msgText(kMsgReportTitle) + document->string(), false);

    std::vector<GridRow> rows;
    rows.reserve(averaged->records.size());
    for (const CCoo& record : averaged->records) {
        GridRow row = GridRow::fromCells(cooCells(record));
        // Records the averaging switched off get the disabled state, and all others start at state
        // 0, so earlier selection and other flags are dropped.
        row.state = record.enabled ? 0 : kRowDisabled;
        rows.push_back(std::move(row));
    }
    // One replaceAllRows call turns the whole result into a single undo step, titled with the
    // command's caption.
    replaceAllRows(editor.gridEditor(), std::move(rows), catalogueText(kCaptionAverageAll));
    editor.setDirty(true);
    // The cursor goes to the first row, since every row was rebuilt.
    editor.setGridCell(1, 0);
    return true;
}

void vergelijken(MRD_Editor& editor)
{
    // A refused cell would read back as 0 and be compared as such.
    if (editor.bestandsformaat() != "coo" || !editor.controleerOngeldigeWaarden())
        return;
    const auto document = savedDocument(editor);
    if (!document)
        return;
    // The reference is sought from the document's folder, and the report name is proposed as the
    // document's .div side file.
    const auto reference = host().chooseOpenFile(
        {msgText(kMsgOpenReference), msgText(kMsgReferenceFilter), document->parent_path(), 1});
    if (!reference || reference->path.empty())
        return;
    const auto report = host().chooseSaveFile(
        {msgText(kMsgSaveComparison), msgText(kMsgComparisonFilter), sideFilePath(*document, ".coo", ".div"), 1});
    if (!report || report->path.empty())
        return;
    tools::runComparison(editor.readCooFromGrid(), *document, reference->path, report->path);
}

void omnummeren(MRD_Editor& editor)
{
    if (editor.bestandsformaat() != "coo")
        return;
    // The dialog writes the typed start number into this string, which parseInt64 reads below.
    static std::string newFrom; // the dialog keeps its field between uses
    clsGridEdit& grid = editor.gridEditor();
    COO_Renumber dialog(newFrom, grid.rowCount() + 1, grid.getAantalGeselecteerd(), &editor);
    if (!dialog.start())
        return;
    const tools::PointTable numbers = gridNumbers(grid);
    // With doubled numbers present, only a return of 1 from the question lets the renumbering go
    // on.
    if (tools::hasDoubledNumbers(numbers) && msg(msgText(kMsgDoublesFound), MsgButtons::YesNo, {}, MsgIcon::Question, 1) != 1)
        return;
    // Stays empty when the dialog's selection option is off. Otherwise it holds one flag per grid
    // row in order, index 0 for row 1.
    std::vector<bool> selected;
    if (dialog.selection())
        for (int row = 1; row <= grid.rowCount(); ++row)
            selected.push_back(grid.Isrowselected(row));
    const tools::Renumbering renumbered = tools::renumberRows(numbers, *parseInt64(newFrom), selected);
    // A failed renumbering carries its clash, whose text is shown, and the grid stays unchanged.
    if (!renumbered) {
        warning(tools::renumberClashText(renumbered.clash));
        return;
    }
    std::vector<int> positions;
    std::vector<GridRow> rows;
    for (std::size_t i = 0; i < renumbered.points.size(); ++i) {
        const std::string& number = renumbered.points[i].number;
        const int position = static_cast<int>(i);
        // points[i] matches grid row i+1. Rows whose number text did not change are skipped, so
        // only renumbered rows enter the undo command.
        if (number == grid.text(position + 1, 0))
            continue;
        GridRow row = grid.model().row(position);
        row.setCell(0, number);
        // Clears bit 0 of the row's invalid mask, as the number cell in column 0 has just been
        // rewritten.
        row.invalid &= ~std::uint32_t{1};
        positions.push_back(position);
        rows.push_back(std::move(row));
    }
    // With no changed row, no undo step is made and the document is not marked changed.
    if (positions.empty())
        return;
    // All changed rows go into one ReplaceRowsCommand, so the renumbering is undone in one step.
    grid.apply(new ReplaceRowsCommand(grid.model(), std::move(positions), std::move(rows), catalogueText(kCaptionRenumber)));
    editor.setDirty(true);
}

void coordinatenmiddelen(MRD_Editor& editor)
{
    if (editor.bestandsformaat() != "coo")
        return;
    clsGridEdit& grid = editor.gridEditor();
    // Without a current row (row 0 or below), the dialog starts with an empty number.
    const QString current = grid.row() >= 1 ? QString::fromStdString(grid.text(grid.row(), 0)) : QString();
    COO_Average dialog(gridNumbers(grid), current, &editor);
    if (!dialog.start())
        return;
    // Only a true result from middelCoordinaten marks the document changed.
    if (middelCoordinaten(grid, *dialog.number(), 0, kAveragingMargin, 0))
        editor.setDirty(true);
}

void sorteercoonieuw(MRD_Editor& editor, int column, bool ascending)
{
    // Column numbers outside 0 to 4 do nothing. Valid ones are cast straight to SortColumn.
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
        // x, y and z sort on the number each cell's text starts with, while number and info sort
        // on the text itself.
        key.x = tools::leadingNumber(grid.text(row, 1));
        key.y = tools::leadingNumber(grid.text(row, 2));
        key.z = tools::leadingNumber(grid.text(row, 3));
        key.info = grid.text(row, 4);
        // Each key keeps its 1-based grid row so the sorted keys can fetch the original rows.
        key.row = row;
        keys.push_back(std::move(key));
    }
    std::vector<GridRow> rows;
    rows.reserve(keys.size());
    for (const tools::TablePoint& key :
         tools::sortedPoints(std::move(keys), static_cast<tools::SortColumn>(column), ascending)) {
        // key.row - 1 turns the grid row back into the model's 0-based row.
        GridRow row = grid.model().row(key.row - 1);
        // Only the selected bit is cleared, so other state flags travel with the row.
        row.state &= static_cast<std::uint8_t>(~kRowSelected);
        rows.push_back(std::move(row));
    }
    replaceAllRows(grid, std::move(rows), QString::fromStdString(msgText(kMsgSorting)));
    editor.setDirty(true);
    editor.setStatusText({});
    // The busy state ends here. The early return above happens before it is set.
    host().setBusy(false);
}

} // namespace meridan::editor
