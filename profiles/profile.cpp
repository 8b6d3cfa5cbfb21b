/*
 * Reads the codes of profile points as numbers and checks them: an object code is trimmed, then
 * read by the drawing's code reading, and it is accepted only when its value is in one fixed list.
 */
#include "profiles/profile.h"

#include "core/formats.h"
#include "drawing/codes.h"

#include <algorithm>
#include <array>

namespace meridan {

double profileCodeValue(std::string_view tc) { return objectCodeValue(trimView(tc)); }

bool isProfileObjectCode(std::string_view tc)
{
    static constexpr std::array<double, 16> kCodes{0, 50, 51, 60, 61, 62, 77, 90, 91, 92, 93, 94, 95, 96, 98, 99};
    const double value = profileCodeValue(tc);
    return std::find(kCodes.begin(), kCodes.end(), value) != kCodes.end();
}

// When integerValue gives no value, the layer number is 0.
int layerNumber(const CPro& point) { return integerValue(point.lc).value_or(0); }

} // namespace meridan
