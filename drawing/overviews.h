#pragma once
// The three small overview drawings: the control stations and benchmarks of a project, the
// table of the symbols (blocks) its calculations used, and a drawing of a coordinate
// document. Each is written whole through the DXF writer or not at all, and each returns
// true only when a drawing was written (otherwise its message has been shown).
//
//     ControlOverview overview;
//     overview.stations = stations;            // the project's .cfp
//     overview.benchmarks = benchmarks;        // the project's .chp (may be empty)
//     overview.scale = 500;
//     if (writeControlOverviewDxf(path, overview)) ... offer to open it ...
//
//     if (!checkBlockOverview(usage)) stop;    // message 244: nothing to list
//     writeBlockOverviewDxf(path, usage, settings().blocks, usage.file().stem().string(), 500);
//
//     CoordinateDrawingSettings fields;        // the dialog's defaults, at every opening
//     if (!host().editCoordinateDrawingSettings(fields)) ...
//     writeCoordinateDrawing(path, enabledRecords, fields);
//
// Units: coordinates in metres, x east, y north; the scale is the n of 1 : n, and the block
// scale s = n ÷ 500 rounded to 3 decimals sizes every symbol, label and table cell. Every
// layer a drawing uses is declared in its layer table.

#include "core/blocklist.h"
#include "core/records.h"
#include "drawing/blockusage.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

// "dm", "cm", "mm" and "dmm": the units of height texts (1 ... 4 decimals).
bool isHeightTextUnit(std::string_view unit);

// --- Control overview ---------------------------------------------------------------------
// An absolute error ellipse of a station, as the network adjustment's report gives it.
struct StationEllipse {
    std::int32_t station = 0;
    double a = 0, b = 0; // semi-axes, m
    double bearing = 0;  // of the major axis, gon, clockwise from north
};

// Layer "CFP": block "CFP" at every station (x, y, 0) with its number (tag "CFP") at
// (x + s, y + s). Layer "CHP": block "88" at every benchmark (x, y, 0) with its number (tag
// "NUMBER") at (x + 2.1 s, y − s) and, with a height unit, its height as a height text.
// Layer "ELLIPSES": with ellipses, each as a closed polyline around its station, enlarged
// `ellipseEnlargement` times, and below the lowest station the text of message 6778 with
// the enlargement; an ellipse of a number that is no station is left out.
struct ControlOverview {
    std::span<const CChp> stations;
    std::span<const CChp> benchmarks;
    int scale = 500;
    // "dm", "cm", "mm" or "dmm": the benchmarks' heights as height texts on layer "HTXT";
    // empty: none. A benchmark without height gets no text.
    std::string benchmarkHeightUnit;
    std::span<const StationEllipse> ellipses;
    double ellipseEnlargement = 1000;
    std::filesystem::path templateFolder; // empty: the program folder
};

// No stations: warning 298 "No known control stations" and nothing is written.
bool writeControlOverviewDxf(const std::filesystem::path& path, const ControlOverview& overview);

// The name a control overview of `calculationPath` is proposed under: the path without
// ".cal" and without a trailing number of one or two digits, followed by message 592
// ("survey07.cal" gives "survey_controlpoints.dxf").
std::filesystem::path controlOverviewName(const std::filesystem::path& calculationPath);

// --- Block overview -----------------------------------------------------------------------
// The blocks that get a row, in order: every block 50 ... 99 used by any calculation of the
// record, except the height-text, benchmark and profile blocks 83 ... 89.
std::vector<int> blockOverviewRows(const BlockUsage& usage);

// Whether there is a table to draw: the current calculation used a block and some block
// gets a row. Otherwise warning 244 "No blocks found in export topography." and false.
bool checkBlockOverview(const BlockUsage& usage);

// The table of blocks, with the busy pointer while it is written: a row per block with its
// symbol (on the block's layer from `blocks`, "0" when that is empty or "<lc>"), its
// attribute names, its description and its number (layer "BLOCKS"), the frame and the title
// message 264 followed by `baseName` (layer "FRAME"). False after checkBlockOverview refused.
bool writeBlockOverviewDxf(const std::filesystem::path& path, const BlockUsage& usage, const BlockList& blocks,
                           std::string_view baseName, int scale, const std::filesystem::path& templateFolder = {});

// --- Coordinate drawing -------------------------------------------------------------------
// UTL_Scale2, the coordinate drawing's settings as the dialog holds them (the defaults are
// what it shows at every opening).
struct CoordinateDrawingSettings {
    std::string schaal = "200"; // 1 : n, a whole number 1 ... 10000
    bool chkNummer = true;      // the point number as the first label (ATT1)
    bool chkInfo = true;        // the record's info as the second label (ATT2)
    // Height texts: "dm", "cm", "mm", "dmm" (1 ... 4 decimals) or empty for none ("geen").
    std::string heightUnit = "cm";
    bool opt3d = false;         // at the points' heights instead of in the plane
    bool connectionLine = true; // the polyline through all points in document order
};

// The check of OK: 0 when it passes, else 283 "Scale invalid".
int coordinateDrawingSettingsRefusal(const CoordinateDrawingSettings& settings);
// The scale of settings that pass the check.
int scaleOf(const CoordinateDrawingSettings& settings);

// Layers "points" (colour 7), "connection" (colour 6) and, with a height unit, "HTXT": per
// record block "90" at (x, y, z in 3D else 0) with ATT1 (the number or empty) at (x + 0.6 s,
// y) and ATT2 (the info or empty) at (x + 0.6 s, y − 1.1 s), at the symbol's z; the height
// text; the open polyline through the records. A record without height gets no height text
// and stands at z 0 in 3D. No records: warning 719 and nothing is written.
bool writeCoordinateDrawing(const std::filesystem::path& path, std::span<const CCoo> records,
                            const CoordinateDrawingSettings& settings, const std::filesystem::path& templateFolder = {});

// The records without height, which a drawing with heights (3D or height texts) cannot
// place at their height.
std::size_t pointsWithoutHeight(std::span<const CCoo> records);

} // namespace meridan
