#pragma once
// The profile markers of the topographic drawing: where each profile of the calculation
// lies in the plan, with the heights of its points and a numbered marker at its start.
//
// Usage (inside a drawing whose DXF file is open, after its own entities):
//     std::vector<CPro> points = ...;     // sorted by profile number (sortProfilePoints)
//     drawProfileMarkers(dxf, points, "cm");
//
// Per profile (a run of points with the same `profielnr`): a 2D polyline through its points
// on layer "DUM"; the height of every point on layer "PROFPOINTS" (message 1369), a point
// whose x, y and z equal those of the point before it getting none; then, with texts 1.5
// times the drawing's size, block "83" at the profile's first point on layer "83" (cross
// profile, rc 83) or "82" (longitudinal, rc 82), its attribute "CP" or "LP" with the
// profile number, and a straight polyline on that layer from the first to the last point.
// Coordinates in metres, in plan (z 0); the writer's block scale is restored at the end.

#include "core/records.h"

#include <span>
#include <string_view>

namespace meridan {

class DxfWriter;

// `heightUnit`: "dm", "cm" or "mm" (1, 2 or 3 decimals of the height texts), as the
// topographic drawing's settings give it.
void drawProfileMarkers(DxfWriter& dxf, std::span<const CPro> sortedPoints, std::string_view heightUnit);

} // namespace meridan
