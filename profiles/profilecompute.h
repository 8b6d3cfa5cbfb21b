#pragma once
// The computations on one profile before it is drawn: reversal, stations, drawing heights,
// the origin, the dimension rows and the spreading of dimension texts. Report lines are
// appended to a report text, each ending in CR LF.
//
// Stations (`x_dxf`) are horizontal distances in metres from the profile's first point:
// a cross profile (83) projects every point on the line from its first to its last point;
// a longitudinal profile (82) runs along the measured polyline.

#include "core/pointids.h"
#include "core/records.h"
#include "profiles/profile.h"

#include <span>
#include <string>
#include <string_view>

namespace meridan {

// The two scales of a profile drawing.
struct ProfileScales {
    double textScale = 100;  // denominator of the text scale
    double heightScale = 1;  // vertical exaggeration: drawing height = (z - refhoogte) × heightScale

    // The height of the dimension texts in drawing units: textScale ÷ 500 × 0.9.
    double textHeight() const { return textScale / 500.0 * 0.9; }
};

// Reverses the order of the profile's points within its range. A surface point (object
// code 91 or more) then takes the object code of the next surface point (code above 90) on
// its layer, as a paving code describes the stretch towards the next point; the last
// surface point of each layer keeps its code.
void reverseProfile(const CProfiel& profile, std::span<CPro> points);

// Sets `x_dxf`, `y_dxf`, `x_tekst` and `maat_blok` of the profile's points and `hoogte`,
// `delta_lengte`, `aantalmaatblokken` and `maatlagen` of the profile; `refhoogte` must be
// set. `dimensionLayers` is the layer list as typed ("0,1"): items are compared as they
// stand, untrimmed. Reports cross-profile points further left of the profile line than
// margin 9, a second origin and spreading that does not settle. A point that `ids` names
// is reported with its id beside the number.
void computeProfile(CProfiel& profile, std::span<CPro> points, const ProfileScales& scales,
                    std::string_view dimensionLayers, std::string& report, const PointIds& ids = {});

// Pushes apart the dimension texts (`x_tekst`) of surface points in one dimension row that
// stand closer than 0.99 text heights, to a pitch of 1.1 text heights, in at most 1000
// passes. Part of computeProfile.
void spreadDimensionTexts(const CProfiel& profile, std::span<CPro> points, double textHeight, std::string& report);

} // namespace meridan
