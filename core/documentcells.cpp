/*
 * Builds the header and cell texts for the three record kinds. Each cell function returns exactly
 * as many texts, in the same order, as the header function with the same `gps` choice. That is 9
 * or 11 for measurements, 12 or 14 for calculations, and 5 for coordinates. Measurements and
 * calculations share the first six columns. Calculations add two count columns after those six and
 * end with the info column.
 */
#include "core/documentcells.h"

#include "core/catalogue.h"
#include "core/formats.h"

namespace meridan {
namespace {

// formatField without the padding: the same text as trimming it, without making the padding
// first (a million rows fill the grid at once).
std::string number(double value, int /*width*/, int decimals) { return fixedText(value, decimals); }
// Whole numbers are written in plain decimal with no padding.
std::string number(long long value) { return std::to_string(value); }

std::vector<std::string> firstSixHeaders()
{
    // The header texts are read from the catalogue at every call, so they follow the current
    // language.
    return {msgText(464), msgText(465), msgText(466), msgText(467), msgText(468), msgText(469)};
}

} // namespace

std::vector<std::string> mesHeaders(bool gps)
{
    std::vector<std::string> headers = firstSixHeaders();
    if (gps)
        headers.insert(headers.end(), {"x", "y", "z"});
    else
        headers.insert(headers.end(), {"Hz (grad)", "V (grad)", "SD (m)", "ppm", "MM"});
    return headers;
}

std::vector<std::string> calHeaders(bool gps)
{
    std::vector<std::string> headers = firstSixHeaders();
    headers.insert(headers.end(), {msgText(476), msgText(477)});
    if (gps)
        headers.insert(headers.end(), {"x", "y", "z", msgText(478)});
    else
        headers.insert(headers.end(), {"Hz (grad)", "V (grad)", "SD (m)", "ppm", "MM", msgText(478)});
    return headers;
}

std::vector<std::string> cooHeaders() { return {msgText(464), "x", "y", "z", msgText(478)}; }

std::vector<std::string> mesCells(const CMes& r, bool gps)
{
    // The width arguments here have no effect. Only the decimals count, and those for maat, sd and
    // mm come from the settings functions at each call.
    std::vector<std::string> cells{number(r.puntnr), r.tc.str(), trimText(r.lc), number(r.rc),
                                   number(r.maat, 7, maatDecimals()), r.verwijsnr.str()};
    if (gps) {
        cells.insert(cells.end(), {number(r.x, 11, 4), number(r.y, 11, 4), number(r.z, 11, 4)});
    } else {
        cells.insert(cells.end(), {number(r.hz, 8, 4), number(r.V, 8, 4), number(r.sd, 9, sdDecimals()),
                                   number(r.ppm), number(r.mm, 5, mmDecimals())});
    }
    return cells;
}

std::vector<std::string> calCells(const CCal& r, bool gps)
{
    std::vector<std::string> cells{number(r.puntnr), r.tc.str(), trimText(r.lc), number(r.rc),
                                   number(r.maat, 7, maatDecimals()), r.verwijsnr.str(),
                                   number(static_cast<long long>(r.stam)), number(static_cast<long long>(r.kroon))};
    if (gps) {
        cells.insert(cells.end(), {number(r.x, 11, 4), number(r.y, 11, 4), number(r.z, 11, 4), r.info.str()});
    } else {
        cells.insert(cells.end(), {number(r.hz, 8, 4), number(r.V, 8, 4), number(r.sd, 9, sdDecimals()),
                                   number(r.ppm), number(r.mm, 5, mmDecimals()), r.info.str()});
    }
    return cells;
}

std::vector<std::string> cooCells(const CCoo& r)
{
    // The info text goes in as it stands, unlike the calculation's info, which is passed through
    // str().
    return {number(r.puntnr), number(r.x, 12, 4), number(r.y, 12, 4), number(r.z, 12, 4), r.info};
}

} // namespace meridan
