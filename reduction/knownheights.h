#pragma once
// The known-heights dialog of the benchmark computation ("Hoogtemerk invulscherm",
// CHP_Entry): one row per level track of the chosen face with its start and end benchmark,
// where the user types the heights that are known. The fields are plain data so that every
// front end can fill them: the editor's dialog, meridan-cli from its --height options, the
// tests directly (Host::editKnownHeights).

#include "core/records.h"
#include "drawing/pointlookup.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

// The z cell of an unknown height.
inline constexpr const char* kUnknownHeightText = "?";

// One grid row: texts as the grid shows them. x, y and z come from the loaded benchmark of
// that number, 4 decimals without blanks; x and y stay empty and z is "?" when the list does
// not know the benchmark or its height. Only the z cells are edited.
struct KnownHeightsRow {
    int track = 0; // 1, 2, ... within its face
    std::string startNumber, startX, startY, startZ;
    std::string endNumber, endX, endY, endZ;
};

struct KnownHeightsEntry {
    std::array<std::vector<KnownHeightsRow>, 2> rows; // the tracks of face I and of face II
    int face = 1;                 // the chosen face (Kijkerstand1 / Kijkerstand2)
    bool faceTwoEnabled = false;  // face II tracks exist
    bool levelling = false;       // continuous levelling: the coo-export frame is shown
    bool cooExport = false;       // chkCooExport "log opslaan in coo-formaat"

    std::vector<KnownHeightsRow>& chosenRows() { return rows[face == 2 ? 1 : 0]; }
    const std::vector<KnownHeightsRow>& chosenRows() const { return rows[face == 2 ? 1 : 0]; }
};

// A row for a track from benchmark `start` to benchmark `end` (their reference numbers),
// prefilled from the loaded benchmarks.
KnownHeightsRow knownHeightsRow(int track, int start, int end, const PointLookup& benchmarks);

// The OK check of the dialog over the rows of the chosen face: both z cells filled with a
// height or "?" (message 870), not both "?" (872), and one height per benchmark number
// wherever it occurs (871; heights compared as numbers, so "10.0" equals "10.0000"). The
// first failure is shown as a warning; false then.
bool acceptKnownHeights(const KnownHeightsEntry& entry);

// The height of a z cell: kUnknownHeight for "?"; nothing for a text that is neither.
std::optional<double> knownHeightValue(std::string_view zText);

} // namespace meridan
