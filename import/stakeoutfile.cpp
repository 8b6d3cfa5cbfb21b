#include "import/stakeoutfile.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/pointids.h"

namespace meridan {
namespace {

constexpr int kMsgValueDoesNotFit = 5500; // "A value does not fit the file format, nothing was written: point"

} // namespace

std::string_view instrumentPointId(const PointIds& ids, long puntnr, std::size_t width)
{
    const std::string* id = ids.id(puntnr);
    if (!id || id->empty() || id->size() > width || id->front() == '0')
        return {};
    for (const char c : *id)
        if (c <= ' ' || c > '~' || c == ',')
            return {};
    return *id;
}

void showValueDoesNotFit(long puntnr)
{
    warning(msgText(kMsgValueDoesNotFit) + numberText(puntnr));
}

} // namespace meridan
