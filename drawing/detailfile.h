#pragma once
// The computed-point file (.cpt) of the detail computation, as the topography export and
// meridan-cli detail-points write it, and the header it shares with the sorted files.

#include "core/records.h"

#include <filesystem>
#include <span>
#include <string>

namespace meridan {

// The three header lines of a computed-point file (.cpt, .sor, .sor3D), joined with CR LF
// and without a final line end: the title message `titleMessage` followed by the
// calculation path, ";processed on: " and today's date, and the column line.
std::string computedPointFileHeader(int titleMessage, const std::filesystem::path& calFile);

// Writes the coordinates of the detail points of `calFile` to `path`: the header, every
// computed point except the profile points (rc 82 and 83, which go to the .pro file),
// "; eof". False when the file could not be written (the message has been shown).
bool writeDetailPointFile(const std::filesystem::path& path, const std::filesystem::path& calFile,
                          std::span<const CCpt> points);

} // namespace meridan
