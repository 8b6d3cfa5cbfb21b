#pragma once
// The point numbers of the coordinate grid's rows as a point table (texts only, no
// coordinates), for the number checks and lookups of the tools in tools/.

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

namespace meridan::editor {

class clsGridEdit;

tools::PointTable gridNumbers(const clsGridEdit& grid);

} // namespace meridan::editor
