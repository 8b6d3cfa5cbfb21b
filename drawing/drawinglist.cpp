/*
 * Shared helpers of the 2D and 3D construction passes: they read line identifiers, actions and
 * block numbers from object codes, and WorkingList keeps each point's line and fourth-corner flag
 * in step with its points. Both passes also run the rectangle completion defined here. A pass
 * first fills the list with groupLinePoints and appendSymbols and then calls completeRectangles,
 * which reads the flags those steps set and clears each one it handles.
 */
#include "drawing/drawinglist.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "drawing/codes.h"
#include "drawing/geometry.h"

namespace meridan::construction {
namespace {

// The rectangle corner angle at C2 (gon) outside which three corners are taken as a line.
constexpr double kMinCornerAngle = 1.0;
constexpr double kMaxCornerAngle = 199.0;

// Coordinates must be exactly equal, and z counts only in 3D, so in 2D two corners at one plan
// position with different heights are the same.
bool samePosition(const CCpt& a, const CCpt& b, bool is3D)
{
    return a.x == b.x && a.y == b.y && (!is3D || a.z == b.z);
}

Point2D plan(const CCpt& point) { return {point.x, point.y}; }

// The measured corners stay a plain line C1, C2, C3; the place of the fourth corner
// becomes a construction dummy at C3, and a close after it goes back to the line start.
void keepAsLine(WorkingList& list, std::size_t k)
{
    std::vector<CCpt>& points = list.points;
    // The dummy copies C3's coordinates and record and changes only its code, so the slot at k+1
    // ends up holding C3's position.
    CCpt dummy = points[k];
    dummy.tc = kDummyCode;
    // C3 takes C2's code, so it is drawn as an ordinary point of the line instead of as a
    // rectangle corner.
    points[k].tc = points[k - 1].tc;
    points[k + 1] = dummy;
    if (k + 2 < list.size() && list.isOfLine(k + 2, list.line(k), '-')) {
        points[k + 2].x = points[k - 2].x;
        points[k + 2].y = points[k - 2].y;
        points[k + 2].z = points[k - 2].z;
    }
}

} // namespace

int lineIdentifier(std::string_view tc, bool alphanumeric)
{
    // The negated comparison also rejects a value that compares false to everything, such as NaN.
    if (tc.empty() || !(objectCodeValue(tc) < 50.0))
        return 0;
    const int identifier = codeDigitValue(tc.back());
    return identifier >= 1 && identifier <= (alphanumeric ? 35 : 9) ? identifier : 0;
}

char actionOf(std::string_view tc) { return tc.empty() ? '\0' : tc.front(); }

std::string lineCode(char action, std::string_view tc)
{
    std::string code(1, action);
    if (!tc.empty())
        code += tc.back();
    return code;
}

int blockNumber(std::string_view tc)
{
    // Exactly two digits with the first one 5 to 9 are accepted: "57" gives 57, while "49", "5"
    // and "057" give 0.
    if (tc.size() != 2 || tc[0] < '5' || tc[0] > '9' || tc[1] < '0' || tc[1] > '9')
        return 0;
    return (tc[0] - '0') * 10 + (tc[1] - '0');
}

std::string plainNumber(double value) { return trimText(numberText(value)); }

void WorkingList::push(const CCpt& point, int line, bool slot)
{
    points.push_back(point);
    lines_.push_back(line);
    // The three vectors grow together, so lines_ and slots_ stay index-aligned with points;
    // keepOnly keeps that alignment when it removes points.
    slots_.push_back(slot ? 1 : 0);
}

bool WorkingList::isOfLine(std::size_t i, int line) const
{
    return i < points.size() && lines_[i] == line && line != 0 && points[i].tc != kDummyCode;
}

void WorkingList::recode(std::size_t i, char action) { points[i].tc = lineCode(action, points[i].tc); }

void completeRectangles(WorkingList& list, bool is3D, bool square, std::string& report)
{
    std::vector<CCpt>& points = list.points;
    // Starting at 2 leaves room for C1 and C2 before the corner, and the condition k+1 below size
    // keeps the slot inside the list.
    for (std::size_t k = 2; k + 1 < list.size(); ++k) {
        if (!list.isSlot(k + 1) || list.action(k) != '4')
            continue;
        // The flag is cleared before the checks, so each slot is handled once, whether it is
        // completed or kept as a line.
        list.clearSlot(k + 1);
        const CCpt& c1 = points[k - 2];
        const CCpt& c2 = points[k - 1];
        const CCpt& c3 = points[k];
        const std::string invalid = msgText(1080) + numberText(c3.puntnr);
        if (samePosition(c1, c2, is3D) || samePosition(c1, c3, is3D) || samePosition(c2, c3, is3D)) {
            report += invalid + msgText(1081) + kCrLf;
            keepAsLine(list, k);
            continue;
        }
        // Only plan positions enter the angle; three corners in a row give about 0 or 200 gon, so
        // an angle of 0.5 or 199.5 gon is rejected.
        const double angle = angleAtVertex(plan(c1), plan(c2), plan(c3));
        if (angle < kMinCornerAngle || angle > kMaxCornerAngle) {
            report += invalid + msgText(1082) + kCrLf;
            keepAsLine(list, k);
            continue;
        }
        // completeRectangle receives the whole point vector and the corner index k, with the slot
        // at k+1 still holding the fourth-corner place.
        completeRectangle(points, k, is3D, square, report);
        // A close after the rectangle becomes its last side, back to D.
        if (k + 2 < list.size() && list.isOfLine(k + 2, list.line(k), '-')) {
            // The close takes C1's position and C2's code and layer, so the last side is drawn
            // like the other sides.
            CCpt& close = points[k + 2];
            close.x = points[k - 2].x;
            close.y = points[k - 2].y;
            close.z = points[k - 2].z;
            close.tc = points[k - 1].tc;
            close.lc = points[k - 1].lc;
        }
    }
}

} // namespace meridan::construction
