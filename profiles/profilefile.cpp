/*
 * Finds the .pro file beside a calculation, builds its two header lines and rewrites it whole,
 * backing up the old file first when backups are on.
 */
#include "profiles/profilefile.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"

namespace meridan {

std::filesystem::path proFilePath(const std::filesystem::path& calFile) { return sideFilePath(calFile, ".cal", ".pro"); }

std::string proFileHeader(const std::filesystem::path& drawingPath)
{
    // Date and time are read at each call, so every rewrite stamps the moment it was written.
    return msgText(1075) + drawingPath.string() + " " + todayText() + " " + timeText() + kCrLf + msgText(1076);
}

bool writeProFile(const std::filesystem::path& proFile, const std::filesystem::path& drawingPath,
                  std::span<const CPro> points)
{
    // A failed backup has been reported and does not stop the rewrite.
    if (settings().backup)
        makeBackup(proFile);
    return writeProRecords(proFile, points, proFileHeader(drawingPath));
}

} // namespace meridan
