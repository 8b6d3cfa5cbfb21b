// The main window's row commands: insert, copy, paste, on/off, delete and the selections,
// the face swap and the axis swaps.

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/mrd_editor_internal.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/rangedialog.h"

#include <QAction>

namespace meridan::editor {
namespace {


constexpr int kMsgRowsNamed = 3900; // "Rows: "

} // namespace

// ---------------------------------------------------------------------------------------
// Row commands

void MRD_Editor::insertRow()
{
    // The grid's rows count from 1, while the model's indices count from 0, hence the row - 1
    // below.
    const int row = gridEdit_->row();
    // Nothing happens without a document, or when the current row lies outside 1 to rowCount.
    if (kind_ == DocumentKind::None || row < 1 || row > gridEdit_->rowCount())
        return;
    // The new row is a copy of the current row, inserted at the current row's model index.
    GridRow copy = model_->row(row - 1);
    // Only the selected and dragged bits are cleared, so the copy does not join the selection. Its
    // disabled bit and any other state bits are kept.
    copy.state &= static_cast<std::uint8_t>(~(kRowSelected | kRowDragged));
    // remove('&') strips the menu accelerator from the catalogue caption given to the command.
    gridEdit_->apply(new InsertRowsCommand(*model_, row - 1, {std::move(copy)}, catalogueText(2322).remove('&')));
    updateHighlights(row);
}

void MRD_Editor::copyRow()
{
    if (kind_ == DocumentKind::None)
        return;
    // The row is kept as text; pasteRow splits it again on tabs.
    copiedRow_ = gridEdit_->rowText(gridEdit_->row());
    action("pasteRow")->setEnabled(true);
}

void MRD_Editor::pasteRow()
{
    const int row = gridEdit_->row();
    // An empty copiedRow_ means nothing has been copied, and the paste does nothing.
    if (kind_ == DocumentKind::None || copiedRow_.empty() || row < 1)
        return;
    std::vector<std::string> cells;
    std::size_t start = 0;
    // The loop splits on every tab and always yields at least one cell. For example, "a\t\tb"
    // gives {"a", "", "b"}, and a trailing tab gives an empty last cell.
    while (true) {
        const std::size_t tab = copiedRow_.find('\t', start);
        cells.push_back(copiedRow_.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    // Stored as it was copied; a value that is invalid at its new place shows so.
    GridRow pasted = gridEdit_->buildRow(row, cells);
    gridEdit_->apply(new InsertRowsCommand(*model_, row - 1, {std::move(pasted)}, catalogueText(2324).remove('&')));
    updateHighlights(row);
}

void MRD_Editor::toggleRows()
{
    if (kind_ == DocumentKind::None)
        return;
    // With nothing selected, the current row is made active, so the toggle switches that row
    // alone.
    if (gridEdit_->getAantalGeselecteerd() == 0)
        gridEdit_->setactiverow(gridEdit_->row());
    gridEdit_->setselectiondisabled();
}

void MRD_Editor::deleteRows()
{
    if (kind_ == DocumentKind::None)
        return;
    std::vector<int> rows = gridEdit_->selectedRows();
    // With zero or one row selected, the question names a single row: the current row, or the one
    // selected row.
    if (rows.size() <= 1)
        rows = {rows.empty() ? gridEdit_->row() : rows.front()};
    // Only answer 1 goes on; any other answer leaves the grid as it is.
    if (msg(msgText(1827) + "\n" + msgText(kMsgRowsNamed) + rowRangesText(rows), MsgButtons::YesNo, "",
            MsgIcon::Question, 2) != 1)
        return;
    // A grid of fewer than two rows is left unchanged, even after a yes.
    if (gridEdit_->rowCount() < 2)
        return;
    gridEdit_->removeselection(gridEdit_->row());
    updateRowPanel();
}

void MRD_Editor::selectAll() { gridEdit_->SelectAll(); }

void MRD_Editor::selectDisabled() { gridEdit_->SelectAfgezet(); }

void MRD_Editor::invertSelection()
{
    // The count is taken before inverting. When nothing was selected, the inversion is followed by
    // DeselectAll and the current row is made active instead.
    const bool none = gridEdit_->getAantalGeselecteerd() == 0;
    gridEdit_->SelectieOmdraaien();
    if (none)
        gridEdit_->DeselectAll(), gridEdit_->setactiverow(gridEdit_->row());
}

// ---------------------------------------------------------------------------------------
// Face swap and axis swaps

void MRD_Editor::swapFaces()
{
    // No swap happens while a cell is being edited.
    if (gridEdit_->isEditing())
        return;
    // Only a non-GPS Mes document gets the face swap. A GPS Cal document instead offers to swap
    // columns 8 and 9, and every other kind does nothing.
    if (kind_ == DocumentKind::Mes && !isGps()) {
        const int range = getRange(this, msgText(1891));
        // getRange gives 0 on cancel and 1 for the selected rows; any other value takes every row.
        if (range == 0)
            return;
        std::vector<int> rows;
        if (range == 1) {
            for (int r : gridEdit_->selectedRows())
                rows.push_back(r - 1);
        } else {
            for (int r = 0; r < model_->rows(); ++r)
                rows.push_back(r);
        }
        std::vector<int> changed;
        std::vector<GridRow> after;
        for (int r : rows) {
            const GridRow& row = model_->row(r);
            const auto hz = realValue(row.cell(6));
            const auto v = realValue(row.cell(7));
            // A row is skipped, and left unchanged, unless both cells 6 and 7 read as real values.
            if (!hz || !v || !isReal(row.cell(6)) || !isReal(row.cell(7)))
                continue;
            // The horizontal value moves by half of 400 and wraps, and the vertical one becomes
            // 400 - v. For example, hz 150 becomes 350, hz 250 becomes 50, and v 95 becomes 305.
            double newHz = *hz + 200;
            if (newHz >= 400)
                newHz -= 400;
            std::vector<std::string> cells = row.cellList(model_->columns());
            cells[6] = fixedText(newHz, 4);
            cells[7] = fixedText(400 - *v, 4);
            // buildRow takes the row number from 1. The old state is then copied back, so the
            // selection and disabled bits survive the swap.
            GridRow swapped = gridEdit_->buildRow(r + 1, cells);
            swapped.state = row.state;
            changed.push_back(r);
            after.push_back(std::move(swapped));
        }
        // With no row changed, no command is applied, so no empty undo step appears.
        if (!changed.empty())
            gridEdit_->apply(new ReplaceRowsCommand(*model_, std::move(changed), std::move(after), catalogueText(1891)));
    } else if (kind_ == DocumentKind::Cal && isGps()) {
        if (msg(msgText(2300), MsgButtons::YesNo, "", MsgIcon::Question, 1) == 1)
            swapAxes(8, 9);
    }
}

void MRD_Editor::swapAxes(int first, int second)
{
    if (kind_ == DocumentKind::None || gridEdit_->isEditing())
        return;
    std::vector<int> rows;
    std::vector<GridRow> after;
    rows.reserve(static_cast<std::size_t>(model_->rows()));
    after.reserve(static_cast<std::size_t>(model_->rows()));
    for (int r = 0; r < model_->rows(); ++r) {
        GridRow row = model_->row(r);
        const std::string a(row.cell(first));
        const std::string b(row.cell(second));
        row.setCell(first, b);
        row.setCell(second, a);
        // Each cell's invalid flag travels with its text. For example, with first 8 and second 9,
        // bit 8 set and bit 9 clear become bit 9 set and bit 8 clear.
        const std::uint32_t bitA = row.invalid >> first & 1U;
        const std::uint32_t bitB = row.invalid >> second & 1U;
        row.invalid &= ~((1U << first) | (1U << second));
        row.invalid |= (bitA << second) | (bitB << first);
        // Every row is replaced, even one whose two cells hold the same text.
        rows.push_back(r);
        after.push_back(std::move(row));
    }
    gridEdit_->apply(new ReplaceRowsCommand(*model_, std::move(rows), std::move(after), catalogueText(2341).remove('&')));
}

} // namespace meridan::editor
