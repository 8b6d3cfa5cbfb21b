// The sorted coordinate file (.sor, .sor3D): the drawing list as the construction pass
// left it.

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/recordfiles.h"
#include "drawing/constructions.h"

namespace meridan {

bool writeSortedFile(const std::filesystem::path& path, const std::filesystem::path& calFile,
                     std::span<const CCpt> drawingList, bool is3D)
{
    const std::string header = msgText(is3D ? 1098 : 1093) + calFile.string() + kCrLf + msgText(1073) + todayText() +
                               kCrLf + msgText(1074);
    if (writeCptRecords(path, drawingList, header))
        return true;
    warning(msgText(1092));
    return false;
}

} // namespace meridan
