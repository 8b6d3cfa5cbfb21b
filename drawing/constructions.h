#pragma once
// The construction pass between the detail computation and the drawing: the computed
// points (CCpt, as computeDetailPoints returns them, profile points already removed)
// become the drawing list, new copies in drawing order. Line objects come first, one
// line identifier after the other, then the symbols by block number. Rectangles are
// completed from three measured corners, arcs and circles checked, arc end points moved
// so that arcs run tangent into their straight neighbours; the wire model keeps only
// points with a height (rc 85), splits lines where heights are missing and can replace
// arcs and circles by polylines. Findings are report lines; nothing stops the pass.
//
// Usage (the topography export and the wire model):
//     ConstructionOptions options = constructionOptionsFromSettings();
//     options.square = drawingSettings.chkHaaks;          // the dialog's fields
//     options.maxTangentPercent = drawingSettings.procentTang;
//     DrawingList list = buildDrawingList2D(detailPoints, options);   // or ...3D
//     processReport += list.report;
//     writeSortedFile(sideFilePath(cal, ".cal", ".sor"), cal, list.points, false);
//     for (const CCpt& point : list.points) ...   // draw in this order
//
// Drawing-list conventions a drawing writer relies on:
// - a line object is a run of consecutive points of one line identifier that begins with
//   a start ("." + identifier); vertices "0", arc middles "1", arc ends "2", third circle
//   points "3" and a close "-" follow; rectangles arrive completed as four vertices
//   D (start), A, C, E, and a close after them has become a vertex at D;
// - "77" marks a construction dummy (a rectangle or arc that could not be drawn);
// - in 2D the fourth corner of a rectangle has height 9999.9999 (no height);
// - in the wire model every line object starts with its start point.
// Coordinates are metres (x east, y north, z up), as in CCpt.

#include "core/records.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// The options of one pass: the drawing settings (2D) or wire-model settings (3D) fill
// them; constructionOptionsFromSettings gives the values the settings store holds.
struct ConstructionOptions {
    // Maximum tangent shift in metres (`tangentverschuiving`, settings margin 12); 0 switches
    // the whole arc pass of the 2D list off.
    double maxTangentShift = 0.5;
    // Maximum tangent shift as a percentage of the adjoining straight segment (`procentTang`).
    double maxTangentPercent = 25.0;
    // Square rectangles ("Haaks maken", `chkHaaks`); in 3D also whether rectangles are
    // completed at all.
    bool square = true;
    // 3D only: arcs and circles replaced by polylines (`curvepolyline`) instead of kept for
    // 3D arc and circle entities (`curve3d`).
    bool arcsAsPolylines = false;
    // Shorter chord / longer chord of an arc below this fraction is reported (margin 10).
    double chordRatio = 0.25;
    // Line identifiers "A" ... "Z" (10 ... 35) besides "1" ... "9".
    bool alphanumericCodes = false;
};

// Margins 12 and 10 and the alphanumeric-code setting of the current settings; the
// tangent percentage 25, squaring on and arcs kept, as the dialogs open.
ConstructionOptions constructionOptionsFromSettings();

struct DrawingList {
    std::vector<CCpt> points;
    std::string report; // report lines, each ending in CR LF
};

// The drawing list of the topographic drawing.
DrawingList buildDrawingList2D(std::span<const CCpt> detailPoints, const ConstructionOptions& options);

// The drawing list of the 3D wire model: only points with rc 85 (a computed height).
DrawingList buildDrawingList3D(std::span<const CCpt> detailPoints, const ConstructionOptions& options);

// Completes the rectangle whose third corner E is list[k], with the first corner A at
// k - 2 and the right-angle corner C at k - 1; list[k + 1] is the place of the fourth
// corner. With `square` the three corners are squared first (1 mm steps while the
// Pythagoras excess is beyond 0.002 m; in 3D with all three coordinates) and a report
// line gives the fourth corner and the number of steps. Afterwards k - 2 ... k + 1 hold
// D, A, C, E: D = A + E - C, a copy of A's record keeping the start code (in 2D with
// height 9999.9999, in 3D D.z = A.z + E.z - C.z), and A and E with C's object code.
// The caller has made sure that 2 <= k < list.size() - 1 and that no two corners coincide.
void completeRectangle(std::span<CCpt> list, std::size_t k, bool is3D, bool square, std::string& report);

// Writes the sorted coordinate file of a calculation: the .sor (2D) or .sor3D header
// naming `calFile`, the date and the column line, then the drawing list and "; eof".
// On failure message 1092 "Error at saving coordinates." follows the file layer's own
// message and false is returned.
bool writeSortedFile(const std::filesystem::path& path, const std::filesystem::path& calFile,
                     std::span<const CCpt> drawingList, bool is3D);

} // namespace meridan
