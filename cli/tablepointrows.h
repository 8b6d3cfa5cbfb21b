#pragma once
// The points of a coordinate document as rows that a computation may change, as the editor's
// grid is to the editor: the cells as the grid shows them (coordinates with 4 decimals).

#include "core/coordinaterows.h"
#include "tools/pointtable.h"

#include <vector>

namespace meridan::cli {

class TablePointRows final : public CoordinateRows {
public:
    explicit TablePointRows(std::vector<tools::TablePoint> points) : points_(std::move(points)) {}

    int rowCount() const override { return static_cast<int>(points_.size()); }
    std::string cellText(int row, int column) const override;
    void setCellText(int row, int column, const std::string& text) override;
    void removeRows(const std::vector<int>& rows) override;

    const std::vector<tools::TablePoint>& points() const { return points_; }

private:
    std::vector<tools::TablePoint> points_;
};

} // namespace meridan::cli
