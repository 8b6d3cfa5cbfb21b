/*
 * Turns a coordinate table and a reference file into numbered space points, fits the table onto
 * the reference through the pairing rows, then moves every table row by the fitted motion.
 * fitPointsOf feeds the fit only enabled rows whose number text parses. transformTableInSpace
 * moves every row of its copy, enabled or not. Rows whose number does not parse, or is not among
 * the fitted pairs, are collected as other rows for the report, which is built before the fit is
 * moved into the result.
 */
#include "tools/spatialtransform.h"

#include "core/paths.h"
#include "core/recordfiles.h"

#include <unordered_set>

namespace meridan::tools {

std::vector<SpacePoint> fitPointsOf(const PointTable& table)
{
    std::vector<SpacePoint> points;
    points.reserve(table.size());
    // A row is skipped when its number text yields no number or when it is switched off.
    for (const TablePoint& p : table.points())
        if (const auto number = pointNumberFromText(p.number); number && p.enabled)
            points.push_back({*number, p.x, p.y, p.z});
    return points;
}

std::vector<SpacePoint> spacePointsOf(std::span<const CCoo> records)
{
    std::vector<SpacePoint> points;
    points.reserve(records.size());
    for (const CCoo& record : records)
        points.push_back({record.puntnr, record.x, record.y, record.z});
    return points;
}

std::optional<std::vector<SpacePoint>> readReferencePoints(const std::filesystem::path& path)
{
    // Only the .cfp extension selects the CChp reader; every other name falls through to the
    // coordinate-file reader. Either way the points carry just number, x, y and z.
    if (hasExtension(path, ".cfp")) {
        const RecordFile<CChp> file = readChpRecords(path);
        if (!file.ok)
            return std::nullopt;
        std::vector<SpacePoint> points;
        points.reserve(file.records.size());
        for (const CChp& record : file.records)
            points.push_back({record.puntnr, record.x, record.y, record.z});
        return points;
    }
    const RecordFile<CCoo> file = readCooRecords(path);
    if (!file.ok)
        return std::nullopt;
    return spacePointsOf(file.records);
}

std::optional<SpatialRun> transformTableInSpace(const PointTable& table, std::span<const SpacePoint> reference,
                                                std::span<const PairingEntry> pairing,
                                                const SpatialReportInput& input)
{
    const std::vector<SpacePoint> document = fitPointsOf(table);
    auto fit = fitSpatial(document, reference, pairing, {input.thresholdMm, input.withScale});
    if (!fit)
        return std::nullopt;

    // The numbers of the pairs the fit kept; rows with these numbers are left out of the other
    // rows.
    std::unordered_set<std::int64_t> paired;
    for (const FittedPair& pair : fit->pairs)
        paired.insert(pair.number);
    SpatialRun run;
    run.points = table.points();
    std::vector<OtherRow> others;
    for (TablePoint& p : run.points) {
        // When moved is empty the row keeps its coordinates, and if unpaired it is still listed
        // with the empty value.
        const auto moved = fit->motion.moved(p.x, p.y, p.z);
        if (moved) {
            p.x = moved->x;
            p.y = moved->y;
            p.z = moved->z;
        }
        const auto number = pointNumberFromText(p.number);
        if (!number || !paired.contains(*number))
            others.push_back({p.number, moved});
    }
    run.report = spatialFitReport(*fit, others, input);
    run.fit = std::move(*fit);
    return run;
}

} // namespace meridan::tools
