#pragma once
// The files that the coordinate readers write: a coordinate file (.coo) starts with the
// header line (message 1536) and every line ends in "," (its empty info field); a
// control-station file (.cfp) has no header and ends in "; eof". A line holds the point
// number in 8 characters and x (east), y (north), z in 12 with 4 decimals, in metres.

#include <filesystem>
#include <string>
#include <string_view>

namespace meridan {

// A control-station file when the output path ends in "cfp", else a coordinate file.
bool isControlStationFile(const std::filesystem::path& output);

// The text before the first and after the last point line (with their CR LF).
std::string coordinateFileStart(bool controlStations);
std::string coordinateFileEnd(bool controlStations);

// Appends one point line with CR LF. When a number does not fit its column nothing is
// appended and the name of the field is returned ("puntnr", "x", "y", "z"); else empty.
std::string_view appendCoordinateLine(std::string& text, long puntnr, double x, double y, double z,
                                      bool controlStations);

} // namespace meridan
