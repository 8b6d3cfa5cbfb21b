#pragma once
// The files of the network adjustment program MOVE3, so that a control network can also be
// adjusted rigorously outside the program: the observations of the station set-ups (.obs)
// after a control computation, and the control stations (.tco) with the adjustment's
// project file (.prj) when the station list is saved. Both run only with the setting
// `movefiles` on.
//
// One decision on the dimension holds for all three files: 3D when "Hoogtes in MOVE" is
// ticked and every control station has a height, else 2D. A 2D coordinate file holds no
// heights at all, so that an unknown height never reaches MOVE3 as a number.
//
// Point numbers go out as whole numbers from 1 to 99999999 (a target "002" is point 2,
// as the traverse reads it); anything else stops the export before a file is written.

#include "core/records.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace meridan {

// Positioning codes of the auxiliary control-point computation: check and auxiliary
// directions, written beside the face directions in auxiliary mode.
inline constexpr int kRcAuxiliaryPoint = 48;

struct NetworkExportOptions {
    int face = 1;               // a control computation's face: directions 45 (1) or 46 (2)
    bool auxiliary = false;     // directions 45, 46, 48 and 49, each target once per set-up in face I
    bool heightsInMove = false; // the box "Hoogtes in MOVE"
};

// Distance from the origin of the Dutch national grid below which a network is in RD.
inline constexpr double kRdRadius = 300000.0;

// "job01.cal" gives "job01.obs"; the station files go beside the open document, whatever
// its extension ("job01.cal" gives "job01.tco" and "job01.prj").
std::filesystem::path moveObservationPath(const std::filesystem::path& calFile);
std::filesystem::path moveCoordinatePath(const std::filesystem::path& document);
std::filesystem::path moveProjectPath(const std::filesystem::path& document);

// 3 when `heightsInMove` and every station has a height, else 2.
int moveDimension(std::span<const CChp> stations, bool heightsInMove);

// writeMOVE: the observation file of the calculation's records (its enabled ones, in
// order). Nothing with `movefiles` off; message 298 without the project's control-station
// file `cfpFile`; message 1906 when the box is ticked but a station's height is unknown.
// A refused number ends the export without a file (its message shown). Gives the file
// written.
std::optional<std::filesystem::path> writeMOVE(const std::filesystem::path& calFile, std::span<const CCal> records,
                                               const std::filesystem::path& cfpFile,
                                               const NetworkExportOptions& options);

// The coordinate and project files of the control stations beside `document` (the caller
// checks `movefiles`). Gives the files written: both, or none after message 708 (a file
// already written stays).
std::vector<std::filesystem::path> writeMoveStationFiles(const std::filesystem::path& document,
                                                         std::span<const CChp> stations, bool heightsInMove);

} // namespace meridan
