/*
 * Implements the packed row storage and the Qt table model built on it. GridRow keeps its cells as
 * one separator-joined string, and its accessors find a cell by counting separators. Each
 * GridModel change method wraps its change in the matching Qt begin/end calls or a dataChanged
 * signal. Through tally, it also keeps two running totals in step: invalid cells and selected
 * rows. Changes to row states signal only the background and foreground roles, so views repaint
 * colours without reading the texts again.
 */
#include "editor/gridmodel.h"

#include <algorithm>
#include <bit>

namespace meridan::editor {

GridRow GridRow::fromCells(const std::vector<std::string>& texts)
{
    GridRow row;
    std::size_t length = texts.size();
    for (const auto& text : texts)
        length += text.size();
    row.cells.reserve(length);
    for (std::size_t c = 0; c < texts.size(); ++c) {
        if (c > 0)
            row.cells.push_back(kCellSeparator);
        for (char ch : texts[c])
            row.cells.push_back(ch == kCellSeparator ? ' ' : ch);
    }
    return row;
}

std::string_view GridRow::cell(int column) const
{
    std::string_view all(cells);
    std::size_t start = 0;
    for (int c = 0; c < column; ++c) {
        const std::size_t next = all.find(kCellSeparator, start);
        if (next == std::string_view::npos)
            return {};
        start = next + 1;
    }
    const std::size_t end = all.find(kCellSeparator, start);
    return all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::vector<std::string_view> GridRow::cellViews() const
{
    std::vector<std::string_view> views;
    views.reserve(16);
    std::string_view all(cells);
    std::size_t start = 0;
    while (true) {
        const std::size_t next = all.find(kCellSeparator, start);
        views.push_back(all.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos)
            return views;
        start = next + 1;
    }
}

void GridRow::setCell(int column, std::string_view text)
{
    std::size_t start = 0;
    for (int c = 0; c < column; ++c) {
        const std::size_t next = cells.find(kCellSeparator, start);
        if (next == std::string::npos) {
            // Fewer cells than columns: add the missing separators.
            cells.append(static_cast<std::size_t>(column - c), kCellSeparator);
            start = cells.size();
            break;
        }
        start = next + 1;
    }
    std::size_t end = cells.find(kCellSeparator, start);
    if (end == std::string::npos)
        end = cells.size();
    std::string clean(text);
    std::replace(clean.begin(), clean.end(), kCellSeparator, ' ');
    cells.replace(start, end - start, clean);
}

std::vector<std::string> GridRow::cellList(int columns) const
{
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        list.emplace_back(cell(c));
    return list;
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// A flat table: only the invisible root has children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns(); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    // Indexes beyond the rows or columns give an empty variant for every role.
    if (!index.isValid() || index.row() >= rows() || index.column() >= columns())
        return {};
    const GridRow& r = row(index.row());
    // A dragged row is painted like a selected one.
    const bool highlighted = (r.state & (kRowSelected | kRowDragged)) != 0;
    const bool disabled = (r.state & kRowDisabled) != 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const std::string_view text = r.cell(index.column());
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    // Precedence: invalid (only while colouring is on), then highlighted, then disabled, then
    // station. A plain row keeps the view's default background.
    case Qt::BackgroundRole:
        if (colorCells_ && (r.invalid >> index.column() & 1U))
            return kInvalidBack;
        if (highlighted)
            return disabled ? kSelectedDisabledBack : kSelectedBack;
        if (disabled)
            return kDisabledBack;
        if (r.state & kRowStation)
            return kStationBack;
        return {};
    case Qt::ForegroundRole:
        if (highlighted)
            return QColor(Qt::white);
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns() ? QVariant(headers_[section]) : QVariant();
    return section + 1;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // Editing runs through the grid controller's own edit box, never through the
    // view's delegates.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::setHeaders(const QStringList& headers)
{
    beginResetModel();
    // At most kMaxColumns headers are kept, so every column fits a bit of the 32-bit invalid mask.
    // The rows are dropped and both totals are zeroed inside the reset.
    headers_ = headers.mid(0, kMaxColumns);
    rows_.clear();
    invalidCount_ = 0;
    selectedCount_ = 0;
    endResetModel();
}

void GridModel::renameHeaders(const QStringList& headers)
{
    // Stops at the shorter list, so the column count and the rows never change here.
    for (qsizetype c = 0; c < headers_.size() && c < headers.size(); ++c)
        headers_[c] = headers[c];
    if (!headers_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, columns() - 1);
}

int GridModel::bitCount(std::uint32_t mask) { return std::popcount(mask); }

void GridModel::tally(const GridRow& r, int sign)
{
    // Sign +1 adds a row's share of the totals and -1 takes it out. Callers subtract the old row
    // before a change and add the new one after it.
    invalidCount_ += sign * bitCount(r.invalid);
    selectedCount_ += sign * ((r.state & kRowSelected) ? 1 : 0);
}

void GridModel::resetRows(std::vector<GridRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    invalidCount_ = 0;
    selectedCount_ = 0;
    // The totals are rebuilt from scratch for the new rows.
    for (const auto& r : rows_)
        tally(r, 1);
    endResetModel();
}

void GridModel::resizeRows(int count)
{
    // A negative count counts as zero. Growing appends default rows (empty text, no state, nothing
    // invalid) at the end; shrinking drops rows from the end.
    count = std::max(count, 0);
    if (count > rows()) {
        std::vector<GridRow> extra(static_cast<std::size_t>(count - rows()));
        insertRows(rows(), std::move(extra));
    } else if (count < rows()) {
        removeRowsAt(count, rows() - count);
    }
}

void GridModel::insertRows(int position, std::vector<GridRow> rows)
{
    if (rows.empty())
        return;
    // The position is clamped into [0, rows()], so a position out of range prepends or appends.
    // The rows are tallied before they are moved from.
    position = std::clamp(position, 0, this->rows());
    beginInsertRows({}, position, position + static_cast<int>(rows.size()) - 1);
    for (const auto& r : rows)
        tally(r, 1);
    rows_.insert(rows_.begin() + position, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

std::vector<GridRow> GridModel::removeRowsAt(int position, int count)
{
    std::vector<GridRow> removed;
    // A bad position or a count of zero or less returns an empty vector and emits nothing. The
    // count is trimmed to the rows that exist. The removed rows are returned so the caller can
    // insert them back.
    if (position < 0 || count <= 0 || position >= rows())
        return removed;
    count = std::min(count, rows() - position);
    beginRemoveRows({}, position, position + count - 1);
    const auto first = rows_.begin() + position;
    removed.assign(std::make_move_iterator(first), std::make_move_iterator(first + count));
    rows_.erase(first, first + count);
    for (const auto& r : removed)
        tally(r, -1);
    endRemoveRows();
    return removed;
}

void GridModel::setCell(int row, int column, const std::string& text, bool invalid)
{
    // A cell out of range is ignored without a signal.
    if (row < 0 || row >= rows() || column < 0 || column >= columns())
        return;
    GridRow& r = rows_[static_cast<std::size_t>(row)];
    r.setCell(column, text);
    // The column is below columns(), which is at most 32, so the shift is defined.
    const std::uint32_t bit = 1U << column;
    const bool was = (r.invalid & bit) != 0;
    // The invalid total moves only when the cell's bit actually flips.
    if (was != invalid) {
        r.invalid ^= bit;
        invalidCount_ += invalid ? 1 : -1;
    }
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

void GridModel::replaceRow(int row, GridRow value)
{
    if (row < 0 || row >= rows())
        return;
    GridRow& r = rows_[static_cast<std::size_t>(row)];
    tally(r, -1);
    tally(value, 1);
    r = std::move(value);
    emitRowChanged(row, row, true);
}

void GridModel::replaceRows(const std::vector<int>& rows, const std::vector<GridRow>& values)
{
    int first = -1;
    int last = -1;
    // Pairs beyond the shorter vector and rows out of range are skipped. One signal covers the
    // lowest to the highest replaced row, including unchanged rows between them.
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i) {
        const int r = rows[i];
        if (r < 0 || r >= this->rows())
            continue;
        GridRow& target = rows_[static_cast<std::size_t>(r)];
        tally(target, -1);
        tally(values[i], 1);
        target = values[i];
        first = first < 0 ? r : std::min(first, r);
        last = std::max(last, r);
    }
    if (first >= 0)
        emitRowChanged(first, last, true);
}

void GridModel::setRowState(int row, std::uint8_t state)
{
    // An unchanged state emits nothing.
    if (row < 0 || row >= rows() || rows_[static_cast<std::size_t>(row)].state == state)
        return;
    GridRow& r = rows_[static_cast<std::size_t>(row)];
    tally(r, -1);
    r.state = state;
    tally(r, 1);
    emitRowChanged(row, row, false);
}

void GridModel::changeStates(int first, int last, std::uint8_t set, std::uint8_t clear)
{
    first = std::max(first, 0);
    last = std::min(last, rows() - 1);
    int changedFirst = -1;
    int changedLast = -1;
    for (int r = first; r <= last; ++r) {
        auto& state = rows_[static_cast<std::size_t>(r)].state;
        // Clear is applied before set, so a bit in both ends up set. Only the selected total is
        // adjusted, since invalid masks are untouched. The signal spans the first to the last row
        // that really changed.
        const auto updated = static_cast<std::uint8_t>((state & ~clear) | set);
        if (updated != state) {
            selectedCount_ += ((updated & kRowSelected) ? 1 : 0) - ((state & kRowSelected) ? 1 : 0);
            state = updated;
            if (changedFirst < 0)
                changedFirst = r;
            changedLast = r;
        }
    }
    if (changedFirst >= 0)
        emitRowChanged(changedFirst, changedLast, false);
}

void GridModel::toggleStates(int first, int last, std::uint8_t bits)
{
    first = std::max(first, 0);
    last = std::min(last, rows() - 1);
    if (first > last)
        return;
    for (int r = first; r <= last; ++r) {
        auto& state = rows_[static_cast<std::size_t>(r)].state;
        // Example: toggling kRowSelected over rows 2..4, where rows 2 and 3 are selected and row 4
        // is not, lowers the selected total by one (-1, -1, +1).
        const auto updated = static_cast<std::uint8_t>(state ^ bits);
        selectedCount_ += ((updated & kRowSelected) ? 1 : 0) - ((state & kRowSelected) ? 1 : 0);
        state = updated;
    }
    emitRowChanged(first, last, false);
}

std::string GridModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns())
        return {};
    return std::string(rows_[static_cast<std::size_t>(row)].cell(column));
}

bool GridModel::isInvalid(int row, int column) const
{
    // Bounded by kMaxColumns rather than columns(); a column at or past the column count has no
    // bit set.
    if (row < 0 || row >= rows() || column < 0 || column >= kMaxColumns)
        return false;
    return (rows_[static_cast<std::size_t>(row)].invalid >> column & 1U) != 0;
}

void GridModel::setColorCells(bool on)
{
    if (colorCells_ == on)
        return;
    colorCells_ = on;
    // Switching colouring repaints every row's colours, but not their texts.
    if (rows() > 0)
        emitRowChanged(0, rows() - 1, false);
}

void GridModel::emitRowChanged(int first, int last, bool textsToo)
{
    // With no columns there is no valid index to signal.
    if (columns() == 0)
        return;
    // Text changes signal all roles; state changes signal only the colour roles.
    if (textsToo)
        emit dataChanged(index(first, 0), index(last, columns() - 1));
    else
        emit dataChanged(index(first, 0), index(last, columns() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

} // namespace meridan::editor
