/*
 * Reads and writes the document the coordinate tools work on. A .cal file, taken only when the
 * caller allows it, must belong to a GPS project; its records become table points numbered by row,
 * and the records and header are kept. Any other path is read as a .coo file. Writing first makes
 * the backup the settings ask for. A .coo document is written from the points. A calculation
 * document is written from its kept records, with only x, y and z replaced by index, so every
 * other field and the header stay as they were read.
 */
#include "cli/coorddocument.h"

#include "core/fileopen.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/settings.h"

namespace meridan::cli {
namespace {

void backUpExisting(const std::filesystem::path& path)
{
    if (settings().backup && fileExists(path))
        makeBackup(path);
}

} // namespace

std::optional<CoordinateDocument> readCoordinateDocument(const std::filesystem::path& path, bool allowCalculation)
{
    CoordinateDocument document;
    if (allowCalculation && hasExtension(path, ".cal")) {
        RecordFile<CCal> file = readCalRecords(path, document.settings);
        if (!file.ok)
            return std::nullopt;
        if (!document.settings.GPS) {
            errorBox(path.string() + ": not the calculation file of a GPS project");
            return std::nullopt;
        }
        std::vector<tools::TablePoint> points;
        points.reserve(file.records.size());
        // Rows are numbered from 1 in file order, because ++row runs before the value is stored.
        int row = 0;
        for (const CCal& record : file.records)
            points.push_back({std::to_string(record.puntnr), record.x, record.y, record.z,
                              std::string(record.info), record.enabled, ++row});
        document.table = tools::PointTable(std::move(points));
        document.calculation = true;
        document.calRecords = std::move(file.records);
        return document;
    }
    RecordFile<CCoo> file = readCooRecords(path);
    if (!file.ok)
        return std::nullopt;
    document.table = tools::PointTable::fromRecords(file.records);
    return document;
}

bool writeCoordinateDocument(const CoordinateDocument& document, const std::vector<tools::TablePoint>& points,
                             const std::filesystem::path& path)
{
    backUpExisting(path);
    if (!document.calculation)
        return writeCooRecords(path, tools::PointTable(points).toRecords());
    std::vector<CCal> records = document.calRecords;
    // Records and points are paired by index up to the shorter list. Extra points are not written,
    // and extra records keep the coordinates they were read with.
    for (std::size_t i = 0; i < records.size() && i < points.size(); ++i) {
        records[i].x = points[i].x;
        records[i].y = points[i].y;
        records[i].z = points[i].z;
    }
    return writeCalRecords(path, records, document.settings);
}

} // namespace meridan::cli
