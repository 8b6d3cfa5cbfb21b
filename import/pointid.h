#pragma once
// Point ids as instruments record them, and the point numbers of the measurement file.

#include <optional>
#include <string>
#include <string_view>

namespace meridan {

// The point number of an id of digits only (blanks around it ignored) with at most 8
// digits after its leading zeros; nothing for an id with letters or blanks inside, or a
// longer number, which would otherwise become a different point.
std::optional<long> numericPointId(std::string_view id);

// The reason of an incomplete row whose id is refused: message 2400 and the id.
std::string refusedPointIdReason(std::string_view id);

} // namespace meridan
