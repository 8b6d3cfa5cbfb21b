#pragma once
// Control stations and benchmarks found by their number at once, for computations that
// look points up for every record of a large job.

#include "core/records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

namespace meridan {

// A view on a list of control points (.cfp or .chp records) by point number. The list
// must outlive the lookup. When a number occurs more than once, the first record counts.
class PointLookup {
public:
    PointLookup() = default;
    explicit PointLookup(std::span<const CChp> points);

    const CChp* find(std::int32_t number) const;
    std::span<const CChp> points() const { return points_; }
    bool empty() const { return points_.empty(); }

private:
    std::span<const CChp> points_;
    std::unordered_map<std::int32_t, std::size_t> index_;
};

// A reference number (`verwijsnr`) read strictly as a point number: digits with an
// optional leading "-", blanks around allowed. "A12", "12.5" or an empty text are no number.
std::optional<std::int32_t> referenceNumber(std::string_view verwijsnr);

// A reference number as messages and reports quote it: a number with the leading blank of
// every number in a message, any other text after a blank as it stands (trimmed).
std::string referenceText(std::string_view verwijsnr);

} // namespace meridan
