/*
 * Runs the whole profile computation without a drawing: selects the points, builds the set and the
 * .pro file, computes each profile against the one lowest level of all, appends a table per
 * profile and a count, then saves the report beside the .pro file and shows it. Nothing is
 * returned after the warning or a failed write.
 */
#include "profiles/profilerun.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/pointids.h"
#include "core/programlog.h"
#include "profiles/profilecompute.h"
#include "profiles/profilepoints.h"

namespace meridan {
namespace {

void appendProfileTable(const CProfiel& profile, std::span<const CPro> points, std::string& report)
{
    report += msgText(profile.soort == kCrossProfile ? 3604 : 3603) + numberText(profile.nummer) + kCrLf;
    report += msgText(3605) + kCrLf;
    for (const CPro& point : profile.range(points)) {
        std::string line = formatField(point.puntnr, 10);
        line += ' ';
        line += padZerosLeft(point.tc, 2);
        line += ' ';
        line += padZerosLeft(point.lc, 2);
        // The distance is the drawing x plus the profile's delta_lengte, 11 characters wide with 3
        // decimals.
        line += formatField(point.x_dxf + profile.delta_lengte, 11, 3);
        line += formatField(point.z, 11, 3);
        report += line + kCrLf;
    }
    report += kCrLf;
}

} // namespace

std::filesystem::path profileReportPath(const std::filesystem::path& proFile)
{
    std::filesystem::path report = proFile;
    report += "log";
    return report;
}

std::optional<std::string> computeProfiles(std::span<const CCpt> computed, const std::filesystem::path& source,
                                           const std::filesystem::path& proFile, std::string_view earlierLines)
{
    const std::vector<CPro> selected = selectProfilePoints(computed);
    if (selected.empty()) {
        warning(msgText(1380), msgText(1386));
        return std::nullopt;
    }
    std::string report = reportHeader(msgText(3602) + source.string());
    // headerSize tells later whether earlier lines or code-check messages followed the header, so
    // that only then a blank line separates them from the tables.
    const std::size_t headerSize = report.size();
    report += earlierLines;
    // Points numbered for ids with letters are named with their id in the report.
    const PointIds ids = pointIdsBeside(source);
    auto set = rebuildProfiles(selected, proFile, source, report, ids);
    if (!set)
        return std::nullopt;
    if (report.size() > headerSize)
        report += kCrLf;

    const ProfileScales scales;
    for (CProfiel& profile : set->profiles) {
        // refhoogte must be set before computeProfile, which gets default scales and the dimension
        // layers "0".
        profile.refhoogte = set->lowestZ;
        computeProfile(profile, set->points, scales, "0", report, ids);
        appendProfileTable(profile, set->points, report);
    }
    report += std::to_string(set->profiles.size()) + msgText(3606) + kCrLf;

    const std::filesystem::path reportFile = profileReportPath(proFile);
    // The report is shown only once it has been saved.
    if (!saveLog(report, reportFile))
        return std::nullopt;
    host().showReport(report, msgText(3602) + source.string(), false);
    return report;
}

} // namespace meridan
