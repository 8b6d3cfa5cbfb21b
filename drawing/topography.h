#pragma once
// The topographic drawing (2D map) and the 3D wire model of a calculation's drawing list.
//
// Usage (the topography export; the options come from the drawing or wire-model settings):
//     TopographyOptions options;             // scale, height unit, tree names, point numbers
//     options.conversion = useList ? &conversionList : nullptr;
//     TopographyInput input;
//     input.drawingList = list.points;       // after linkAttributes (attributes.h)
//     input.profilePoints = sortedProfilePoints;
//     input.controlStations = stations;      // the project's control stations
//     input.blocks = &settings().blocks;
//     input.treeNames = settings().treeNamesLoaded ? &settings().treeNames : nullptr;
//     input.drawProfileMarkers = drawProfileMarkers;   // profiles/profilemarkers.h
//     if (!writeTopographyDxf(dxfPath, input, options, report)) stop;
//
//     WireModelOptions wire;                 // scale, point numbers, height decimals
//     if (!writeWireModelDxf(dxfPath, input, wire, report)) stop;   // false for an empty list
//
// Both append their findings to `report` (lines ending in CR LF): symbols whose block-list
// entry has no description, reserved codes, layer names that DXF does not allow. They return
// false only when the drawing could not be written (the message has been shown). Every layer
// the drawing uses is declared in its layer table; every block it inserts is defined by the
// templates (data/dxf3.dat).
//
// Units: coordinates in metres, x east, y north; the block scale is the drawing scale ÷ 500,
// rounded to 3 decimals, and every symbol and text size is a multiple of it.

#include "core/blocklist.h"
#include "core/records.h"
#include "core/treenames.h"
#include "drawing/layerconversion.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace meridan {

class DxfWriter;

struct TopographyOptions {
    int schaal = 200;             // drawing scale 1 : n
    std::string heightUnit = "cm"; // height texts: "dm", "cm" or "mm"
    bool boomsoorten = false;     // tree names on the tree labels and as their layers
    bool puntnummers = false;     // a point-number symbol at every point
    bool hoogtecijfers3d = false; // height texts at the point's height instead of 0
    const LayerConversionList* conversion = nullptr; // the conversion list when it is used
    std::filesystem::path templateFolder;            // empty: the program folder
};

struct WireModelOptions {
    int schaal = 200;
    bool puntnummers = false;
    int heightDecimals = 0; // height texts of the "86" points: 0 none, 2 or 3
    const LayerConversionList* conversion = nullptr;
    std::filesystem::path templateFolder;
};

struct TopographyInput {
    std::span<const CCpt> drawingList;     // in drawing order, attr_index and target89 filled
    std::span<const CPro> profilePoints;   // sorted by profile (2D only)
    std::span<const CChp> controlStations; // 2D only
    const BlockList* blocks = nullptr;     // nothing: an empty block list
    const TreeNameList* treeNames = nullptr; // nothing: no tree-name list in use
    // Draws the markers of the profile points (2D only) into the open drawing.
    std::function<void(DxfWriter&, std::span<const CPro>, std::string_view heightUnit)> drawProfileMarkers;
};

// The block scale of a drawing scale 1 : n (200 gives 0.4).
double blockScaleOf(int schaal);

bool writeTopographyDxf(const std::filesystem::path& path, const TopographyInput& input,
                        const TopographyOptions& options, std::string& report);

bool writeWireModelDxf(const std::filesystem::path& path, const TopographyInput& input,
                       const WireModelOptions& options, std::string& report);

} // namespace meridan
