#include "tools/chainoffset.h"

#include "core/catalogue.h"
#include "core/formats.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr double kShortestBaseline = 0.01;

bool sameNumber(const TablePoint& a, const TablePoint& b)
{
    return pointNumberFromText(a.number) == pointNumberFromText(b.number);
}

} // namespace

Outcome<Baseline> baselineOf(const TablePoint& a, const TablePoint& b, bool inSpace)
{
    if (inSpace)
        for (const TablePoint* p : {&a, &b})
            if (!hasHeight(p->z))
                return Refusal::aboutPoint(kNoHeightMessage, p->number);
    Baseline baseline{a, b, inSpace};
    baseline.bearing = bearingDistance({a.x, a.y}, {b.x, b.y}).bearing;
    baseline.length = inSpace ? std::sqrt(std::pow(b.x - a.x, 2) + std::pow(b.y - a.y, 2) + std::pow(b.z - a.z, 2))
                              : std::hypot(b.x - a.x, b.y - a.y);
    if (baseline.length < kShortestBaseline)
        return Refusal::of(kBaselineTooSmallMessage);
    return baseline;
}

Outcome<ChainOffset> chainOffset(const Baseline& baseline, const TablePoint& point)
{
    const TablePoint& a = baseline.a;
    const TablePoint& b = baseline.b;
    ChainOffset result;
    if (!baseline.inSpace) {
        const double ux = std::sin(baseline.bearing), uy = std::cos(baseline.bearing);
        const double dx = point.x - a.x, dy = point.y - a.y;
        result.chain = dx * ux + dy * uy;
        result.offset = dy * ux - dx * uy; // positive to the left
        result.foot = pointAt(baseline, result.chain, 0.0);
        return result;
    }
    if (!hasHeight(point.z))
        return Refusal::aboutPoint(kNoHeightMessage, point.number);
    const double ux = (b.x - a.x) / baseline.length, uy = (b.y - a.y) / baseline.length,
                 uz = (b.z - a.z) / baseline.length;
    result.chain = (point.x - a.x) * ux + (point.y - a.y) * uy + (point.z - a.z) * uz;
    result.foot = pointAt(baseline, result.chain, 0.0);
    result.offset = std::sqrt(std::pow(point.x - result.foot.x, 2) + std::pow(point.y - result.foot.y, 2) +
                              std::pow(point.z - result.foot.z, 2));
    return result;
}

Point3D pointAt(const Baseline& baseline, double chain, double offset)
{
    const TablePoint& a = baseline.a;
    const TablePoint& b = baseline.b;
    if (!baseline.inSpace) {
        const double ux = std::sin(baseline.bearing), uy = std::cos(baseline.bearing);
        return {a.x + chain * ux - offset * uy, a.y + chain * uy + offset * ux, kUnknownHeight};
    }
    const double f = chain / baseline.length;
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

Outcome<std::string> chainOffsetTable(const Baseline& baseline, std::span<const TablePoint> points)
{
    std::string text = msgText(1798) + baseline.a.number + "-" + baseline.b.number + "\r\n" +
                       msgText(baseline.inSpace ? 1794 : 1793) + "\r\n";
    text.reserve(text.size() + points.size() * (baseline.inSpace ? 76 : 62));
    for (const TablePoint& point : points) {
        if (sameNumber(point, baseline.a) || sameNumber(point, baseline.b))
            continue;
        const Outcome<ChainOffset> measure = chainOffset(baseline, point);
        if (!measure)
            return measure.refusal();
        appendField(text, point.number, 8);
        text += ',';
        appendField(text, measure->chain, 11, 4);
        text += ',';
        appendField(text, measure->offset, 11, 4);
        text += ',';
        appendField(text, measure->foot.x, 13, 4);
        text += ',';
        appendField(text, measure->foot.y, 13, 4);
        if (baseline.inSpace) {
            text += ',';
            appendField(text, measure->foot.z, 13, 4);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace meridan::tools
