/*
 * Converts angles and distances as instruments write them into gon and metres. angleTextToGon
 * first parses the whole text as a number. It then either scales that number (gon, degrees, mil)
 * or splits the text at the point for sexagesimalDegrees. A result within the full-circle band
 * becomes 0.
 */
#include "import/units.h"

#include "core/formats.h"
#include "import/leadingnumber.h"

namespace meridan {

// Only 399.99995 up to, but not including, 400.00005 becomes 0; 400.0001 is returned unchanged.
double wrapFullCircle(double gon) { return gon >= 399.99995 && gon < 400.00005 ? 0.0 : gon; }

double degreesToGon(double degrees) { return degrees / 360.0 * 400.0; }

double milToGon(double mil) { return mil / 6400.0 * 400.0; }

double sexagesimalDegrees(std::string_view whole, std::string_view fraction, bool& valid)
{
    // "12.3" is 12 degrees 30 minutes: missing digits of MMSS are zeros on the right.
    char mmss[4] = {'0', '0', '0', '0'};
    for (std::size_t i = 0; i < 4 && i < fraction.size(); ++i)
        mmss[i] = fraction[i];
    const auto part = [&](std::size_t from, std::size_t count) {
        if (from < 4)
            return std::string_view(mmss + from, count);
        return from >= fraction.size() ? std::string_view{} : fraction.substr(from, count);
    };
    // With fraction "301525", mmss holds "3015": 30 minutes and 15 seconds. The decimals "25" then
    // add 0.2 and 0.05, giving 15.25 seconds.
    const double minutes = leadingReal(part(0, 2));
    double seconds = leadingReal(part(2, 2));
    const std::string_view decimals = part(4, std::string_view::npos);
    if (allDigits(decimals)) {
        double scale = 0.1;
        for (const char digit : decimals) {
            seconds += (digit - '0') * scale;
            scale /= 10.0;
        }
    }
    valid = minutes < 60.0 && seconds < 60.0;
    const double degrees = leadingReal(whole);
    // The sign is taken from the text, not the number, so "-0.30" (whole "-0") still gives -0.5
    // degrees. Minutes and seconds are added to the magnitude and the sign is applied last.
    const bool negative = trimView(whole).starts_with('-');
    const double magnitude = (negative ? -degrees : degrees) + minutes / 60.0 + seconds / 3600.0;
    return negative ? -magnitude : magnitude;
}

double angleTextToGon(std::string_view text, AngleUnit unit, bool& valid)
{
    text = trimView(text);
    const auto number = parseDouble(text);
    valid = number.has_value();
    if (!number)
        return 0.0;
    switch (unit) {
    case AngleUnit::Gon: return wrapFullCircle(*number);
    case AngleUnit::Degrees: return wrapFullCircle(degreesToGon(*number));
    case AngleUnit::Mil: return wrapFullCircle(milToGon(*number));
    // The text has already passed parseDouble, so here `valid` is overwritten only by the minutes
    // and seconds check.
    case AngleUnit::DegreesMinutesSeconds: {
        const std::size_t point = text.find('.');
        const std::string_view whole = text.substr(0, point);
        const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
        return wrapFullCircle(degreesToGon(sexagesimalDegrees(whole, fraction, valid)));
    }
    }
    return 0.0;
}

double distanceToMetres(double value, DistanceUnit unit)
{
    switch (unit) {
    case DistanceUnit::Metres: return value;
    case DistanceUnit::Feet: return value * kFootMetres;
    case DistanceUnit::UsSurveyFeet: return value * kUsSurveyFootMetres;
    }
    return value;
}

} // namespace meridan
