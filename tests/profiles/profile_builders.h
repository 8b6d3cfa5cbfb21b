/*
 * Builds CCpt and CPro records field by field, resets the shared settings the profile tests rely
 * on, and gathers one member from every record so a test can compare a whole column at once.
 */
#pragma once
// Small builders of computed and profile points for the profile tests.

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/records.h"
#include "core/settings.h"

#include <string>
#include <vector>

namespace meridan::testing {

// Coordinates default to 0 for tests that only look at codes.
inline CCpt computedPoint(int puntnr, const std::string& tc, const std::string& lc, int rc,
                          const std::string& verwijsnr, double x = 0, double y = 0, double z = 0)
{
    CCpt point;
    point.puntnr = puntnr;
    point.tc = tc;
    point.lc = lc;
    point.rc = rc;
    point.verwijsnr = verwijsnr;
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

inline CPro profilePoint(int profielnr, int puntnr, const std::string& tc, const std::string& lc, int rc,
                         double x = 0, double y = 0, double z = 0)
{
    CPro point;
    point.profielnr = profielnr;
    point.puntnr = puntnr;
    point.tc = tc;
    point.lc = lc;
    point.rc = rc;
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

// English texts, margin 9 at its default of 10 m, backups on.
inline void resetProfileSettings()
{
    setLanguage(kEnglish);
    setDecimillimetre(false);
    settings().margins = kMarginDefaults;
    settings().backup = true;
}

// fieldOf(points, &CPro::puntnr) gives the point numbers in record order; an empty vector gives an
// empty result.
template <typename Record, typename Field>
std::vector<Field> fieldOf(const std::vector<Record>& records, Field Record::*field)
{
    std::vector<Field> values;
    for (const Record& record : records)
        values.push_back(record.*field);
    return values;
}

} // namespace meridan::testing
