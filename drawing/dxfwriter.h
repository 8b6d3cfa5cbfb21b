#pragma once
// The DXF writer: every drawing of the program (topography, wire model, profiles, overviews,
// coordinate drawings and comparisons) is an ASCII DXF file written through it.
//
// Typical use (the whole sequence; nothing else is needed):
//
//     DxfDrawingSetup setup;
//     setup.blockScale = s;        // drawing scale ÷ 500, rounded to 3 decimals
//     setup.ltScale = s / 2;       // the header's $LTSCALE
//     auto dxf = DxfWriter::open(path, setup, {{msgText(404), 3}});   // layer records
//     if (!dxf)
//         return false;            // the message has been shown, nothing was written
//     dxf->setLayer(msgText(389));
//     dxf->writeInsert("CFP", {x, y, 0}, true);
//     dxf->writeAttrib("CFP", number, {x + s, y + s, 0});
//     dxf->writeSeqend();
//     dxf->setLayer("7");
//     dxf->writePolyline2D(false);
//     dxf->writeVertex2D({x1, y1, 0});
//     dxf->writeVertex2D({x2, y2, 0}, bulge);
//     dxf->writeSeqend();
//     ...
//     return dxf->finish();        // false: the message has been shown, no file
//
// open() reads the four template pieces "dxf1.dat" ... "dxf4.dat" of the program folder (R2000,
// Windows-1252: the header, the tables with the text style "MERIDAN" and the linetypes, every
// block the drawings insert) and writes the header value, the layer records and the start of
// the entities. finish() closes what is still open, fills into the head what only the end
// knows (the extents of everything written as $EXTMIN/$EXTMAX and the limits, the opening
// view "*Active" centred on them, $HANDSEED one past the last handle, the layer count),
// appends the last piece and only then replaces the target: a drawing that fails halfway (or
// whose writer is destroyed without finish) leaves an older file of that name as it was.
// After a successful finish the files of the program folder's "shape" folder are copied
// beside the drawing when the setting `shapefiles` is on.
//
// Every entity and layer record written names its owner (group 330): the model space, the
// open INSERT or POLYLINE, the LAYER table of the templates. A polyline is written when it
// ends: a vertex on the one before it and a closing vertex on the first are left out, and a
// polyline of fewer than two distinct vertices is left out whole.
//
// Conventions: coordinates and sizes in drawing units (metres); the block scale multiplies
// inserts, attribute heights and hatch spacings; rotations and arc angles in degrees,
// counter-clockwise. Texts are UTF-8: a line break or control character becomes a blank, a
// character that Windows-1252 cannot hold is written as the DXF escape "\U+XXXX". Layer and
// block names are mended to valid names (forbidden characters <>/\":;?*|=,` and control
// characters become "_", blanks around are dropped, an empty layer is "0").
//
// Entity calls return false, writing nothing, when they are refused: a number that is not
// finite (a collinear bulge, a zero normal), an attribute without its INSERT, a vertex
// without its polyline. The caller reports the point; the rest of the drawing goes on.
// An INSERT with attributes and a POLYLINE are closed by writeSeqend(); a sequence that is
// still open when another entity or finish() comes is closed by the writer.

#include "drawing/geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

// One layer table record written by open(). Colour: the DXF colour number (1 red, 3 green,
// 6 magenta, 7 white/black, ...).
struct DxfLayer {
    std::string name;
    int colour = 7;
};

// Handles are the counter in upper-case hexadecimal. The first handle of a drawing is 30D41;
// after 401FF comes 409D0 and from there every handle is 2001 more than the one before.
// A drawing that would need a handle of the ceiling ($HANDSEED of the templates) or more is
// refused as a whole. The counter is 64 bits; the ceiling keeps handles within 32 bits,
// which some readers assume.
inline constexpr std::uint64_t kDxfFirstHandle = 0x30D41;
inline constexpr std::uint64_t kDxfHandleCeiling = 0xFFFFFFFF;

struct DxfDrawingSetup {
    double blockScale = 1.0; // scale factor of inserts and size base of texts
    double ltScale = 0.5;    // the header's $LTSCALE (usually half the block scale)
    // Where dxf1.dat ... dxf4.dat and the "shape" folder are; empty: the program folder.
    std::filesystem::path templateFolder;
    // Below kDxfHandleCeiling only to try the refusal without writing millions of entities.
    std::uint64_t handleCeiling = kDxfHandleCeiling;
};

// The handle that follows `handle` (see above).
std::uint64_t dxfHandleAfter(std::uint64_t handle);

// A layer or block name as DXF allows it (see the conventions above).
std::string dxfName(std::string_view name);

class DxfWriter {
public:
    // Reads the template pieces and opens the drawing. Nothing when a piece cannot be read
    // (message 707 with its path) or the drawing cannot be created (message 708); the target
    // is untouched then. Layers already declared by the templates, or earlier in `layers`
    // (compared without case), are declared once.
    static std::optional<DxfWriter> open(const std::filesystem::path& target, const DxfDrawingSetup& setup,
                                         const std::vector<DxfLayer>& layers = {});

    DxfWriter(DxfWriter&&) noexcept;
    DxfWriter& operator=(DxfWriter&&) noexcept;
    DxfWriter(const DxfWriter&) = delete;
    DxfWriter& operator=(const DxfWriter&) = delete;
    ~DxfWriter();

    // Group 8 of the following entities (mended as a layer name).
    void setLayer(std::string_view layer);
    const std::string& layer() const { return layer_; }
    // Scale of inserts, attribute and height-text heights, hatch spacings.
    void setBlockScale(double blockScale) { blockScale_ = blockScale; }
    double blockScale() const { return blockScale_; }

    // INSERT of `block` at `at`, scaled by the block scale; with attributes, the ATTRIBs
    // and a SEQEND follow.
    bool writeInsert(std::string_view block, Point3D at, bool withAttributes);
    // ATTRIB of the open INSERT: `value` under `tag` at `at`, 0.9 × block scale high.
    bool writeAttrib(std::string_view tag, std::string_view value, Point3D at);
    // Ends the open INSERT's attributes or the open polyline (on the current layer).
    // False when nothing is open.
    bool writeSeqend();

    // POLYLINE headers; the VERTEX entities and a SEQEND follow.
    bool writePolyline2D(bool closed);
    bool writePolyline3D(bool closed);
    // VERTEX of the open 2D polyline; `bulge` (tan of a quarter of the included angle,
    // negative clockwise) shapes the segment to the next vertex, 0 for a straight one.
    bool writeVertex2D(Point3D at, double bulge = 0.0);
    // VERTEX of the open 3D polyline.
    bool writeVertex3D(Point3D at);

    // TEXT at `at` (left end of the base line), `height` in drawing units, `rotation` in
    // degrees.
    bool writeText(std::string_view text, Point3D at, double height, double rotation);
    // A height value as TEXT with its decimal point at (x, y): `unit` "dm", "cm", "mm" or
    // "dmm" (1 ... 4 decimals), 0.9 × block scale high; at height z when `withHeight`,
    // else at 0. False for another unit. On a point that carries a symbol
    // (`besideSymbol`) the text stands clear of it instead, below right of the point where
    // a symbol's first attribute would stand.
    bool writeHeightText(Point3D at, std::string_view unit, bool withHeight, bool besideSymbol = false);

    // CIRCLE in plan at `centre`.
    bool writeCircle(Point3D centre, double radius);
    // CIRCLE in the circle's own plane (centre in its object coordinates, unit normal).
    bool writeCircle3D(const CCirkel& circle);
    // ARC in the arc's own plane (start and end angle in degrees).
    bool writeArc(const CArc& arc);

    // HATCH over the closed boundary P1 ... Pn (line edges, the last from Pn back to P1)
    // with the pattern of a material ("tiles", "asphalt", "bricks", "concrete", "gravel",
    // "Stone" or "stones", and the Dutch and German names of the catalogue); another name
    // writes the HATCH without a pattern definition. False for an empty boundary.
    bool writeHatch(std::string_view pattern, std::span<const Point2D> boundary);

    // Closes an open sequence, writes the last template piece and replaces the target.
    // False (message shown, target untouched) when the drawing could not be written.
    bool finish();

    // True once the writer has given up (a handle beyond the ceiling, a failed write):
    // later calls write nothing and finish() fails.
    bool failed() const { return failed_; }

private:
    struct Output;
    enum class Sequence { None, Attributes, Polyline2D, Polyline3D };

    explicit DxfWriter(std::unique_ptr<Output> output);

    std::optional<std::uint64_t> nextHandle();
    bool beginEntity(const char* type);
    bool writeEntityStart(const char* type, std::string_view ownerHandle, const std::string& layer);
    bool writeSequenceStart(const char* type, const std::string& layer);
    bool closeOpenSequence(const std::string& seqendLayer);
    bool writePolyline(bool closed, Sequence kind);
    bool writeVertex(Point3D at, double bulge, Sequence kind);
    bool writeOpenPolyline(Sequence kind);
    bool writeCircleEntity(Point3D centre, double radius);
    bool writeCircleOnNormal(Point3D centre, double radius, const CVector& normal);

    std::unique_ptr<Output> out_;
    std::string layer_ = "0";
    double blockScale_ = 1.0;
    std::uint64_t handle_ = kDxfFirstHandle - 1;
    std::uint64_t handleCeiling_ = kDxfHandleCeiling;
    Sequence open_ = Sequence::None;
    std::string openLayer_;        // of the open INSERT or POLYLINE
    std::uint64_t lastHandle_ = 0; // of the last entity begun
    std::uint64_t sequenceOwner_ = 0; // of the open INSERT or POLYLINE
    bool failed_ = false;
    bool finished_ = false;
};

} // namespace meridan
