#pragma once
// The 0.1 mm lattice of the coordinate files: a coordinate with its 4 decimals is a whole
// number of lattice units, so distances between such points and a typed limit compare
// without the slack of binary fractions (100.1 − 100.0 is exactly 1000 units, not
// 0.09999999999999432 m).

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace meridan::tools {

inline constexpr double kLatticeUnitsPerMetre = 10000.0;

// Metres to the nearest lattice unit. Coordinates beyond ±10^14 m (no file holds them) are
// held at that bound.
inline std::int64_t latticeUnits(double metres)
{
    constexpr double kBound = 1e18;
    const double units = metres * kLatticeUnitsPerMetre;
    if (!(units < kBound))
        return units != units ? 0 : static_cast<std::int64_t>(kBound);
    if (!(units > -kBound))
        return -static_cast<std::int64_t>(kBound);
    return std::llround(units);
}

// A squared plan distance in lattice units², exact for every pair of file coordinates.
using LatticeSquare = __int128;

inline LatticeSquare squaredLatticeDistance(std::int64_t dx, std::int64_t dy)
{
    return static_cast<LatticeSquare>(dx) * dx + static_cast<LatticeSquare>(dy) * dy;
}

// A distance limit typed in metres. A limit on the lattice (at most 4 decimals, the common
// case) is compared exactly; a finer one against the distance in long double.
class LatticeDistance {
public:
    explicit LatticeDistance(double metres)
    {
        units_ = metres * kLatticeUnitsPerMetre;
        const double whole = std::round(units_);
        // A limit typed with 4 decimals lands within rounding noise of a whole unit.
        if (std::fabs(units_ - whole) <= 1e-6 * std::max(1.0, std::fabs(whole)) && std::fabs(whole) < 1e18) {
            units_ = whole;
            exact_ = true;
            whole_ = static_cast<std::int64_t>(whole);
        }
    }

    double units() const { return units_; }

    // Whether the limit exceeds the distance whose square is `squared` (lattice units²):
    // the distance is below the limit.
    bool exceeds(LatticeSquare squared) const
    {
        if (units_ <= 0)
            return false;
        if (exact_)
            return squared < static_cast<LatticeSquare>(whole_) * whole_;
        return static_cast<long double>(squared) < static_cast<long double>(units_) * units_;
    }

private:
    double units_ = 0;
    bool exact_ = false;
    std::int64_t whole_ = 0;
};

} // namespace meridan::tools
