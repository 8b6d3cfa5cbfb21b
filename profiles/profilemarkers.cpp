/*
 * Writes the plan markers of the profiles into an open DXF file in three passes over the sorted
 * points: a polyline per profile, the height texts, then per profile a block with its label and a
 * line from start to end. forEachProfile cuts the points into runs of equal profile number, so
 * unsorted input would draw one profile as several.
 */
#include "profiles/profilemarkers.h"

#include "core/catalogue.h"
#include "drawing/dxfwriter.h"
#include "profiles/profile.h"

#include <string>

namespace meridan {
namespace {

// The runs of equal profile numbers, as [first, last] positions.
template <typename Each>
void forEachProfile(std::span<const CPro> points, Each each)
{
    std::size_t first = 0;
    // The loop runs one past the end so the last run is handed on at i == size; profile numbers 1,
    // 1, 2 give the runs [0, 1] and [2].
    for (std::size_t i = 1; i <= points.size(); ++i)
        if (i == points.size() || points[i].profielnr != points[first].profielnr) {
            each(points.subspan(first, i - first));
            first = i;
        }
}

Point3D plan(const CPro& point) { return {point.x, point.y, 0.0}; }

} // namespace

void drawProfileMarkers(DxfWriter& dxf, std::span<const CPro> sortedPoints, std::string_view heightUnit)
{
    if (sortedPoints.empty())
        return;

    dxf.setLayer("DUM");
    forEachProfile(sortedPoints, [&](std::span<const CPro> profile) {
        dxf.writePolyline2D(false);
        for (const CPro& point : profile)
            dxf.writeVertex2D(plan(point));
        dxf.writeSeqend();
    });

    // The first point of a profile carries its marker: its height stands clear of it.
    dxf.setLayer(msgText(1369));
    // Only the point just before is compared, so a repeated position further back still gets a
    // text; the last argument is true for the first point of each profile.
    for (std::size_t i = 0; i < sortedPoints.size(); ++i)
        if (i == 0 || !sortedPoints[i].zelfdeXYZ(sortedPoints[i - 1]))
            dxf.writeHeightText({sortedPoints[i].x, sortedPoints[i].y, sortedPoints[i].z}, heightUnit, false,
                                i == 0 || sortedPoints[i].profielnr != sortedPoints[i - 1].profielnr);

    // The markers use 1.5 times the current block scale, e.g. 2 becomes 3; the attribute stands
    // 0.6 of that size right of the point.
    const double drawingScale = dxf.blockScale();
    const double size = drawingScale * 1.5;
    dxf.setBlockScale(size);
    forEachProfile(sortedPoints, [&](std::span<const CPro> profile) {
        const CPro& first = profile.front();
        const bool cross = first.rc == kCrossProfile;
        dxf.setLayer(cross ? "83" : "82");
        dxf.writeInsert("83", plan(first), true);
        const std::string label = msgText(cross ? 422 : 423) + std::to_string(first.profielnr);
        dxf.writeAttrib(msgText(403), label, {first.x + 0.6 * size, first.y, 0.0});
        dxf.writeSeqend();
        dxf.writePolyline2D(false);
        dxf.writeVertex2D(plan(first));
        dxf.writeVertex2D(plan(profile.back()));
        dxf.writeSeqend();
    });
    dxf.setBlockScale(drawingScale);
}

} // namespace meridan
