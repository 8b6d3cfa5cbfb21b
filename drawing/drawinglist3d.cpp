// The drawing list of the 3D wire model: only points with a computed height (rc 85);
// lines split where heights are missing, rectangles completed in space, arcs and circles
// kept as 3D entities or replaced by polylines.

#include "drawing/constructions.h"
#include "drawing/drawinglist.h"
#include "drawing/geometry.h"

#include <array>
#include <optional>
#include <string>

namespace meridan {

using construction::WorkingList;

namespace {

// The positioning code of a point with a computed height.
constexpr std::int32_t kWithHeight = 85;
// A middle point closer than this to its chord (m) makes a straight 3D arc.
constexpr double kStraightArcDistance = 0.0001;
constexpr int kIdentifiers = 36;

bool carriesHeight(const CCpt& point) { return point.rc == kWithHeight; }

Point3D space(const CCpt& point) { return {point.x, point.y, point.z}; }

// With squaring on, a rectangle corner after this line's start and a vertex, all three
// with heights, gets a second copy of itself as the place of its fourth corner; any other
// corner starts the line anew. With squaring off, corners stay as they are.
WorkingList linePoints(std::span<const CCpt> detailPoints, const ConstructionOptions& options)
{
    const bool square = options.square;
    return construction::groupLinePoints(detailPoints, options.alphanumericCodes, [square](WorkingList& list,
                                                                                           std::size_t k) {
        if (!square || list.action(k) != '4')
            return;
        const int line = list.line(k);
        const std::vector<CCpt>& points = list.points;
        if (k >= 2 && list.isOfLine(k - 1, line, '0') && list.isOfLine(k - 2, line, '.') && carriesHeight(points[k]) &&
            carriesHeight(points[k - 1]) && carriesHeight(points[k - 2]))
            list.push(CCpt(points[k]), line, true);
        else
            list.recode(k, '.');
    });
}

// A vertex with a height after a point of its line without one starts the line anew.
void splitAtMissingHeights(WorkingList& list)
{
    std::array<bool, kIdentifiers> continuous{};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int line = list.line(i);
        if (line == 0)
            continue;
        bool& heightSoFar = continuous[static_cast<std::size_t>(line)];
        const char action = list.action(i);
        if (action == '.') {
            heightSoFar = carriesHeight(list.points[i]);
        } else if (action == '0') {
            if (!carriesHeight(list.points[i])) {
                heightSoFar = false;
            } else if (!heightSoFar) {
                list.recode(i, '.');
                heightSoFar = true;
            }
        }
    }
}

// An arc or circle with a point without height cannot be drawn: its points become
// construction dummies (and a start just before them too), and the line resumes at its
// next point with a height. Scanned from the end, keeping the next candidate of every
// line, so that long runs without heights stay linear.
void dropArcsWithoutHeights(WorkingList& list)
{
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::array<std::size_t, kIdentifiers> resumeAt;
    resumeAt.fill(kNone);
    for (std::size_t p = list.size(); p-- > 0;) {
        const int line = list.line(p);
        if (line == 0)
            continue;
        const char action = list.action(p);
        if ((action == '2' || action == '3') && list.isOfLine(p, line)) {
            bool complete = carriesHeight(list.points[p]);
            for (std::size_t back = 1; back <= 2; ++back)
                complete = complete && p >= back && list.line(p - back) == line && carriesHeight(list.points[p - back]);
            if (!complete) {
                if (const std::size_t next = resumeAt[static_cast<std::size_t>(line)]; next != kNone)
                    list.recode(next, '.');
                for (std::size_t back = 0; back <= 2 && back <= p; ++back)
                    if (list.line(p - back) == line)
                        list.points[p - back].tc = construction::kDummyCode;
                if (p >= 3 && list.isOfLine(p - 3, line, '.'))
                    list.points[p - 3].tc = construction::kDummyCode;
            }
        }
        if (list.isOfLine(p, line) && carriesHeight(list.points[p]))
            resumeAt[static_cast<std::size_t>(line)] = p;
    }
}

// Arcs and circles as polylines: the points of arcPolyline3D take the place of the middle
// and end points, as vertices carrying the middle point's record.
void appendArcPolyline(std::vector<CCpt>& out, const CCpt& previous, const CCpt& middle, const CCpt& end,
                       bool closed)
{
    for (const Point3D& p : arcPolyline3D(space(previous), space(middle), space(end), closed)) {
        CCpt vertex = middle;
        vertex.tc = construction::lineCode('0', middle.tc);
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.z = p.z;
        vertex.attr_index = 0;
        vertex.target89 = 0;
        out.push_back(vertex);
    }
}

class CurveOutput {
public:
    explicit CurveOutput(std::size_t capacity) { out_.points.reserve(capacity); }

    void push(const CCpt& point, int line)
    {
        out_.push(point, line);
        if (construction::actionOf(point.tc) == '.' && line != 0)
            latestStartLayer_ = point.lc;
    }
    // A copy of `point` as a start of its line, on the layer of the latest start.
    void pushAsStart(const CCpt& point, int line)
    {
        CCpt start = point;
        start.tc = construction::lineCode('.', point.tc);
        if (latestStartLayer_)
            start.lc = *latestStartLayer_;
        push(start, line);
    }
    WorkingList take() { return std::move(out_); }

private:
    WorkingList out_;
    std::optional<std::string> latestStartLayer_;
};

bool isArcMiddle(const WorkingList& list, std::size_t i, int line)
{
    return list.isOfLine(i, line, '1') && i > 0 &&
           (list.isOfLine(i - 1, line, '.') || list.isOfLine(i - 1, line, '0')) &&
           (list.isOfLine(i + 1, line, '2') || list.isOfLine(i + 1, line, '3'));
}

WorkingList curvesAsPolylines(const WorkingList& list)
{
    CurveOutput output(list.size() * 2);
    std::vector<CCpt> generated;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int line = list.line(i);
        const CCpt& point = list.points[i];
        const char action = list.action(i);
        if (isArcMiddle(list, i, line)) {
            generated.clear();
            appendArcPolyline(generated, list.points[i - 1], point, list.points[i + 1], list.action(i + 1) == '3');
            for (const CCpt& vertex : generated)
                output.push(vertex, line);
            ++i;
        } else if ((action == '2' || action == '3') && list.isOfLine(i, line)) {
            CCpt start = point;
            start.tc = construction::lineCode('.', point.tc);
            output.push(start, line);
        } else {
            output.push(point, line);
        }
    }
    return output.take();
}

WorkingList curvesAsArcs(const WorkingList& list)
{
    CurveOutput output(list.size() * 2);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int line = list.line(i);
        const CCpt& point = list.points[i];
        if (isArcMiddle(list, i, line)) {
            const CCpt& previous = list.points[i - 1];
            const CCpt& next = list.points[i + 1];
            if (perpendicularFoot3D(space(previous), space(next), space(point)).distance < kStraightArcDistance) {
                CCpt straight = point;
                straight.tc = construction::lineCode('0', point.tc);
                output.push(straight, line);
                straight = next;
                straight.tc = construction::lineCode('0', next.tc);
                output.push(straight, line);
                ++i;
                continue;
            }
            // The arc begins an object of its own.
            if (list.action(i - 1) != '.') {
                output.push(previous, line);
                output.pushAsStart(previous, line);
            }
            output.push(point, line);
        } else if (list.isOfLine(i, line, '2') && list.isOfLine(i + 1, line, '0')) {
            output.push(point, line);
            output.pushAsStart(point, line);
        } else {
            output.push(point, line);
        }
    }
    return output.take();
}

// Every line object begins with its start: a vertex that does not continue a line of its
// own identifier becomes a start.
void startEveryLine(WorkingList& list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int line = list.line(i);
        if (!list.isOfLine(i, line))
            continue;
        const char action = list.action(i);
        if (action == '.' || action == '-')
            continue;
        const bool continues = i > 0 && list.isOfLine(i - 1, line) && list.action(i - 1) != '-';
        if (!continues)
            list.recode(i, '.');
    }
}

// A start directly followed by another start draws nothing: it becomes a dummy.
void dummyForEmptyStarts(WorkingList& list)
{
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list.action(i) == '.' && list.line(i) != 0 && list.action(i + 1) == '.' && list.line(i + 1) != 0) {
            list.points[i].tc = construction::kDummyCode;
            list.points[i].lc = construction::kDummyCode;
        }
    }
}

} // namespace

DrawingList buildDrawingList3D(std::span<const CCpt> detailPoints, const ConstructionOptions& options)
{
    DrawingList result;
    WorkingList list = linePoints(detailPoints, options);
    splitAtMissingHeights(list);
    dropArcsWithoutHeights(list);
    list.keepOnly(carriesHeight);
    construction::appendSymbols(list, detailPoints, carriesHeight);
    if (options.square)
        construction::completeRectangles(list, true, true, result.report);
    list = options.arcsAsPolylines ? curvesAsPolylines(list) : curvesAsArcs(list);
    startEveryLine(list);
    dummyForEmptyStarts(list);
    result.points = std::move(list.points);
    return result;
}

} // namespace meridan
