#pragma once
// A strict structural check of a DXF file as the program writes them (R2000, ASCII). The
// readers that open our drawings (AutoCAD, LibreCAD, ezdxf, GDAL) each forgive different
// faults; this check forgives none of them, so every drawing test runs its output through it:
//
//     EXPECT_THAT(checkDxf(path), ::testing::IsEmpty());
//
// It checks: CR LF lines in group pairs with integer codes; the sections in R2000 order and
// EOF at the end; $ACADVER AC1015 and $HANDSEED; every handle hexadecimal, unique and below
// $HANDSEED; numbers of real and integer groups in plain decimal notation (no exponent, no
// NaN, at most 15 significant digits); table records unique without case; layer names valid
// (none of <>/\":;?*|=,` or control characters); the linetype of every layer and entity and
// the text style of every text defined; every block with its BLOCK_RECORD and the reverse;
// every INSERT's block defined, and its attribute tags among the block's ATTDEFs; POLYLINE
// followed by its VERTEX entities and one SEQEND, an INSERT with attributes by its ATTRIBs
// and one SEQEND, and no VERTEX, ATTRIB or SEQEND anywhere else; the owner (group 330) of
// every table record is its table, of every entity the model space, of every VERTEX, ATTRIB
// and SEQEND its POLYLINE or INSERT; every table counts its records.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::testing {

// The faults found, one text each ("line 812: INSERT of undefined block \"57\""); empty for a
// sound file. A file that cannot be read gives one fault.
std::vector<std::string> checkDxf(const std::filesystem::path& path);
std::vector<std::string> checkDxfText(std::string_view bytes);

// The group pairs of a DXF text (line ends removed, codes as written), for tests that look
// at single entities.
struct DxfPair {
    std::string code;
    std::string value;
};
std::vector<DxfPair> dxfPairs(std::string_view bytes);

// The lines of the ENTITIES section (between "ENTITIES" and its ENDSEC), without line ends:
// what the writer wrote between the third and the fourth template piece.
std::vector<std::string> dxfEntityLines(std::string_view bytes);

} // namespace meridan::testing
