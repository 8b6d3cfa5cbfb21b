#pragma once
// Intermediate points between consecutive rows of a coordinate table: each segment in equal
// parts, in parts of at most a length, or at a fixed length from its first row.
//
// Usage:
//   const auto list = withIntervalPoints(table.points(), chosen, {IntervalRule::FixedLength, 1.0});
//   if (!list) { warning(list.refusal().text()); return; }
//   replaceRows(*list);

#include "tools/pointtable.h"
#include "tools/refusal.h"

#include <span>
#include <vector>

namespace meridan::tools {

inline constexpr int kTooFewRecordsMessage = 5900; // "Niet genoeg punten"

enum class IntervalRule {
    EqualParts, // `value` parts
    MaximumLength, // d ÷ value + 0.5 rounded (halves to even) parts
    FixedLength, // points at value, 2·value, ... from the first row, at least 1 mm before the next
};

struct IntervalRequest {
    IntervalRule rule = IntervalRule::EqualParts;
    double value = 5; // parts, or metres
};

// The rows with the new points inserted after the first row of their segment: number "0",
// enabled, no info. A segment is divided when both of its rows are chosen and they lie more
// than 1 mm apart; in space, or in plan with a new point without height when either row has none.
// `chosen` holds one flag a row (enabled, and selected when the user chose a selection).
// Refusals: fewer than two rows (5900), a count or length of 0 or less (1412).
Outcome<std::vector<TablePoint>> withIntervalPoints(std::span<const TablePoint> rows, const std::vector<bool>& chosen,
                                                    const IntervalRequest& request);

} // namespace meridan::tools
