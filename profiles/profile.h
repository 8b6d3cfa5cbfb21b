#pragma once
// Longitudinal and cross profiles: one CProfiel per profile, holding its range of the
// sorted profile-point array as indices, and the readings of the profile points' codes.
//
// How the profile drawing uses this folder (one run of a drawing):
//   std::string report = reportHeader(...);
//   auto set = buildProfiles(computedPoints, proFilePath(calFile), dxfPath, report); // profilepoints.h
//   // dialog: refhoogte / omkeren / tekenen per profile; after PRO_Grid edits:
//   //   set = rebuildProfiles(editedPoints, proFilePath(calFile), dxfPath, report);
//   for (CProfiel& profile : set->profiles) {
//       if (!profile.tekenen) continue;
//       if (profile.omkeren) reverseProfile(profile, set->points);             // profilecompute.h
//       computeProfile(profile, set->points, scales, dimensionLayers, report);
//       for (CPro& point : profile.range(set->points)) ... draw ...
//   }
// Indices stay valid however the points inside a range are reordered (reversal, the
// drawing's sort by layer); the arrays are rebuilt as a whole after an edit.
//
// Units: coordinates, stations and heights in metres; `y_dxf`, `hoogte` and `hatchdikte`
// in drawing units (metres times the height scale for heights).

#include "core/records.h"

#include <span>
#include <string_view>
#include <vector>

namespace meridan {

inline constexpr int kLongitudinalProfile = 82;
inline constexpr int kCrossProfile = 83;

inline bool isProfilePositioningCode(int rc) { return rc == kLongitudinalProfile || rc == kCrossProfile; }

class CProfiel {
public:
    std::int32_t nummer = 0;  // profile number
    std::int32_t soort = 0;   // 82 longitudinal, 83 cross profile: the rc of its first point
    // First and last position of its points in the sorted point array, 0-based, inclusive.
    std::size_t startindex = 0;
    std::size_t eindindex = 0;
    double minz = 0;          // lowest z of its points, m
    double refhoogte = 0;     // level of the bar line under the profile, m
    bool omkeren = false;     // draw reversed
    bool tekenen = true;      // draw at all
    double hoogte = 0;        // height of the drawing area above the bar line, drawing units
    double delta_lengte = 0;  // minus the station of the origin point; 0 without one, m
    std::int32_t aantalmaatblokken = 0; // number of dimension rows
    std::vector<std::int32_t> maatlagen; // layer number of each dimension row, row 1 first
    double lengtenulpunt = 0; // distance value written at the origin, m
    double hatchdikte = 0;    // extra thickness of the paving bands, drawing units
    double y = 0;             // drawing y of the bar line
    double oppervlakte = 0;   // signed area against the extra height line, m²

    std::size_t count() const { return eindindex - startindex + 1; }
    // The profile's points within the whole sorted array.
    std::span<CPro> range(std::span<CPro> points) const { return points.subspan(startindex, count()); }
    std::span<const CPro> range(std::span<const CPro> points) const { return points.subspan(startindex, count()); }
};

// The numeric reading of an object code ("05" is 5, an empty code 0), as the code system
// reads it.
double profileCodeValue(std::string_view tc);
inline double profileCodeValue(const CPro& point) { return profileCodeValue(point.tc); }

// Object codes 90 ... 99 are surface points: they carry dimension texts.
inline bool isSurfacePoint(const CPro& point) { return profileCodeValue(point) >= 90; }
// The origin of the distance scale: object code 0 (or empty).
inline bool isOriginPoint(const CPro& point) { return profileCodeValue(point) == 0; }
// Whether `tc` is one of the object codes a profile point may carry.
bool isProfileObjectCode(std::string_view tc);

// The layer number of a point: the numeric value of its layer code, 0 when it is empty.
// Layer codes are always compared by this number, so "5" and "05" are one layer.
int layerNumber(const CPro& point);
inline bool sameLayer(const CPro& a, const CPro& b) { return layerNumber(a) == layerNumber(b); }

} // namespace meridan
