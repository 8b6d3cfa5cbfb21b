// The main window's grid: filled from records, read back into records, replaced by other
// parts of the editor, and files appended to it.

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/mrd_editor_internal.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"

#include <QProgressDialog>

#include <algorithm>
#include <bit>

namespace meridan::editor {
namespace {

using mainwindow::lowerCase;

// Files of more rows than this show a progress bar while the grid fills.
constexpr std::size_t kProgressRows = 100000;

// The records of the grid's rows, each read by `fromRow(row, record)` and numbered by its
// row; a row that does not read back is logged with the document kind.
template <typename Record, typename FromRow>
std::vector<Record> recordsFromGrid(const GridModel& model, const char* kind, FromRow fromRow)
{
    // The vector is sized to the grid's row count up front, so each record matches its row by
    // index and the result always has one record per row, even for rows that fail to read.
    std::vector<Record> records(static_cast<std::size_t>(model.rows()));
    for (int r = 0; r < model.rows(); ++r) {
        Record& record = records[static_cast<std::size_t>(r)];
        // A failed row is only logged: its record stays in the result with whatever `fromRow` left
        // in it, and still gets its line number.
        if (!fromRow(model.row(r), record))
            logLine(std::string("Error reading .") + kind + " from grid, row" + std::to_string(r + 1));
        record.linenr = r + 1;
    }
    return records;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Filling the grid

void MRD_Editor::setUpGrid(DocumentKind kind, bool gps)
{
    // The headers and column widths depend on both the document kind and the GPS layout, so the
    // grid must be set up again whenever either changes.
    const ColumnLayout layout = columnLayout(kind, gps);
    gridEdit_->setTag(kindTag(kind));
    gridEdit_->setGpsLayout(gps);
    model_->setHeaders(layout.headers);
    view_->setColumnWidthsTwips(layout.widthsTwips);
}

// Turns records into grid rows numbered from `firstRow`: the fills pass 1, and the appends pass
// the current row count plus one, so numbering continues after the existing rows.
template <typename Record, typename Cells>
std::vector<GridRow> MRD_Editor::buildRows(const std::vector<Record>& records, Cells cells, int firstRow)
{
    std::unique_ptr<QProgressDialog> progress;
    // The progress dialog appears only for at least 100000 records and only while the window is
    // shown. With 250000 records its range is 0..250000 and it is updated at 0, 20000, …, 240000.
    if (records.size() >= kProgressRows && isVisible()) {
        progress = std::make_unique<QProgressDialog>(catalogueText(2346), QString(), 0, static_cast<int>(records.size()), this);
        progress->setWindowModality(Qt::WindowModal);
        // QProgressDialog stays hidden unless the work lasts longer than this minimum duration, so
        // short fills show no dialog.
        progress->setMinimumDuration(300);
    }
    // Station highlighting applies only to Mes and Cal documents; Coo rows never get
    // `kRowStation`.
    const bool stations = kind_ == DocumentKind::Mes || kind_ == DocumentKind::Cal;
    std::vector<GridRow> rows;
    rows.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        GridRow row = gridEdit_->buildRow(firstRow + static_cast<int>(i), cells(records[i]));
        // This compile-time check applies the disabled flag only for record types that have an
        // `enabled` member; other record types compile without this step.
        if constexpr (requires { records[i].enabled; })
            if (!records[i].enabled)
                row.state |= kRowDisabled;
        if (stations && isStationRow(row))
            row.state |= kRowStation;
        rows.push_back(std::move(row));
        if (progress && i % 20000 == 0)
            progress->setValue(static_cast<int>(i));
    }
    return rows;
}

// GPS is read once and captured by value, so every row of one fill uses the same layout.
void MRD_Editor::fillMes(const std::vector<CMes>& records)
{
    const bool gps = isGps();
    model_->resetRows(buildRows(records, [gps](const CMes& r) { return mesCells(r, gps); }, 1));
}

void MRD_Editor::fillCal(const std::vector<CCal>& records)
{
    const bool gps = isGps();
    model_->resetRows(buildRows(records, [gps](const CCal& r) { return calCells(r, gps); }, 1));
}

void MRD_Editor::fillCoo(const std::vector<CCoo>& records)
{
    model_->resetRows(buildRows(records, [](const CCoo& r) { return cooCells(r); }, 1));
}

// A negative `row` means every row. `gridEdit_` rows are 1-based while `model_` rows are 0-based,
// hence `r - 1`. Example: row -1 with 5 rows updates rows 1..5; row 7 with 5 rows updates none.
void MRD_Editor::updateHighlights(int row)
{
    if (kind_ != DocumentKind::Mes && kind_ != DocumentKind::Cal)
        return;
    const int first = row < 0 ? 1 : row;
    const int last = row < 0 ? gridEdit_->rowCount() : row;
    for (int r = std::max(first, 1); r <= std::min(last, gridEdit_->rowCount()); ++r)
        gridEdit_->setrowstpl(r, isStationRow(model_->row(r - 1)));
}

// ---------------------------------------------------------------------------------------
// Reading the grid back

std::vector<CMes> MRD_Editor::readMesFromGrid()
{
    const bool gps = isGps();
    return recordsFromGrid<CMes>(*model_, "mes", [gps](const GridRow& row, CMes& r) { return mesFromRow(row, gps, r); });
}

std::vector<CCal> MRD_Editor::readCalFromGrid()
{
    const bool gps = isGps();
    return recordsFromGrid<CCal>(*model_, "cal", [gps](const GridRow& row, CCal& r) { return calFromRow(row, gps, r); });
}

std::vector<CCoo> MRD_Editor::readCooFromGrid()
{
    return recordsFromGrid<CCoo>(*model_, "coo", [](const GridRow& row, CCoo& r) { return cooFromRow(row, r); });
}

// ---------------------------------------------------------------------------------------
// Replacing and reading the document for other subsystems

void MRD_Editor::setCoo(const std::vector<CCoo>& records)
{
    // Only a Coo document accepts the records. They are stored in `coo_` before the grid is
    // filled, so `getCooCalCopy` returns them too.
    if (kind_ != DocumentKind::Coo)
        return;
    coo_ = records;
    // The flag is on only for the length of this fill and is cleared right after, so later edits
    // run with it off.
    gridEdit_->ongeldigeWaardenToestaan = true;
    fillCoo(coo_);
    gridEdit_->ongeldigeWaardenToestaan = false;
    // The replaced content is not undoable: the undo history is cleared and the document is marked
    // as changed.
    clearUndo();
    setDirty(true);
    setGridCell(1, 0);
}

void MRD_Editor::setCal(const std::vector<CCal>& records)
{
    if (kind_ != DocumentKind::Cal)
        return;
    gridEdit_->ongeldigeWaardenToestaan = true;
    fillCal(records);
    gridEdit_->ongeldigeWaardenToestaan = false;
    clearUndo();
    setDirty(true);
    setGridCell(1, 1);
}

// The copies come from the stored `coo_` or `cal_` records, not from the grid. Any other kind
// yields an empty vector.
std::vector<CCooCal> MRD_Editor::getCooCalCopy() const
{
    std::vector<CCooCal> copies;
    if (kind_ == DocumentKind::Coo) {
        copies.resize(coo_.size());
        for (std::size_t i = 0; i < coo_.size(); ++i)
            copies[i].setCoo(coo_[i]);
    } else if (kind_ == DocumentKind::Cal) {
        copies.resize(cal_.size());
        for (std::size_t i = 0; i < cal_.size(); ++i)
            copies[i].setCal(cal_[i]);
    }
    return copies;
}

// Builds four parallel arrays of equal length from columns 0–3. A cell that does not parse becomes
// 0, so a row is never dropped for bad values, only by the two filters.
MRD_Editor::PointArrays MRD_Editor::readCooIntoArrays(bool onlySelected, bool includeDisabled) const
{
    PointArrays points;
    for (int r = 0; r < model_->rows(); ++r) {
        const GridRow& row = model_->row(r);
        if (onlySelected && !(row.state & kRowSelected))
            continue;
        if (!includeDisabled && (row.state & kRowDisabled))
            continue;
        points.puntnrs.push_back(integerValue(row.cell(0)).value_or(0));
        points.xs.push_back(realValue(row.cell(1)).value_or(0));
        points.ys.push_back(realValue(row.cell(2)).value_or(0));
        points.zs.push_back(realValue(row.cell(3)).value_or(0));
    }
    return points;
}

void MRD_Editor::setGridCell(int row, int col)
{
    gridEdit_->setGridCell(row, col);
    updateRowPanel();
}

// Returns true only when `gridEdit_` counts no error cells. Otherwise it warns, returns false, and
// where possible moves the cursor to the first invalid cell.
bool MRD_Editor::controleerOngeldigeWaarden()
{
    if (gridEdit_->errorcells() == 0)
        return true;
    // The first invalid cell: named in the message, and the cursor goes there.
    constexpr int kMsgRow = 6654; // "Row "
    for (int r = 0; r < model_->rows(); ++r) {
        // `invalid` is a per-column bitmask, and the lowest set bit is the leftmost invalid
        // column. Example: 0b1100 gives column 2.
        const std::uint32_t invalid = model_->row(r).invalid;
        if (invalid != 0) {
            const int col = std::countr_zero(invalid);
            const std::string reason = gridEdit_->cellRefusal(r + 1, col);
            warning(msgText(670) + (reason.empty() ? "" : "\r\n" + msgText(kMsgRow) + std::to_string(r + 1) + ": " + reason));
            setGridCell(r + 1, col);
            return false;
        }
    }
    // The error count is nonzero but no row has a mask bit set, so only the general warning is
    // shown.
    warning(msgText(670));
    return false;
}

// Disabled rows are skipped. For an enabled row whose trimmed column 3 is "82" or "83", column 2
// must hold an integer. The first failure returns false without any message.
bool MRD_Editor::controleerOngeldigeWaardenPro()
{
    for (int r = 0; r < model_->rows(); ++r) {
        const GridRow& row = model_->row(r);
        if (row.state & kRowDisabled)
            continue;
        const std::string code = trimText(row.cell(3));
        if ((code == "82" || code == "83") && !isInteger(row.cell(2)))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Appending files

void MRD_Editor::appendFile()
{
    if (kind_ != DocumentKind::Cal && kind_ != DocumentKind::Coo)
        return;
    FileDialogRequest request;
    request.title = msgText(kind_ == DocumentKind::Cal ? 647 : 42);
    request.filter = msgText(kind_ == DocumentKind::Cal ? 1520 : 1522);
    request.proposed = settings().projectDirectory;
    // The dialog repeats until it is cancelled or another file is chosen. Picking the open
    // document itself (absolute paths, compared case-insensitively) warns and asks again.
    while (const auto choice = host().chooseOpenFile(request)) {
        if (lowerCase(std::filesystem::absolute(choice->path).string()) ==
            lowerCase(std::filesystem::absolute(fileName_).string())) {
            warning(msgText(585));
            continue;
        }
        if (kind_ == DocumentKind::Cal)
            appendCal(choice->path.string());
        else
            appendCoo(choice->path.string());
        // After one append attempt the loop ends, whatever that append returned.
        return;
    }
}

// All new rows go in as one `InsertRowsCommand` at the end of the grid, so a single undo removes
// the whole append. An empty list pushes no command.
bool MRD_Editor::appendRows(std::vector<GridRow> rows)
{
    if (rows.empty())
        return false;
    gridEdit_->apply(new InsertRowsCommand(*model_, model_->rows(), std::move(rows), catalogueText(2332).remove('&')));
    updateRowPanel();
    return true;
}

bool MRD_Editor::appendCal(const std::string& fileName)
{
    if (kind_ != DocumentKind::Cal)
        return false;
    BusyPointer busy;
    // The document's own attribute records are loaded once and cached. If that load fails, the
    // other file is never read.
    if (!attrLoaded_) {
        auto own = readAttrRecords(getAttrFile(fileName_));
        if (!own.ok)
            return false;
        attr_ = std::move(own.records);
        attrLoaded_ = true;
    }
    CProjectSettings other;
    other.reset();
    auto file = readCalRecords(fileName, other);
    if (!file.ok || file.records.empty())
        return false;
    if (other.GPS != isGps()) {
        warning(msgText(587));
        return false;
    }
    // A differing value only informs the user; the append still goes ahead.
    if (other.LijnvergrotingIngelezen && projectData_->LijnvergrotingIngelezen &&
        other.lijnvergroting != projectData_->lijnvergroting)
        information(msgText(583));
    // If the appended file's attributes fail to load, nothing is appended, but the document's own
    // attributes stay cached.
    auto attributes = readAttrRecords(getAttrFile(fileName));
    if (!attributes.ok)
        return false;
    appendRecords<CAttr>(attr_, attributes.records);
    const bool gps = isGps();
    // Example: with 40 rows in the grid, the appended rows are numbered from 41.
    auto rows = buildRows(file.records, [gps](const CCal& r) { return calCells(r, gps); }, model_->rows() + 1);
    return appendRows(std::move(rows));
}

bool MRD_Editor::appendCoo(const std::string& fileName)
{
    if (kind_ != DocumentKind::Coo)
        return false;
    BusyPointer busy;
    auto file = readCooRecords(fileName);
    if (!file.ok || file.records.empty())
        return false;
    auto rows = buildRows(file.records, [](const CCoo& r) { return cooCells(r); }, model_->rows() + 1);
    return appendRows(std::move(rows));
}

} // namespace meridan::editor
