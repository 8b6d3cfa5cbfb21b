#include "tools/enclosingcircle.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace meridan::tools {
namespace {

struct Circle {
    double x = 0, y = 0, r = 0;
};

// A point counts as inside within 1e-9 m, as the circle was always tested.
bool inside(const Circle& c, const Point2D& p) { return std::hypot(p.x - c.x, p.y - c.y) <= c.r + 1e-9; }

Circle diameterCircle(const Point2D& a, const Point2D& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, std::hypot(a.x - b.x, a.y - b.y) / 2};
}

// The smallest circle through a and b that holds c: the circumcircle, or for points on one
// line the circle on the two farthest apart.
Circle circleOfThree(const Point2D& a, const Point2D& b, const Point2D& c)
{
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double det = 2 * (bx * cy - by * cx);
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    if (std::abs(det) <= 1e-12 * (b2 + c2)) {
        Circle best = diameterCircle(a, b);
        for (const Circle& other : {diameterCircle(a, c), diameterCircle(b, c)})
            if (other.r > best.r)
                best = other;
        return best;
    }
    const double ux = (cy * b2 - by * c2) / det, uy = (bx * c2 - cx * b2) / det;
    return {a.x + ux, a.y + uy, std::hypot(ux, uy)};
}

} // namespace

CCirkelDef berekenFromArrays(std::span<const double> x, std::span<const double> y)
{
    CCirkelDef result;
    if (x.empty())
        return result;
    // Worked out about the first point, so that national-grid coordinates keep their digits.
    const double ox = x[0], oy = y[0];
    std::vector<Point2D> p(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        p[i] = {x[i] - ox, y[i] - oy};
    std::mt19937_64 generator(20260101);
    std::shuffle(p.begin(), p.end(), generator);

    Circle c{p[0].x, p[0].y, 0};
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (inside(c, p[i]))
            continue;
        c = {p[i].x, p[i].y, 0};
        for (std::size_t j = 0; j < i; ++j) {
            if (inside(c, p[j]))
                continue;
            c = diameterCircle(p[i], p[j]);
            for (std::size_t k = 0; k < j; ++k)
                if (!inside(c, p[k]))
                    c = circleOfThree(p[i], p[j], p[k]);
        }
    }
    result.resultaat = true;
    result.xm = ox + c.x;
    result.ym = oy + c.y;
    result.zm = 0;
    result.R = c.r;
    return result;
}

CCirkelDef berekenCirkel(std::span<const CCoo> records)
{
    std::vector<double> x, y;
    x.reserve(records.size());
    y.reserve(records.size());
    for (const CCoo& record : records) {
        x.push_back(record.x);
        y.push_back(record.y);
    }
    return berekenFromArrays(x, y);
}

} // namespace meridan::tools
