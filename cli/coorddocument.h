#pragma once
// The document of a coordinate tool on the command line: a coordinate file (.coo) or the
// calculation file of a GPS project (.cal, its x, y and z), read as a point table and
// written back as the editor saves it, after the backup the settings ask for.

#include "core/recordfiles.h"
#include "tools/pointtable.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace meridan::cli {

struct CoordinateDocument {
    tools::PointTable table;
    bool calculation = false;
    std::vector<CCal> calRecords; // of a calculation file: every field besides x, y, z
    CProjectSettings settings;    // of a calculation file: its header
};

// Nothing (message shown) when the file cannot be read, or is a calculation file that is
// not of a GPS project; `allowCalculation` false takes .coo files only.
std::optional<CoordinateDocument> readCoordinateDocument(const std::filesystem::path& path, bool allowCalculation);

// Writes the document with `points` (in table order) in place of its coordinates.
bool writeCoordinateDocument(const CoordinateDocument& document, const std::vector<tools::TablePoint>& points,
                             const std::filesystem::path& path);

} // namespace meridan::cli
