#pragma once
// The settings of a profile drawing as the dialog PRO_Draw holds them (texts, as typed),
// their checks, and the values the drawing reads from them. The dialog, meridan-cli and
// the tests share these checks.
//
//     ProfileDrawingFields fields = profileDrawingFields(set, proFile, dxfPath);
//     if (!host().editProfileDrawing(fields)) stop;            // cancelled
//     if (fields.opnieuw) rebuild from fields.editedPoints and ask again;
//     ProfileDrawingParameters p = *readProfileDrawingFields(fields);  // checked by OK
//
// Units: levels and heights in metres; hatch thickness in drawing units.

#include "core/records.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meridan {

struct ProfileSet;

// One row of the dialog's grid: profile number, its lowest z (not editable), the level of
// its bar line, reverse and draw.
struct ProfileDrawingRow {
    std::int32_t nummer = 0;
    std::string lowest;  // the profile's minz, 3 decimals
    std::string barLine; // refhoogte as typed
    bool reverse = false;
    bool draw = true;
};

enum class ProfileUnit { dm, cm, mm };

struct ProfileDrawingFields {
    std::string tekstschaal = "100";   // text scale T
    std::string hoogteschaal = "1";    // height scale H
    std::string hatchDikte = "0";      // extra thickness of paving bands
    std::string maatlaag = "0";        // dimension layers "0,1", at most 20 characters
    std::string oppervlaktelaag = "0"; // area layer
    std::string lengteoffset = "0";    // distance value at the origin
    bool extraHoogtelijn = false;      // extra level line
    std::string lijnhoogte = "0";      // its level E
    bool absoluut = true;              // E is a level (else a height above the bar line)
    bool oppervlakten = false;         // areas against the extra line
    ProfileUnit unit = ProfileUnit::cm;
    std::string laagste;               // overall lowest z of the profiles, 3 decimals
    std::string refhoogte;             // the bar-line field that "All" copies to every row
    std::vector<ProfileDrawingRow> rows;

    // For PRO_Grid: the points as handed to the dialog, the .pro file it rewrites and the
    // drawing its header names.
    std::vector<CPro> points;
    std::filesystem::path proFile;
    std::filesystem::path drawingPath;
    // Set when the user edited and saved the points: the profiles must be rebuilt from
    // `editedPoints` and the dialog shown again.
    bool opnieuw = false;
    std::vector<CPro> editedPoints;
};

inline constexpr std::size_t kMaxDimensionLayersLength = 20;

// The fields at their defaults, filled for `set`.
ProfileDrawingFields profileDrawingFields(const ProfileSet& set, const std::filesystem::path& proFile,
                                          const std::filesystem::path& drawingPath);

// "All": every row's bar line gets the bar-line field. False, changing nothing, when the
// field is not a valid level or lies above the lowest point (the dialog shows message 1413).
bool applyBarLineToAll(ProfileDrawingFields& fields);

// The checks of OK. The empty text when they pass, else the one message to show: 1412, or
// 1411 with the profile number, a line break and 1412.
std::string profileDrawingRefusal(const ProfileDrawingFields& fields);

// The values the drawing reads, from fields that pass the checks.
struct ProfileDrawingParameters {
    double textScale = 100;
    double heightScale = 1;
    double hatchThickness = 0;
    std::string dimensionLayers = "0";
    int areaLayer = 0;
    double lengthZero = 0;
    bool extraLine = false;
    double extraLevel = 0;
    bool relative = false;
    bool areas = false;
    ProfileUnit unit = ProfileUnit::cm;

    double textHeight() const { return textScale / 500.0 * 0.9; } // h_t
    double rowHalfHeight() const { return textScale / 100.0 * 1.5; } // r
    double captionRoom() const { return 2 * rowHalfHeight(); }      // L
    int decimals() const { return unit == ProfileUnit::dm ? 1 : unit == ProfileUnit::cm ? 2 : 3; }
};

std::optional<ProfileDrawingParameters> readProfileDrawingFields(const ProfileDrawingFields& fields);

// "dm", "cm" or "mm"; and back (nothing for another text).
const char* unitName(ProfileUnit unit);
std::optional<ProfileUnit> profileUnitOf(std::string_view name);

} // namespace meridan
