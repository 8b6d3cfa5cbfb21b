// The drawing list of the topographic drawing: lines with their rectangles completed and
// their arcs checked and shifted tangent, then the symbols.

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "drawing/constructions.h"
#include "drawing/drawinglist.h"
#include "drawing/geometry.h"

namespace meridan {

using construction::WorkingList;

namespace {

// Angles at the middle point of an arc or circle (gon) outside which it is drawn straight.
constexpr double kMinArcAngle = 0.01;
constexpr double kMaxArcAngle = 199.99;
// Angles at the second circle point (gon) at or beyond which a circle is unevenly measured.
constexpr double kEvenCircleLow = 10.0;
constexpr double kEvenCircleHigh = 190.0;

Point2D plan(const CCpt& point) { return {point.x, point.y}; }

// Rectangle corners are valid when the point two places before is this line's start; the
// place of the fourth corner follows them. Others become a start, with a report line.
WorkingList linePoints(std::span<const CCpt> detailPoints, const ConstructionOptions& options, std::string& report)
{
    return construction::groupLinePoints(
        detailPoints, options.alphanumericCodes, [&report](WorkingList& list, std::size_t k) {
            if (list.action(k) != '4')
                return;
            if (k >= 2 && list.isOfLine(k - 2, list.line(k), '.')) {
                list.push(CCpt{}, list.line(k), true);
            } else {
                report += msgText(1091) + numberText(list.points[k].puntnr) + "." + kCrLf;
                list.recode(k, '.');
            }
        });
}

std::string straightArcText(int message, const CCpt& middle)
{
    return msgText(message) + construction::plainNumber(middle.puntnr) + " (" +
           construction::plainNumber(middle.x) + "," + construction::plainNumber(middle.y) + msgText(1086) + kCrLf;
}

bool drawnStraight(double angle) { return angle < kMinArcAngle || angle > kMaxArcAngle; }

void checkArc(WorkingList& list, std::size_t k, const ConstructionOptions& options, std::string& report)
{
    std::vector<CCpt>& points = list.points;
    const CCpt& middle = points[k];
    if (!chordRatioOk(plan(points[k - 1]), plan(middle), plan(points[k + 1]), options.chordRatio))
        report += msgText(1083) + construction::plainNumber(middle.puntnr) + kCrLf;
    if (drawnStraight(angleAtVertex(plan(points[k - 1]), plan(middle), plan(points[k + 1])))) {
        report += straightArcText(1084, middle);
        list.recode(k, '0');
        list.recode(k + 1, '0');
    }
}

// Arc start and end moved so that the arc runs tangent into its straight neighbours.
void shiftTangent(WorkingList& list, std::size_t k, const ConstructionOptions& options, std::string& report)
{
    std::vector<CCpt>& points = list.points;
    const auto shifted = tangentShift(plan(points[k - 2]), plan(points[k - 1]), plan(points[k]), plan(points[k + 1]),
                                      plan(points[k + 2]), options.maxTangentShift, options.maxTangentPercent);
    if (!shifted) {
        report += msgText(1088) + numberText(points[k].puntnr) + kCrLf;
        return;
    }
    report += msgText(1087) + numberText(points[k].puntnr) + kCrLf;
    points[k - 1].x = shifted->p2.x;
    points[k - 1].y = shifted->p2.y;
    points[k + 1].x = shifted->p4.x;
    points[k + 1].y = shifted->p4.y;
}

void checkCircle(WorkingList& list, std::size_t k, std::string& report)
{
    std::vector<CCpt>& points = list.points;
    const CCpt& middle = points[k];
    const double angle = angleAtVertex(plan(points[k - 1]), plan(middle), plan(points[k + 1]));
    if (angle <= kEvenCircleLow || angle >= kEvenCircleHigh)
        report += msgText(1089) + construction::plainNumber(middle.puntnr) + msgText(1090) + kCrLf;
    if (drawnStraight(angle)) {
        report += straightArcText(1089, middle);
        list.recode(k, '0');
        list.recode(k + 1, '0');
    }
}

void arcPass(WorkingList& list, const ConstructionOptions& options, std::string& report)
{
    for (std::size_t k = 1; k + 1 < list.size(); ++k) {
        if (list.action(k) != '1' || list.line(k) == 0)
            continue;
        const int line = list.line(k);
        const bool fromStart = list.isOfLine(k - 1, line, '.');
        if ((fromStart || list.isOfLine(k - 1, line, '0')) && list.isOfLine(k + 1, line, '2'))
            checkArc(list, k, options, report);
        // An arc between two straight segments; one that starts at a line start keeps it.
        if (k >= 2 && k + 2 < list.size() && list.isOfLine(k - 1, line, '0') && list.isOfLine(k + 1, line, '2') &&
            list.isOfLine(k + 2, line, '0') &&
            (list.isOfLine(k - 2, line, '0') || list.isOfLine(k - 2, line, '.') || list.isOfLine(k - 2, line, '2')))
            shiftTangent(list, k, options, report);
        if (fromStart && list.isOfLine(k + 1, line, '3'))
            checkCircle(list, k, report);
    }
}

} // namespace

ConstructionOptions constructionOptionsFromSettings()
{
    ConstructionOptions options;
    options.maxTangentShift = margin(12);
    options.chordRatio = margin(10);
    options.alphanumericCodes = alphanumericObjectCodes();
    return options;
}

DrawingList buildDrawingList2D(std::span<const CCpt> detailPoints, const ConstructionOptions& options)
{
    DrawingList result;
    WorkingList list = linePoints(detailPoints, options, result.report);
    construction::appendSymbols(list, detailPoints, [](const CCpt&) { return true; });
    construction::completeRectangles(list, false, options.square, result.report);
    if (options.maxTangentShift != 0.0)
        arcPass(list, options, result.report);
    result.points = std::move(list.points);
    return result;
}

} // namespace meridan
