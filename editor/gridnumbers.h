#pragma once
// The point numbers of the coordinate grid's rows as a point table (texts only, no
// coordinates), for the number checks and lookups of the tools in tools/.

#include <string_view>

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

namespace meridan::editor {

class clsGridEdit;

tools::PointTable gridNumbers(const clsGridEdit& grid);

// The first data row whose number cell is exactly `text`; -1 when there is none.
int findPointRow(const clsGridEdit& grid, std::string_view text);

} // namespace meridan::editor
