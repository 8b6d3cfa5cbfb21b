#pragma once
// The settings of the topography export as its two dialogs hold them (texts as typed):
// the drawing settings (CAL_Draw, the 2D drawing) and the wire-model settings (UTL_Scale,
// the 3D wire model), their checks, and the options the construction pass and the DXF
// writers read from them. The dialogs, meridan-cli and the tests share these checks.
//
//     TopographySettings fields = topographySettings();         // at first use; kept after
//     if (!host().editTopographySettings(fields)) stop;          // cancelled
//     // OK has passed topographySettingsRefusal(fields) == 0
//     ConstructionOptions c = constructionOptions(fields);
//     TopographyOptions o = topographyOptions(fields);
//
// Units: the tangent shift in metres, the tangent percentage in percent of the adjoining
// segment, the scale as the n of 1 : n.

#include "drawing/constructions.h"
#include "drawing/topography.h"

#include <string>
#include <string_view>

namespace meridan {

// CAL_Draw.
struct TopographySettings {
    std::string heightUnit = "cm";     // height texts "dm", "cm" or "mm" (1, 2 or 3 decimals)
    std::string tangentShift = "0.5";  // `tangentverschuiving`; topographySettings() fills margin 12
    std::string tangentPercent = "25"; // `procentTang`
    std::string scale = "200";         // `schaal`
    bool treeNames = false;            // `boomsoorten`
    bool pointNumbers = false;         // `puntnummers`
    bool useConversionList = false;    // `chkkruistabel`
    bool makeRectangular = true;       // `chkHaaks`
    bool heightTexts3d = false;        // `chkHoogtecijfers3d`
};

enum class WireModelArcs { as3dArc, polyline }; // `curve3d` / `curvepolyline`

// UTL_Scale.
struct WireModelSettings {
    std::string scale = "200";      // `schaal`
    bool pointNumbers = false;      // `chkPuntnummers`
    int heightDecimals = 0;         // height texts: 0 none, 2 or 3 decimals
    WireModelArcs arcs = WireModelArcs::as3dArc;
    bool makeRectangular = true;    // `chkHaaks`
    bool useConversionList = false; // `chkkruistabel`
};

// The drawing settings as they open the first time: the defaults with the tangent shift of
// settings margin 12 (a text starting with "." gets a leading "0").
TopographySettings topographySettings();

// The checks of OK: 0 when they pass, else the message number to show (1412 "Invalid input
// value(s)." for the drawing settings, 283 "Scale invalid" for the wire-model settings).
int topographySettingsRefusal(const TopographySettings& settings);
int wireModelSettingsRefusal(const WireModelSettings& settings);
// What the user is told of a refusal of the drawing settings: message 1412, then on a line
// of its own the first field refused, what it takes and the value typed
// ("Scale: a whole number from 1 to 10000 is expected: "2x""). Empty when they pass.
std::string topographySettingsRefusalText(const TopographySettings& settings);

// A scale 1 : n as typed: a whole number n from 1 to 10000.
bool isDrawingScale(std::string_view text);

// "dm", "cm" and "mm": the height units of the drawing settings.
bool isHeightUnit(std::string_view text);

// The values read from settings that pass their checks.
int scaleOf(const TopographySettings& settings);
int scaleOf(const WireModelSettings& settings);
// The block scale: scale / 500 rounded to 3 decimals (200 gives 0.4).
double blockScale(const TopographySettings& settings);
double blockScale(const WireModelSettings& settings);

// The options of the construction pass: margin 10 and the alphanumeric-code setting from
// the settings store, the rest from the dialog.
ConstructionOptions constructionOptions(const TopographySettings& settings);
ConstructionOptions constructionOptions(const WireModelSettings& settings);

// The options of the DXF writers; the conversion list is set by the caller.
TopographyOptions topographyOptions(const TopographySettings& settings);
WireModelOptions wireModelOptions(const WireModelSettings& settings);

} // namespace meridan
