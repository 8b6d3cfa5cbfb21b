/*
 * Maps a vector of points onto the 1-based row and 0-based column cells of CoordinateRows: row r
 * is points_[r-1], columns 0 to 3 are number, x, y and z, and every other column is the info text.
 * Coordinates are shown with 4 decimals and read back from the typed text, so a computation edits
 * the points through the same cell interface the editor's grid uses.
 */
#include "cli/tablepointrows.h"

#include "core/formats.h"

namespace meridan::cli {

std::string TablePointRows::cellText(int row, int column) const
{
    // Row must be between 1 and rowCount(); row 1 is points_[0].
    const tools::TablePoint& point = points_[static_cast<std::size_t>(row - 1)];
    switch (column) {
    case 0: return point.number;
    case 1: return fixedText(point.x, 4);
    case 2: return fixedText(point.y, 4);
    case 3: return fixedText(point.z, 4);
    default: return point.info;
    }
}

void TablePointRows::setCellText(int row, int column, const std::string& text)
{
    tools::TablePoint& point = points_[static_cast<std::size_t>(row - 1)];
    // Text that is not a number stores 0 in a coordinate column; the number and info columns keep
    // the text as typed.
    const double value = parseDouble(text).value_or(0);
    switch (column) {
    case 0: point.number = text; break;
    case 1: point.x = value; break;
    case 2: point.y = value; break;
    case 3: point.z = value; break;
    default: point.info = text; break;
    }
}

void TablePointRows::removeRows(const std::vector<int>& rows)
{
    std::vector<tools::TablePoint> kept;
    kept.reserve(points_.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        // Expects rows ascending and 1-based: with five points and rows {2, 4}, points 1, 3 and 5
        // are kept, while an entry out of order is never matched.
        if (next < rows.size() && static_cast<std::size_t>(rows[next]) == i + 1) {
            ++next;
            continue;
        }
        kept.push_back(std::move(points_[i]));
    }
    points_ = std::move(kept);
}

} // namespace meridan::cli
