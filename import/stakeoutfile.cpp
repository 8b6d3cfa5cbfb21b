#include "import/stakeoutfile.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"

namespace meridan {
namespace {

constexpr int kMsgValueDoesNotFit = 5500; // "A value does not fit the file format, nothing was written: point"

} // namespace

void showValueDoesNotFit(long puntnr)
{
    warning(msgText(kMsgValueDoesNotFit) + numberText(puntnr));
}

} // namespace meridan
