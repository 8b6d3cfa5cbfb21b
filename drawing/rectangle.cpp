// The fourth corner of a measured rectangle.

#include "core/catalogue.h"
#include "core/formats.h"
#include "drawing/constructions.h"
#include "drawing/drawinglist.h"
#include "drawing/geometry.h"

namespace meridan {
namespace {

// The height of a 2D fourth corner: none.
constexpr double kNoHeight = 9999.9999;
// More squaring steps than this mark the report line.
constexpr int kManyIterations = 10;

void place(CCpt& record, double x, double y, double z)
{
    record.x = x;
    record.y = y;
    record.z = z;
}

} // namespace

// Takes list[k−2], list[k−1] and list[k] as corners a, c and e, with c the corner between the
// other two; k must be at least 2 and list[k+1] must exist. When squaring is asked for, the three
// corners are moved first; the 2D case keeps their heights. The fourth corner is d = a + e − c;
// for a(0,0), c(10,0), e(10,5) that gives d(0,5).
void completeRectangle(std::span<CCpt> list, std::size_t k, bool is3D, bool square, std::string& report)
{
    CCpt a = list[k - 2];
    CCpt c = list[k - 1];
    CCpt e = list[k];
    int iterations = 0;
    if (square) {
        if (is3D) {
            const SquaredRectangle3D squared =
                squareRectangle3D({a.x, a.y, a.z}, {c.x, c.y, c.z}, {e.x, e.y, e.z});
            place(a, squared.a.x, squared.a.y, squared.a.z);
            place(c, squared.c.x, squared.c.y, squared.c.z);
            place(e, squared.e.x, squared.e.y, squared.e.z);
            iterations = squared.iterations;
        } else {
            const SquaredRectangle2D squared = squareRectangle2D({a.x, a.y}, {c.x, c.y}, {e.x, e.y});
            place(a, squared.a.x, squared.a.y, a.z);
            place(c, squared.c.x, squared.c.y, c.z);
            place(e, squared.e.x, squared.e.y, e.z);
            iterations = squared.iterations;
        }
    }

    CCpt d = a;
    place(d, a.x + e.x - c.x, a.y + e.y - c.y, is3D ? a.z + e.z - c.z : kNoHeight);
    // Corners a and e take c's tc. The four records are then rewritten as d, a, c, e, so that they
    // follow one another around the rectangle, starting with d copied from a.
    a.tc = c.tc;
    e.tc = c.tc;
    list[k - 2] = d;
    list[k - 1] = a;
    list[k] = c;
    list[k + 1] = e;

    // A report line is written only after squaring: the fourth corner and the iteration count,
    // with "!!!" added beyond 10 iterations.
    if (square) {
        report += msgText(1077) + formatField(d.x, 11, 3) + ", " + formatField(d.y, 11, 3) + " " +
                  construction::plainNumber(iterations) + msgText(1078);
        if (iterations > kManyIterations)
            report += "!!!";
        report += kCrLf;
    }
}

} // namespace meridan
