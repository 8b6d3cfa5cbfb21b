#include "reduction/traversecomputation.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"

#include <cmath>
#include <functional>
#include <unordered_set>

namespace meridan {
namespace {

// Station i (1-based) of the observations.
const TraverseObservation& backsight(std::span<const TraverseObservation> o, int i) { return o[3 * (i - 1) + 1]; }
const TraverseObservation& foresight(std::span<const TraverseObservation> o, int i) { return o[3 * (i - 1) + 2]; }
std::int32_t stationNumber(std::span<const TraverseObservation> o, int i) { return o[3 * (i - 1)].number; }

// An angle brought into -200 < a <= 200 gon.
double misclosure(double angle)
{
    while (angle > 200.0)
        angle -= 400.0;
    while (angle <= -200.0)
        angle += 400.0;
    return angle;
}

Point2D moved(Point2D p, double distance, double bearing)
{
    return {p.x + distance * std::sin(bearing / kRho), p.y + distance * std::cos(bearing / kRho)};
}

// The fore bearings F1 .. Fn (index 0 unused) from the bearing of station 1 to its backsight.
std::vector<double> foreBearings(std::span<const TraverseObservation> o, int n, double firstBacksightBearing)
{
    std::vector<double> fore(static_cast<std::size_t>(n) + 1, 0.0);
    double back = firstBacksightBearing;
    for (int i = 1; i <= n; ++i) {
        fore[i] = normalizeGon(back + foresight(o, i).hz - backsight(o, i).hz);
        back = normalizeGon(fore[i] + 200.0);
    }
    return fore;
}

void spreadAngle(std::vector<double>& fore, int n, double w)
{
    for (int i = 1; i <= n; ++i)
        fore[i] = normalizeGon(fore[i] - w * i / n);
}

// Positions P1 .. Pn (index 0 unused) along the corrected fore bearings.
std::vector<Point2D> positions(std::span<const TraverseObservation> o, int n, const std::vector<double>& fore,
                               Point2D first, double scale)
{
    std::vector<Point2D> p(static_cast<std::size_t>(n) + 1);
    p[1] = first;
    for (int i = 2; i <= n; ++i)
        p[i] = moved(p[i - 1], backsight(o, i).hd * scale, fore[i - 1]);
    return p;
}

// Pi -= f (i - 1) / (n - 1) for i = 2 .. last.
void spreadLinear(std::vector<Point2D>& p, int n, Point2D f, int last)
{
    for (int i = 2; i <= last; ++i) {
        const double share = static_cast<double>(i - 1) / (n - 1);
        p[i].x -= f.x * share;
        p[i].y -= f.y * share;
    }
}

std::string angleClosureLine(double w, int n)
{
    return msgText(952) + formatField(w, 9, 4) + msgText(953) + formatField(w / n, 10, 4) + msgText(954) + kCrLf;
}

// The x and y closure lines; `perStation` is what each station's share is reported as.
std::string linearClosureLines(Point2D f, Point2D perStation)
{
    return msgText(955) + formatField(f.x, 11, 4) + msgText(956) + formatField(perStation.x, 10, 4) + msgText(957) +
           kCrLf + msgText(958) + formatField(f.y, 11, 4) + msgText(956) + formatField(perStation.y, 10, 4) +
           msgText(957) + kCrLf;
}

// One line of the computed coordinates: the number as given, x and y in 12 with 4 decimals.
void appendCoordinateLine(std::string& report, const std::string& number, const CChp& chp, const char* yLabel)
{
    report += number;
    report += "  X: ";
    appendField(report, chp.x, 12, 4);
    report += yLabel;
    appendField(report, chp.y, 12, 4);
    report += kCrLf;
}

CChp controlStation(std::int32_t number, Point2D p)
{
    CChp chp;
    chp.puntnr = number;
    chp.x = p.x;
    chp.y = p.y;
    chp.z = kUnknownHeight;
    chp.status = kStatusNew;
    return chp;
}

// Per point: a later point has the same number and exactly the same x and y.
std::vector<bool> repeatedLater(const std::vector<CChp>& points)
{
    struct Key {
        std::int32_t number;
        double x, y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<std::int32_t>()(k.number) ^ (std::hash<double>()(k.x) * 31) ^ (std::hash<double>()(k.y) * 131);
        }
    };
    std::vector<bool> repeated(points.size(), false);
    std::unordered_set<Key, KeyHash> seen;
    seen.reserve(points.size());
    for (std::size_t k = points.size(); k-- > 0;)
        repeated[k] = !seen.insert(Key{points[k].puntnr, points[k].x, points[k].y}).second;
    return repeated;
}

struct LoopPass {
    std::vector<Point2D> p;
    double w = 0;
    Point2D f;
};

LoopPass loopPass(std::span<const TraverseObservation> o, int n, double firstBacksightBearing, Point2D first,
                  double scale)
{
    LoopPass pass;
    std::vector<double> fore = foreBearings(o, n, firstBacksightBearing);
    pass.w = misclosure(fore[n] + 200.0 - firstBacksightBearing);
    spreadAngle(fore, n, pass.w);
    pass.p = positions(o, n, fore, first, scale);
    const Point2D closing = moved(pass.p[n], backsight(o, 1).hd * scale, fore[n]);
    pass.f = {closing.x - first.x, closing.y - first.y};
    spreadLinear(pass.p, n, pass.f, n);
    return pass;
}

} // namespace

TraverseResult computeLoopTraverse(std::span<const TraverseObservation> observations, const LoopTraverseInput& input)
{
    TraverseResult result;
    const int n = stationCount(observations);
    if (n <= 1 || observations.size() < static_cast<std::size_t>(3 * n)) {
        warning(msgText(1742));
        return result;
    }
    const double s = input.lineScale;
    // The free loop: the closing leg runs from the last station, at the fixed point, at a
    // bearing of 100 gon to station 1.
    const double closingLeg = (backsight(observations, 1).hd + foresight(observations, n).hd) / 2.0 * s;
    const LoopPass free = loopPass(observations, n, 300.0, {input.fix.x + closingLeg, input.fix.y}, s);
    LoopPass last = free;
    if (input.connected) {
        // Station 1 and station n placed symmetrically about the middle of the two known
        // stations, the measured closing leg apart, on the line between them.
        const double t = bearingDistanceGon(input.first.position, input.last.position).bearing;
        const Point2D middle{(input.first.position.x + input.last.position.x) / 2.0,
                             (input.first.position.y + input.last.position.y) / 2.0};
        const Point2D first = moved(middle, -backsight(observations, 1).hd * s / 2.0, t);
        last = loopPass(observations, n, t, first, s);
    }

    std::string& r = result.report;
    r += kCrLf;
    r += angleClosureLine(free.w, n);
    r += linearClosureLines(last.f, {-last.f.x / (n - 1), -last.f.y / (n - 1)});
    r += kCrLf;
    r += msgText(959) + kCrLf;
    result.stations.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const CChp chp = controlStation(stationNumber(observations, i), last.p[i]);
        appendCoordinateLine(r, formatField(chp.puntnr, 8) + input.pointIds.suffix(chp.puntnr), chp, "  Y:");
        result.stations.push_back(chp);
    }
    return result;
}

TraverseResult computePolygonTraverse(std::span<const TraverseObservation> observations,
                                      const PolygonTraverseInput& input)
{
    TraverseResult result;
    const int n = stationCount(observations);
    if (n < 1 || observations.size() < static_cast<std::size_t>(3 * n))
        return result;
    if (input.twoSided && n < 2) {
        warning(msgText(833));
        return result;
    }
    const double s = input.lineScale;
    std::string& r = result.report;

    const double firstBacksight = bearingDistanceGon(input.first.position, input.beginDirection.position).bearing;
    std::vector<double> fore = foreBearings(observations, n, firstBacksight);
    if (input.twoSided) {
        const double endBearing = bearingDistanceGon(input.last.position, input.endDirection.position).bearing;
        const double w = misclosure(fore[n] - endBearing);
        spreadAngle(fore, n, w);
        r += kCrLf;
        r += angleClosureLine(w, n);
    }
    std::vector<Point2D> p = positions(observations, n, fore, input.first.position, s);
    if (input.twoSided) {
        const Point2D f{p[n].x - input.last.position.x, p[n].y - input.last.position.y};
        r += linearClosureLines(f, {f.x / (n - 1), f.y / (n - 1)});
        spreadLinear(p, n, f, n - 1);
        p[n] = input.last.position;
    }

    // Stations first, then the points that only the directions reach.
    std::vector<CChp> points;
    points.reserve(static_cast<std::size_t>(n) + 2);
    for (int i = 1; i <= n; ++i)
        points.push_back(controlStation(stationNumber(observations, i), p[i]));
    if (!input.beginDirection.known)
        points.push_back(controlStation(input.beginDirection.number, input.beginDirection.position));
    if (input.twoSided) {
        if (!input.endDirection.known)
            points.push_back(controlStation(input.endDirection.number, input.endDirection.position));
    } else if (foresight(observations, n).number != backsight(observations, n).number) {
        points.push_back(controlStation(foresight(observations, n).number,
                                        moved(p[n], foresight(observations, n).hd * s, fore[n])));
    }

    r += kCrLf;
    r += msgText(959) + kCrLf;
    const std::vector<bool> repeated = repeatedLater(points);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const CChp& chp = points[k];
        if (repeated[k] || (k == 0 && input.first.known))
            continue;
        if (input.twoSided && k == static_cast<std::size_t>(n - 1) && input.last.known)
            continue;
        appendCoordinateLine(r, std::to_string(chp.puntnr) + input.pointIds.suffix(chp.puntnr), chp, "  Y: ");
        result.stations.push_back(chp);
    }
    return result;
}

} // namespace meridan
