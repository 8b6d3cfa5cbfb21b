/*
 * Turns computed points into profiles. selectProfilePoints filters them; rebuildProfiles sorts
 * them with a code check, writes the .pro file and groups the sorted points into CProfiel ranges
 * with their lowest z. buildProfiles is rebuildProfiles after the selection. Grouping relies on
 * the sort, as it opens a profile at every change of number.
 */
#include "profiles/profilepoints.h"

#include "core/catalogue.h"
#include "profiles/profilefile.h"

#include <algorithm>

namespace meridan {

std::vector<CPro> selectProfilePoints(std::span<const CCpt> computed)
{
    std::vector<CPro> points;
    for (std::size_t i = 0; i < computed.size(); ++i) {
        const CCpt& cpt = computed[i];
        if (!isProfilePositioningCode(cpt.rc))
            continue;
        // Only the record just before is compared, and only by point number; the second record is
        // recognised by an object code whose value is 0.
        const bool secondRecordOfCodedPoint =
            i > 0 && computed[i - 1].puntnr == cpt.puntnr && profileCodeValue(cpt.tc) == 0;
        if (secondRecordOfCodedPoint)
            continue;
        CPro& point = points.emplace_back();
        point.copyCpt(cpt);
    }
    return points;
}

std::vector<CPro> sortProfilePoints(std::span<const CPro> points, std::string& report, const PointIds& ids)
{
    std::vector<CPro> sorted(points.begin(), points.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CPro& a, const CPro& b) { return a.profielnr < b.profielnr; });
    // Pointing into sorted is sound, as the vector is not resized in the loop; each point is
    // compared with the first point of its own run, not with its neighbour.
    const CPro* first = nullptr;
    for (const CPro& point : sorted) {
        if (!first || first->profielnr != point.profielnr)
            first = &point;
        else if (point.rc != first->rc)
            report += msgText(1071) + ids.label(point.puntnr) + "." + kCrLf;
    }
    return sorted;
}

std::vector<CProfiel> groupProfiles(std::span<const CPro> sorted)
{
    std::vector<CProfiel> profiles;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const CPro& point = sorted[i];
        // sorted[i - 1] is read only when profiles is not empty, that is when i > 0.
        if (profiles.empty() || point.profielnr != sorted[i - 1].profielnr) {
            if (!profiles.empty())
                profiles.back().eindindex = i - 1;
            CProfiel& profile = profiles.emplace_back();
            profile.nummer = point.profielnr;
            profile.soort = point.rc;
            profile.startindex = i;
            // minz starts at the first point's z and is then lowered by every point of the run.
            profile.minz = point.z;
        }
        profiles.back().minz = std::min(profiles.back().minz, point.z);
    }
    if (!profiles.empty())
        profiles.back().eindindex = sorted.size() - 1;
    return profiles;
}

std::optional<ProfileSet> rebuildProfiles(std::span<const CPro> points, const std::filesystem::path& proFile,
                                          const std::filesystem::path& drawingPath, std::string& report,
                                          const PointIds& ids)
{
    ProfileSet set;
    set.points = sortProfilePoints(points, report, ids);
    // The file is written before grouping, so a failed write returns nothing and builds no
    // profiles.
    if (!writeProFile(proFile, drawingPath, set.points))
        return std::nullopt;
    set.profiles = groupProfiles(set.points);
    // With no points, lowestZ keeps its 0.
    if (!set.profiles.empty()) {
        set.lowestZ = std::min_element(set.profiles.begin(), set.profiles.end(), [](const CProfiel& a, const CProfiel& b) {
                          return a.minz < b.minz;
                      })->minz;
    }
    return set;
}

std::optional<ProfileSet> buildProfiles(std::span<const CCpt> computed, const std::filesystem::path& proFile,
                                        const std::filesystem::path& drawingPath, std::string& report)
{
    return rebuildProfiles(selectProfilePoints(computed), proFile, drawingPath, report);
}

} // namespace meridan
