#include "profiles/profilecompute.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "drawing/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace meridan {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
constexpr int kMaxSpreadingPasses = 1000;

Point2D planOf(const CPro& point) { return {point.x, point.y}; }

void computeStations(const CProfiel& profile, std::span<CPro> points, const ProfileScales& scales,
                     const PointIds& ids, std::string& report)
{
    const CPro& a = points.front();
    const CPro& b = points.back();
    const double bearingAB = bearingDistance(planOf(a), planOf(b)).bearing;
    const double largestOffset = margin(9);
    for (std::size_t i = 0; i < points.size(); ++i) {
        CPro& point = points[i];
        if (profile.soort == kCrossProfile) {
            const BearingDistance toPoint = bearingDistance(planOf(a), planOf(point));
            // Positive to the left of the direction A -> B. The signed offset is compared,
            // so only a point far to the left is reported; every point keeps its foot.
            const double offset = toPoint.distance * std::sin(bearingAB - toPoint.bearing);
            if (offset > largestOffset)
                report += msgText(1322) + numberText(point.puntnr) + ids.suffix(point.puntnr) + msgText(1323) + numberText(point.profielnr) +
                          msgText(1324) + formatField(offset, 8, 4) + msgText(1325) + kCrLf;
            point.x_dxf = toPoint.distance * std::cos(toPoint.bearing - bearingAB);
        } else {
            point.x_dxf = i == 0 ? 0.0 : points[i - 1].x_dxf + bearingDistance(planOf(points[i - 1]), planOf(point)).distance;
        }
        point.y_dxf = (point.z - profile.refhoogte) * scales.heightScale;
    }
    // The feet on the line from the first to the last point measured lie on both sides of
    // the first, or all behind it, when the last point is not the far end: the stations
    // count from the end of the profile instead, and the points follow them, so that the
    // profile runs rightwards from station 0 whatever order they were measured in.
    if (profile.soort == kCrossProfile) {
        const double first = std::min_element(points.begin(), points.end(), [](const CPro& a, const CPro& b) {
                                 return a.x_dxf < b.x_dxf;
                             })->x_dxf;
        for (CPro& point : points)
            point.x_dxf -= first;
        std::stable_sort(points.begin(), points.end(), [](const CPro& a, const CPro& b) { return a.x_dxf < b.x_dxf; });
    }
    for (CPro& point : points)
        point.x_tekst = point.x_dxf + scales.textHeight() / 2;
}

void findOrigin(CProfiel& profile, std::span<const CPro> points, std::string& report)
{
    profile.delta_lengte = 0;
    bool found = false;
    for (const CPro& point : points) {
        if (!isOriginPoint(point))
            continue;
        if (found) {
            report += msgText(1320) + numberText(profile.nummer) + msgText(1315) + kCrLf;
            return;
        }
        profile.delta_lengte = -point.x_dxf;
        found = true;
    }
}

void assignDimensionRows(CProfiel& profile, std::span<CPro> points, std::string_view dimensionLayers)
{
    // Items are found as ",item," in the list wrapped in commas. Texts are built by
    // appending: concatenating short texts trips a false -Wrestrict in release builds.
    std::string wrapped(1, ',');
    wrapped += trimView(dimensionLayers);
    wrapped += ',';
    std::string item;
    profile.aantalmaatblokken = 0;
    profile.maatlagen.clear();
    for (CPro& point : points) {
        point.maat_blok = 0;
        const int layer = layerNumber(point);
        item.assign(1, ',');
        item += std::to_string(layer);
        item += ',';
        if (wrapped.find(item) == std::string::npos)
            continue;
        const auto row = std::find(profile.maatlagen.begin(), profile.maatlagen.end(), layer);
        if (row != profile.maatlagen.end()) {
            point.maat_blok = static_cast<std::int32_t>(row - profile.maatlagen.begin()) + 1;
        } else {
            profile.maatlagen.push_back(layer);
            point.maat_blok = ++profile.aantalmaatblokken;
        }
    }
}

} // namespace

void reverseProfile(const CProfiel& profile, std::span<CPro> points)
{
    const std::span<CPro> range = profile.range(points);
    std::reverse(range.begin(), range.end());
    // Walking backwards, the next later surface point above 90 of every layer is known
    // before a point is treated; its code is still the one it had before this pass.
    std::unordered_map<int, std::size_t> nextOfLayer;
    std::vector<std::string> newCodes(range.size());
    std::vector<bool> changed(range.size(), false);
    for (std::size_t i = range.size(); i-- > 0;) {
        const CPro& point = range[i];
        const double code = profileCodeValue(point);
        const int layer = layerNumber(point);
        if (code >= 91) {
            if (const auto next = nextOfLayer.find(layer); next != nextOfLayer.end()) {
                newCodes[i] = range[next->second].tc;
                changed[i] = true;
            }
        }
        if (code > 90)
            nextOfLayer[layer] = i;
    }
    for (std::size_t i = 0; i < range.size(); ++i)
        if (changed[i])
            range[i].tc = newCodes[i];
}

void spreadDimensionTexts(const CProfiel& profile, std::span<CPro> points, double textHeight, std::string& report)
{
    const std::span<CPro> range = profile.range(points);
    const std::size_t n = range.size();
    const double pitch = 1.1 * textHeight;
    const double threshold = 0.99 * textHeight;
    std::vector<bool> surface(n);
    std::int32_t rows = 0;
    for (std::size_t i = 0; i < n; ++i) {
        surface[i] = isSurfacePoint(range[i]);
        rows = std::max(rows, range[i].maat_blok);
    }
    std::vector<bool> marked(n);
    std::vector<std::size_t> nextInRow(static_cast<std::size_t>(rows) + 1);

    // A surface point is marked when the next surface point of its row stands too close.
    const auto markTooClose = [&] {
        std::fill(nextInRow.begin(), nextInRow.end(), kNone);
        bool any = false;
        for (std::size_t i = n; i-- > 0;) {
            marked[i] = false;
            const std::int32_t row = range[i].maat_blok;
            if (!surface[i] || row <= 0)
                continue;
            const std::size_t next = nextInRow[static_cast<std::size_t>(row)];
            if (next != kNone && range[next].x_tekst - range[i].x_tekst < threshold) {
                marked[i] = true;
                any = true;
            }
            nextInRow[static_cast<std::size_t>(row)] = i;
        }
        return any;
    };

    // One pass: every run of surface points from a marked one to the next unmarked one (of
    // any row) is laid out at the pitch, centred between the run's first and last text.
    const auto spreadOnce = [&] {
        for (std::size_t h = 0; h < n; ++h) {
            if (!marked[h])
                continue;
            std::size_t e = h + 1;
            while (e < n && !(surface[e] && !marked[e]))
                ++e;
            if (e == n)
                break;
            const double start = (range[h].x_tekst + range[e].x_tekst) / 2 - pitch;
            int step = 0;
            for (std::size_t j = h; j <= e; ++j) {
                if (!surface[j])
                    continue;
                range[j].x_tekst = start + step++ * pitch;
                marked[j] = false;
            }
        }
    };

    bool tooClose = markTooClose();
    for (int pass = 0; tooClose && pass < kMaxSpreadingPasses; ++pass) {
        spreadOnce();
        tooClose = markTooClose();
    }
    if (tooClose)
        report += msgText(1326) + numberText(profile.nummer) + kCrLf;
}

void computeProfile(CProfiel& profile, std::span<CPro> points, const ProfileScales& scales,
                    std::string_view dimensionLayers, std::string& report, const PointIds& ids)
{
    const std::span<CPro> range = profile.range(points);
    computeStations(profile, range, scales, ids, report);
    profile.hoogte = std::max_element(range.begin(), range.end(), [](const CPro& a, const CPro& b) {
                         return a.y_dxf < b.y_dxf;
                     })->y_dxf;
    findOrigin(profile, range, report);
    assignDimensionRows(profile, range, dimensionLayers);
    spreadDimensionTexts(profile, points, scales.textHeight(), report);
}

} // namespace meridan
