/*
 * Decides when a point id as an instrument wrote it is a point number: the trimmed id must be
 * digits only, with at most 8 digits after its leading zeros. It also builds the report reason for
 * an id that is refused.
 */
#include "import/pointid.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "import/leadingnumber.h"

namespace meridan {
namespace {

constexpr int kMsgPointIdNotANumber = 2400; // "point id is not a number of at most 8 digits: "
constexpr std::size_t kPointNumberDigits = 8;

} // namespace

std::optional<long> numericPointId(std::string_view id)
{
    id = trimView(id);
    if (!allDigits(id))
        return std::nullopt;
    const std::size_t firstSignificant = id.find_first_not_of('0');
    // An id of zeros only gives 0, which the line builder refuses as point number 0.
    if (firstSignificant == std::string_view::npos)
        return 0;
    // "000012345678" keeps 8 digits and gives 12345678; "123456789" has 9 and is refused.
    if (id.size() - firstSignificant > kPointNumberDigits)
        return std::nullopt;
    return static_cast<long>(*digitsValue(id.substr(firstSignificant)));
}

std::string refusedPointIdReason(std::string_view id) { return msgText(kMsgPointIdNotANumber) + trimText(id); }

} // namespace meridan
