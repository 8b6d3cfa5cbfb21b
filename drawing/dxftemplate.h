#pragma once
// The template pieces of the DXF writer ("dxf1.dat" ... "dxf4.dat"): reading them, what the
// writer needs to know of them (layers, handles, the owners of what it adds, the block
// boxes), and the head of a drawing filled in once its entities are known.

#include "drawing/dxfextents.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

// A text piece with CR LF line ends, whatever the file had (LF alone is accepted). Nothing
// when it cannot be read (message 707 with its path has been shown).
std::optional<std::string> readDxfTemplatePiece(const std::filesystem::path& path);

// One group pair of a piece: code and value without the blanks around them, and where the
// pair starts and where its value starts and ends in the piece.
struct DxfTemplatePair {
    std::string_view code;
    std::string_view value;
    std::size_t begin = 0;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};
std::vector<DxfTemplatePair> dxfTemplatePairs(std::string_view piece);

// Names compared without case (ASCII letters only, as DXF compares them).
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);

// What the writer takes from the pieces that come before the entities.
struct DxfTemplateFacts {
    std::set<std::string> layerNames; // the LAYER records, in lower case
    std::string layerTableHandle;     // owner of the layer records the writer adds
    std::string modelSpaceHandle;     // owner of the entities (the *Model_Space block record)
    std::string continuousLinetype = "Continuous"; // as the LTYPE table spells it
    std::uint64_t largestHandle = 0;
    std::map<std::string, DxfBlockBox> blocks; // by upper-case name
};
DxfTemplateFacts dxfTemplateFacts(std::string_view pieces);

// What the end of a drawing fills into its head.
struct DxfHeadValues {
    DxfExtents extents;        // empty: extents, limits and view stay as the template has them
    std::uint64_t handleSeed = 0;
};
// `head` is the text from the start of the file to the first entity: the header variables
// $EXTMIN, $EXTMAX (added before $LIMMIN when the template has none), $LIMMIN, $LIMMAX and
// $HANDSEED, the VPORT "*Active" centred on the extents with a height that shows them whole,
// and the count of the LAYER table (its records in the head).
void fillDxfHead(std::string& head, const DxfHeadValues& values);

} // namespace meridan
