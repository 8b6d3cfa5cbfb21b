/*
 * Rounds coordinates on their 0.1 mm integer: latticeUnits turns a value into units, roundedUnits
 * snaps those units to the step, and the result is either written with four decimals or divided
 * back to metres; roundedPoint applies this to each chosen axis.
 */
#include "tools/coordinaterounding.h"

#include "tools/planlattice.h"

#include <cstdlib>

namespace meridan::tools {
namespace {

std::int64_t roundedUnits(std::int64_t units, std::int64_t step)
{
    std::int64_t multiple = units / step;
    std::int64_t rest = units % step;
    if (rest < 0) { // floor division, so that the rest lies in [0, step)
        --multiple;
        rest += step;
    }
    // Example with a half-centimetre step of 50 and 20125 units: multiple 402, rest 25, so 2·25
    // equals the step and 402 is even, and the value stays at 20100 ("2.0100").
    if (2 * rest > step || (2 * rest == step && multiple % 2 != 0))
        ++multiple;
    return multiple * step;
}

std::string latticeText(std::int64_t units)
{
    // Negating in unsigned arithmetic keeps the most negative int64 value from overflowing.
    const std::uint64_t size = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string decimals = std::to_string(size % 10000);
    // Pads the fraction to four digits, so 5 units become "0005".
    decimals.insert(0, 4 - decimals.size(), '0');
    return (units < 0 ? "-" : "") + std::to_string(size / 10000) + "." + decimals;
}

} // namespace

std::int64_t RoundingStep::latticeStep() const
{
    static constexpr std::int64_t kWhole[] = {10000, 1000, 100, 10};
    // The enum value indexes the table, so Metre (0) gives 10000 and Millimetre (3) gives 10.
    const std::int64_t whole = kWhole[static_cast<int>(unit)];
    return half ? whole / 2 : whole;
}

std::string roundCoordinate(double value, RoundingStep step)
{
    return latticeText(roundedUnits(tools::latticeUnits(value), step.latticeStep()));
}

double roundedValue(double value, RoundingStep step)
{
    return static_cast<double>(roundedUnits(tools::latticeUnits(value), step.latticeStep())) / kLatticeUnitsPerMetre;
}

TablePoint roundedPoint(TablePoint point, RoundingAxes axes, RoundingStep step)
{
    if (axes.x)
        point.x = roundedValue(point.x, step);
    if (axes.y)
        point.y = roundedValue(point.y, step);
    if (axes.z && hasHeight(point.z))
        point.z = roundedValue(point.z, step);
    return point;
}

} // namespace meridan::tools
