/*
 * Builds the message text from the catalogue, using the first field that is set, in the order
 * point, line, suffix, detail; the fields after it are ignored.
 */
#include "tools/refusal.h"

#include "core/catalogue.h"

namespace meridan::tools {

std::string Refusal::text() const
{
    if (!point.empty())
        return msgText(230) + " " + point + msgText(message);
    if (line != 0)
        return msgText(1582) + " " + std::to_string(line) + msgText(message);
    if (suffix != 0)
        return msgText(message) + msgText(suffix);
    if (detail != 0)
        return msgText(message) + "\r\n" + msgText(detail);
    return msgText(message);
}

} // namespace meridan::tools
