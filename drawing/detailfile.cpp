/*
 * Writes the detail computation's computed-point file by building the shared three-line header and
 * handing the points, minus the profile codes, to writeCptRecords.
 */
#include "drawing/detailfile.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"

#include <vector>

namespace meridan {

std::string computedPointFileHeader(int titleMessage, const std::filesystem::path& calFile)
{
    return msgText(titleMessage) + calFile.string() + kCrLf + msgText(1073) + todayText() + kCrLf + msgText(1074);
}

bool writeDetailPointFile(const std::filesystem::path& path, const std::filesystem::path& calFile,
                          std::span<const CCpt> points)
{
    // The profile points are filtered into a separate vector, so the caller's span stays
    // untouched; reserving the full size covers the case where nothing is dropped.
    std::vector<CCpt> detail;
    detail.reserve(points.size());
    for (const CCpt& point : points)
        if (point.rc != 82 && point.rc != 83)
            detail.push_back(point);
    return writeCptRecords(path, detail, computedPointFileHeader(1072, calFile));
}

} // namespace meridan
