/*
 * Merges the records that share a point number into one averaged record each and writes a report
 * of every merged member's offsets from its mean. averageAllDoubles groups the records by number
 * in order of first occurrence and asks checkGroup about any pair that lies beyond the margin.
 * Each group is then kept as it was, or averaged by meanOf and reported by reportGroup. A Cancel
 * answer at any question abandons the whole run.
 */
#include "tools/averagedoubles.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/programlog.h"

#include <cmath>
#include <unordered_map>

namespace meridan::tools {
namespace {

constexpr int kMsgReportTitle = 1225;    // "Report of coordinates averaging of "
constexpr int kMsgColumns = 1863;        // " pointnt,        x diff, ..."
constexpr int kMsgPointsDiffer = 306;    // "Coordinates of point"
constexpr int kMsgAverageAnyway = 307;   // " differ more than margin; average anyway?"
constexpr int kMsgNoDoubles = 657;       // "No double point numbers found"

// Coordinates carry 4 decimals: two members exactly the margin apart must not count as beyond.
constexpr double kMarginSlack = 1e-9;

enum class Answer { Average, Keep, Cancel };

// When either member lacks a height, dz is 0 and the test falls back to the plan distance.
bool beyond(const CCoo& a, const CCoo& b, double margin)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    const double dz = hasHeight(a.z) && hasHeight(b.z) ? a.z - b.z : 0.0;
    return std::sqrt(dx * dx + dy * dy + dz * dz) > margin + kMarginSlack;
}

// Every pair is tested. A Yes answer (1) carries on, so one group can raise several questions, and
// the first No (2) keeps the group. Any other answer cancels; the last argument, 2, is the default
// button.
Answer checkGroup(std::span<const CCoo* const> members, double margin)
{
    for (std::size_t l = 0; l + 1 < members.size(); ++l)
        for (std::size_t m = l + 1; m < members.size(); ++m)
            if (beyond(*members[l], *members[m], margin)) {
                const int answer = msg(msgText(kMsgPointsDiffer) + numberText(members[l]->puntnr) +
                                           msgText(kMsgAverageAnyway),
                                       MsgButtons::YesNoCancel, {}, MsgIcon::Question, 2);
                if (answer == 2)
                    return Answer::Keep;
                if (answer != 1)
                    return Answer::Cancel;
            }
    return Answer::Average;
}

CCoo meanOf(std::span<const CCoo* const> members)
{
    // Starting from a copy of the first member keeps its number and every other field; only x, y
    // and z are replaced.
    CCoo mean = *members.front();
    double sumX = 0, sumY = 0, sumZ = 0;
    int heights = 0;
    for (const CCoo* member : members) {
        sumX += member->x;
        sumY += member->y;
        if (hasHeight(member->z)) {
            sumZ += member->z;
            ++heights;
        }
    }
    const double count = static_cast<double>(members.size());
    mean.x = sumX / count;
    mean.y = sumY / count;
    // Heights are averaged only over members that have one. Heights of 10, unknown and 12 give 11,
    // while x and y are divided by all three members.
    mean.z = heights > 0 ? sumZ / heights : kUnknownHeight;
    return mean;
}

void reportGroup(std::string& report, std::span<const CCoo* const> members, const CCoo& mean)
{
    // Blank filler of the same width keeps the columns aligned when a height difference cannot be
    // given.
    const std::string noHeight(14, ' ');
    const std::string size = formatField(static_cast<double>(members.size()), 14, 0);
    for (const CCoo* member : members) {
        report += formatField(static_cast<double>(member->puntnr), 8, 0) + ",";
        report += formatField(member->x - mean.x, 14, 4) + ",";
        report += formatField(member->y - mean.y, 14, 4) + ",";
        report += (hasHeight(member->z) && hasHeight(mean.z) ? formatField(member->z - mean.z, 14, 4) : noHeight) + ",";
        // The group size is repeated on every member's line.
        report += size + kCrLf;
    }
}

} // namespace

std::optional<AveragedRecords> averageAllDoubles(std::span<const CCoo> records,
                                                 const std::filesystem::path& documentPath, double margin)
{
    // groupOf maps a number to its index in `groups`. try_emplace inserts only on a first
    // occurrence, and it records groups.size() as that index just before emplace_back creates the
    // group. The pointers point into `records`, so they are valid only as long as `records` is.
    std::unordered_map<std::int32_t, std::size_t> groupOf;
    std::vector<std::vector<const CCoo*>> groups;
    groupOf.reserve(records.size());
    for (const CCoo& record : records) {
        const auto [it, isNew] = groupOf.try_emplace(record.puntnr, groups.size());
        if (isNew)
            groups.emplace_back();
        groups[it->second].push_back(&record);
    }

    AveragedRecords result;
    result.report = reportHeader(msgText(kMsgReportTitle) + documentPath.string()) + msgText(kMsgColumns) + kCrLf;
    result.records.reserve(groups.size());
    for (const auto& members : groups) {
        // Single records skip the question and pass through meanOf, which returns them unchanged.
        const Answer answer = members.size() > 1 ? checkGroup(members, margin) : Answer::Average;
        if (answer == Answer::Cancel)
            return std::nullopt;
        // A kept group is copied back member for member and adds nothing to `merged` or to the
        // report.
        if (answer == Answer::Keep) {
            for (const CCoo* member : members)
                result.records.push_back(*member);
            continue;
        }
        const CCoo mean = meanOf(members);
        if (members.size() > 1) {
            reportGroup(result.report, members, mean);
            ++result.merged;
        }
        result.records.push_back(mean);
    }
    // Equal sizes mean no record was merged, either because there were no doubles or because every
    // group with doubles was kept.
    if (result.records.size() == records.size())
        result.report += msgText(kMsgNoDoubles) + kCrLf;
    result.report += kCrLf;
    return result;
}

} // namespace meridan::tools
