/*
 * Moves the profile drawing dialog's values between text fields and numbers. profileDrawingFields
 * fills the fields from a profile set. profileDrawingRefusal checks them and names the first
 * fault. readProfileDrawingFields converts them only when that check finds none. Unit names map
 * both ways between ProfileUnit and "dm", "cm" and "mm".
 */
#include "profiles/profiledrawingsettings.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "profiles/profilepoints.h"

namespace meridan {
namespace {

// Levels are shown with three decimals and without padding.
std::string levelText(double z) { return trimText(formatField(z, 10, 3)); }

// Text that does not read as a real number counts as 0.
double real(const std::string& text) { return realValue(text).value_or(0.0); }

// The length limit applies to the untrimmed text. Each comma-separated item must read as an
// integer from 0 to 99, so "0,5,12" passes while "1,100" and "-1" fail.
bool validDimensionLayers(const std::string& text)
{
    if (text.size() > kMaxDimensionLayersLength)
        return false;
    const std::string_view list = trimView(text);
    if (list.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item = list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
        const std::optional<int> layer = isInteger(item) ? integerValue(item) : std::nullopt;
        if (!layer || *layer < 0 || *layer > 99)
            return false;
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

// Items 1 to 5 of the checks.
bool validValues(const ProfileDrawingFields& f)
{
    // The integer fields are read through real below, so the limits compare their numeric values.
    if (!isReal(f.hoogteschaal) || !isReal(f.lengteoffset) || !isReal(f.hatchDikte) || !isInteger(f.tekstschaal) ||
        !isInteger(f.oppervlaktelaag))
        return false;
    if (f.extraHoogtelijn && !isReal(f.lijnhoogte))
        return false;
    if (!validDimensionLayers(f.maatlaag))
        return false;
    const double h = real(f.hoogteschaal);
    const double t = real(f.tekstschaal);
    const double area = real(f.oppervlaktelaag);
    if (h < 0.0001 || h > 10000 || t < 1 || t > 10000 || area < 0 || area > 99)
        return false;
    // A relative extra line is an offset above each bar line, so it must be positive.
    if (f.extraHoogtelijn && !f.absoluut && real(f.lijnhoogte) <= 0)
        return false;
    return true;
}

bool validBarLine(const ProfileDrawingFields& f, const ProfileDrawingRow& row)
{
    if (!isReal(row.barLine) || real(row.barLine) > real(row.lowest))
        return false;
    return !(f.extraHoogtelijn && f.absoluut && real(row.barLine) >= real(f.lijnhoogte));
}

} // namespace

ProfileDrawingFields profileDrawingFields(const ProfileSet& set, const std::filesystem::path& proFile,
                                          const std::filesystem::path& drawingPath)
{
    ProfileDrawingFields fields;
    fields.laagste = levelText(set.lowestZ);
    fields.refhoogte = fields.laagste;
    for (const CProfiel& profile : set.profiles)
        fields.rows.push_back({profile.nummer, levelText(profile.minz), fields.laagste, false, true});
    fields.points = set.points;
    fields.proFile = proFile;
    fields.drawingPath = drawingPath;
    return fields;
}

// The common bar line must not exceed the set's lowest level. When it does, false is returned and
// every row stays unchanged.
bool applyBarLineToAll(ProfileDrawingFields& fields)
{
    if (!isReal(fields.refhoogte) || real(fields.laagste) < real(fields.refhoogte))
        return false;
    for (ProfileDrawingRow& row : fields.rows)
        row.barLine = fields.refhoogte;
    return true;
}

// An empty text means accepted. A row fault names the profile number on a line before the general
// message.
std::string profileDrawingRefusal(const ProfileDrawingFields& fields)
{
    if (!validValues(fields))
        return msgText(1412);
    for (const ProfileDrawingRow& row : fields.rows)
        if (!validBarLine(fields, row))
            return msgText(1411) + std::to_string(row.nummer) + "\n" + msgText(1412);
    return {};
}

std::optional<ProfileDrawingParameters> readProfileDrawingFields(const ProfileDrawingFields& f)
{
    if (!profileDrawingRefusal(f).empty())
        return std::nullopt;
    ProfileDrawingParameters p;
    p.textScale = real(f.tekstschaal);
    p.heightScale = real(f.hoogteschaal);
    p.hatchThickness = real(f.hatchDikte);
    p.dimensionLayers = f.maatlaag;
    p.areaLayer = static_cast<int>(real(f.oppervlaktelaag));
    p.lengthZero = real(f.lengteoffset);
    p.extraLine = f.extraHoogtelijn;
    p.extraLevel = f.extraHoogtelijn ? real(f.lijnhoogte) : 0.0;
    p.relative = !f.absoluut;
    // Areas are measured against the extra line, so they are only drawn when that line is drawn.
    p.areas = f.extraHoogtelijn && f.oppervlakten;
    p.unit = f.unit;
    return p;
}

// Any unit other than dm and mm, cm included, gives "cm".
const char* unitName(ProfileUnit unit)
{
    switch (unit) {
    case ProfileUnit::dm: return "dm";
    case ProfileUnit::mm: return "mm";
    case ProfileUnit::cm: break;
    }
    return "cm";
}

// Only the exact lower-case names match.
std::optional<ProfileUnit> profileUnitOf(std::string_view name)
{
    if (name == "dm")
        return ProfileUnit::dm;
    if (name == "cm")
        return ProfileUnit::cm;
    if (name == "mm")
        return ProfileUnit::mm;
    return std::nullopt;
}

} // namespace meridan
