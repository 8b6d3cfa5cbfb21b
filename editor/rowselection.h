#pragma once
// The selection that the selection tools (limits, neighbouring points) leave in the grid.

#include <cstddef>
#include <vector>

namespace meridan::editor {

class MRD_Editor;

// The old selection cleared and the rows (0-based, ascending, as the document's point
// table counts them) selected, with one change of the grid. When there are none, the
// current row is selected, as the grid always has one, and message 1736 + 428 says that
// no point was found: a following row command would otherwise act on a row the search did
// not find. Returns whether rows were found.
bool selectFoundRows(MRD_Editor& editor, const std::vector<std::size_t>& rows);

} // namespace meridan::editor
