#pragma once
// The units in which instruments record angles and distances, and their conversion to the
// program's own: gon (400 to the circle) and metres.

#include <string_view>

namespace meridan {

inline constexpr double kFootMetres = 0.3048;               // international foot
inline constexpr double kUsSurveyFootMetres = 1200.0 / 3937.0;

enum class AngleUnit {
    Gon,
    Degrees,               // decimal degrees, 360 to the circle
    DegreesMinutesSeconds, // DDD.MMSSss written as one number
    Mil,                   // 6400 to the circle
};

enum class DistanceUnit { Metres, Feet, UsSurveyFeet };

// A full circle within half a unit of the fourth decimal (399.99995 up to 400.00005 gon)
// is 0.
double wrapFullCircle(double gon);

// A reading in decimal degrees or mil as gon (not wrapped).
double degreesToGon(double degrees);
double milToGon(double mil);

// Degrees, minutes and seconds as decimal degrees: `whole` holds the degrees (a sign
// allowed), `fraction` the digits after the point, MMSS followed by decimals of the
// seconds. `valid` is false when the minutes or the seconds reach 60.
double sexagesimalDegrees(std::string_view whole, std::string_view fraction, bool& valid);

// An angle as written in the file ("123.4567", "-12.3015"), in `unit`, as gon, the full
// circle wrapped to 0. Nothing is checked beyond the DMS fields: `valid` is false when
// the text is no number or its minutes or seconds reach 60.
double angleTextToGon(std::string_view text, AngleUnit unit, bool& valid);

double distanceToMetres(double value, DistanceUnit unit);

} // namespace meridan
