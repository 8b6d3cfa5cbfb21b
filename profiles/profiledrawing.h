#pragma once
// The profile drawing: every profile of a calculation drawn into one DXF drawing, stacked
// from top to bottom, each over its bar line with its dimension rows, and a report beside
// the drawing (the drawing's path with "log" appended).
//
//     // after checkProfileCodes, checkProfileLayers and the 3D detail computation:
//     ProfileDrawingJob job{calFile, dxfPath};
//     if (auto report = drawProfiles(computedPoints, job)) ...   // shown already
//
// drawProfiles asks the settings through host().editProfileDrawing (PRO_Draw), which may
// have the points edited (PRO_Grid); the profiles are then rebuilt and the dialog asked
// again.
//
// Drawing coordinates of a profile P: x is the station `x_dxf` (metres from the profile's
// first point), y = P.y + `y_dxf` with `y_dxf` = (z - refhoogte) × height scale; P.y is the
// bar line. Sizes derive from the text scale T: text height h_t = T ÷ 500 × 0.9, half row
// height r = T ÷ 100 × 1.5, caption room L = 2r left of the profile.

#include "core/records.h"
#include "profiles/profile.h"
#include "profiles/profiledrawingsettings.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

class DxfWriter;

struct ProfileDrawingJob {
    std::filesystem::path calFile; // the calculation: its .pro file and the report's title
    std::filesystem::path dxfPath; // the drawing
    std::filesystem::path proFile; // empty: the calculation's .pro (proFilePath)
    std::filesystem::path templateFolder; // dxf1.dat ... dxf4.dat; empty: the program folder
};

// The whole run from the computed points of the calculation (the profile points among
// them). The report, saved and shown; nothing when the run ended (message shown) or the
// dialog was cancelled (the .pro file is written then).
std::optional<std::string> drawProfiles(std::span<const CCpt> computed, const ProfileDrawingJob& job,
                                        std::string_view earlierLines = {});
// The same from profile points (a .pro file read back), without the selection.
std::optional<std::string> drawProfilesOfPoints(std::span<const CPro> points, const ProfileDrawingJob& job);

// A value with the unit's decimals, "." as decimal point, never "-0.00".
std::string unitText(double value, const ProfileDrawingParameters& parameters);

// Before drawing: reversal, computeProfile, then `hoogte` grows by the room of the extra
// line and of the dimension rows; `lengtenulpunt` and `hatchdikte` from the parameters.
void prepareProfile(CProfiel& profile, std::span<CPro> points, const ProfileDrawingParameters& parameters,
                    std::string& report);

// The level of the extra line for a profile, when there is one.
std::optional<double> extraLevelOf(const CProfiel& profile, const ProfileDrawingParameters& parameters);

// The bar lines (`y`) of the profiles to be drawn, stacked downwards from y 0 with 4r
// between a bar line and the top of the next profile's area.
void stackProfiles(std::span<CProfiel> profiles, const ProfileDrawingParameters& parameters);

// The layers a drawing of these profiles uses, for its layer table.
std::vector<std::string> profileDrawingLayers(std::span<const CProfiel> profiles, std::span<const CPro> points);

// One profile: lines per layer, symbols and dimension texts, the bar with its rows, then
// (with the points sorted by layer code) paving bands, water, the extra line and areas.
// Unknown object codes are shown and their lines appended to the report.
void drawProfile(DxfWriter& dxf, CProfiel& profile, std::span<CPro> points,
                 const ProfileDrawingParameters& parameters, std::optional<double> extraLevel, bool areas,
                 std::string& report);

// The partial areas between the area layer's surface and `level`, as texts over the
// extra line; sets `oppervlakte` in m² (above the level positive, below negative).
void drawAreas(DxfWriter& dxf, CProfiel& profile, std::span<const CPro> points,
               const ProfileDrawingParameters& parameters, double level);

} // namespace meridan
