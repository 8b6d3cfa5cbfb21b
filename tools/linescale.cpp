/*
 * Turns a typed position or an easting into a line enlargement in mm/km. The national-grid formula
 * reads its text through kilometres, and the transverse Mercator one takes numbers that are
 * already parsed.
 */
#include "tools/linescale.h"

#include "core/formats.h"

#include <cmath>
#include <optional>
#include <string>

namespace meridan::tools {
namespace {

constexpr double kOriginXKm = 155;
constexpr double kOriginYKm = 463;
constexpr double kSquareDivisor = 1629;
constexpr double kCentralTerm = 9.2;
constexpr double kEarthRadiusKm = 6381;

std::optional<double> kilometres(std::string_view text)
{
    std::string typed(text);
    for (char& c : typed)
        if (c == ',')
            c = '.';
    if (!isReal(typed))
        return std::nullopt;
    const auto value = realValue(typed);
    // The range is 0 to 1000 km inclusive; a text that realValue cannot read also gives nothing,
    // and the caller then refuses with message 301.
    if (!value || *value < 0 || *value > 1000)
        return std::nullopt;
    return value;
}

} // namespace

Outcome<int> lineEnlargementFromPosition(std::string_view xKm, std::string_view yKm)
{
    const auto x = kilometres(xKm);
    const auto y = kilometres(yKm);
    if (!x || !y)
        return Refusal::of(kInvalidLineScaleInput);
    const double dx = *x - kOriginXKm;
    const double dy = *y - kOriginYKm;
    // At x = 195.3, y = 463: 40.3² = 1624.09, ÷ 1629 gives 0.99699, minus 9.2 is −8.2030, and
    // times 10 rounds to −82.
    return static_cast<int>(std::lround(10 * ((dx * dx + dy * dy) / kSquareDivisor - kCentralTerm)));
}

int transverseMercatorLineEnlargement(double eastingKm, double falseEastingKm, double centralScale)
{
    const double scale = centralScale * std::cosh((eastingKm - falseEastingKm) / (centralScale * kEarthRadiusKm));
    // On the central meridian with k0 = 0.9996, cosh(0) = 1, so the result is −400.
    return static_cast<int>(std::lround((scale - 1) * 1e6));
}

} // namespace meridan::tools
