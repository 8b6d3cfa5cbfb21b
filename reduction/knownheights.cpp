/*
 * Fills and checks the rows of the known-heights grid. knownHeightsRow prefills the text cells of
 * a track's two ends from the loaded benchmarks. On OK, acceptKnownHeights reads the edited z
 * cells back through knownHeightValue and stops at the first failing row with a warning.
 */
#include "reduction/knownheights.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"

#include <unordered_map>

namespace meridan {

namespace {

// A number not found among the benchmarks leaves x and y as the caller passed them (empty in a
// fresh row) and gets "?" for z. A found one whose z equals kUnknownHeight also gets "?".
void fillEnd(int number, const PointLookup& benchmarks, std::string& numberCell, std::string& x, std::string& y,
             std::string& z)
{
    numberCell = std::to_string(number);
    const CChp* known = benchmarks.find(number);
    if (known) {
        x = fixedText(known->x, 4);
        y = fixedText(known->y, 4);
    }
    z = known && known->z != kUnknownHeight ? fixedText(known->z, 4) : kUnknownHeightText;
}

// Blanks around the mark are ignored, so " ? " also counts as unknown.
bool isUnknownText(std::string_view zText) { return trimView(zText) == kUnknownHeightText; }

} // namespace

KnownHeightsRow knownHeightsRow(int track, int start, int end, const PointLookup& benchmarks)
{
    KnownHeightsRow row;
    row.track = track;
    fillEnd(start, benchmarks, row.startNumber, row.startX, row.startY, row.startZ);
    fillEnd(end, benchmarks, row.endNumber, row.endX, row.endY, row.endZ);
    return row;
}

std::optional<double> knownHeightValue(std::string_view zText)
{
    if (isUnknownText(zText))
        return kUnknownHeight;
    if (!isReal(zText))
        return std::nullopt;
    return realValue(zText);
}

bool acceptKnownHeights(const KnownHeightsEntry& entry)
{
    const auto& rows = entry.chosenRows();
    for (const KnownHeightsRow& row : rows) {
        if (!knownHeightValue(row.startZ) || !knownHeightValue(row.endZ)) {
            warning(msgText(870));
            return false;
        }
        if (isUnknownText(row.startZ) && isUnknownText(row.endZ)) {
            warning(msgText(872));
            return false;
        }
    }
    // One height per benchmark, wherever its number occurs.
    std::unordered_map<std::string, double> heights;
    // The first loop has already proved every z cell readable, so the dereference cannot meet an
    // empty value. A "?" enters the map as kUnknownHeight, so "?" for benchmark 501 in one row and
    // 10.5 in another fails with 871.
    const auto agrees = [&heights](const std::string& number, const std::string& zText) {
        const double z = *knownHeightValue(zText);
        const auto [at, inserted] = heights.try_emplace(trimText(number), z);
        return inserted || at->second == z;
    };
    for (const KnownHeightsRow& row : rows) {
        const std::string* failed = nullptr;
        if (!agrees(row.startNumber, row.startZ))
            failed = &row.startNumber;
        else if (!agrees(row.endNumber, row.endZ))
            failed = &row.endNumber;
        if (failed) {
            warning(numberText(integerValue(*failed).value_or(0)) + msgText(871));
            return false;
        }
    }
    return true;
}

} // namespace meridan
