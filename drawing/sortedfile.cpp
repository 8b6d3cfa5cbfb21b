// The sorted coordinate file (.sor, .sor3D): the drawing list as the construction pass
// left it.

#include "core/catalogue.h"
#include "core/host.h"
#include "core/recordfiles.h"
#include "drawing/constructions.h"
#include "drawing/detailfile.h"

namespace meridan {

bool writeSortedFile(const std::filesystem::path& path, const std::filesystem::path& calFile,
                     std::span<const CCpt> drawingList, bool is3D)
{
    if (writeCptRecords(path, drawingList, computedPointFileHeader(is3D ? 1098 : 1093, calFile)))
        return true;
    warning(msgText(1092));
    return false;
}

} // namespace meridan
