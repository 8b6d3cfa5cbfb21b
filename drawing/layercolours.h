#pragma once
// The colours of the layers the drawings declare, in one table: the fixed layers of the
// topographic and profile drawings and the layers of the shipped block list each get a
// conventional colour of their own, so that control stations, staff symbols, height texts,
// crowns, utilities, rulers and dimensions can be told apart on the screen. Layers named
// by the catalogue are known in every language.

#include <string_view>

namespace meridan {

// The DXF colour number of a layer: its colour in the table, 7 (white/black) for another.
int layerColour(std::string_view layer);

} // namespace meridan
