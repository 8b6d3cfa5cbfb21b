/*
 * Indexes a list of control points by number once, so that find is a hash lookup instead of a
 * scan. It also reads reference texts as point numbers for such lookups.
 */
#include "drawing/pointlookup.h"

#include "core/formats.h"

namespace meridan {

PointLookup::PointLookup(std::span<const CChp> points) : points_(points)
{
    index_.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        index_.try_emplace(points[i].puntnr, i);
}

const CChp* PointLookup::find(std::int32_t number) const
{
    const auto found = index_.find(number);
    return found == index_.end() ? nullptr : &points_[found->second];
}

std::optional<std::int32_t> referenceNumber(std::string_view verwijsnr)
{
    const std::string_view text = trimView(verwijsnr);
    // A sign alone is accepted by the recogniser as 0; as a reference it names nothing.
    if (text.empty() || text == "-")
        return std::nullopt;
    return integerValue(text);
}

std::string referenceText(std::string_view verwijsnr)
{
    if (const auto number = referenceNumber(verwijsnr))
        return numberText(*number);
    // A text that is no number is trimmed and given the leading blank, so "A12" becomes " A12".
    return " " + trimText(verwijsnr);
}

} // namespace meridan
