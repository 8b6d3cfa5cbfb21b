/*
 * Each check walks the records in order and stops at the first profile point (rc 82 or 83) that
 * fails. That point goes to failAt, so later faults stay unreported until this one is put right.
 */
#include "profiles/profilechecks.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "profiles/profile.h"

namespace meridan {
namespace {

// The warning is the message text followed by the point number and a full stop. It returns false
// so that a check can return its result directly.
bool failAt(const CCal& record, int message)
{
    warning(msgText(message) + numberText(record.puntnr) + ".");
    host().showRow(record.linenr);
    return false;
}

} // namespace

bool checkProfileCodes(std::span<const CCal> records)
{
    for (const CCal& record : records)
        if (isProfilePositioningCode(record.rc) && !isProfileObjectCode(record.tc))
            return failAt(record, 1049);
    return true;
}

bool checkProfileLayers(std::span<const CCal> records)
{
    for (const CCal& record : records)
        if (isProfilePositioningCode(record.rc) && !isUnsignedInteger(record.lc))
            return failAt(record, 1200);
    return true;
}

} // namespace meridan
