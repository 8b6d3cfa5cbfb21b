#pragma once
// Plane and space geometry of the survey computations (the MAT_RekenRoutines of the
// program): bearings and distances, polar points, line intersections, circles, arcs,
// rectangle squaring and the tangent shift of arcs.
//
// Conventions throughout:
// - plan coordinates x (east) and y (north), z up, all in metres;
// - bearings run clockwise from north (the +y axis); angles are in gon (400 per
//   circle) unless a name or comment says radians;
// - zenith angles are 0 straight up, 100 horizontal, 200 straight down (gon);
// - "left" of a directed line is counter-clockwise from its direction seen from above,
//   and left offsets are positive;
// - the constants ρ and π are the program's fixed values (drawing/constants.h).
// No routine returns NaN: degenerate input gives the documented default or no result.

#include <optional>
#include <string>
#include <vector>

namespace meridan {

struct Point2D {
    double x = 0.0;
    double y = 0.0;
};

struct Point3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A free 3D vector.
class CVector {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    CVector() = default;
    CVector(double vx, double vy, double vz) : x(vx), y(vy), z(vz) {}

    // Negates all three components.
    void omdraaien();
    // Divides by the length; a zero vector stays zero.
    void normaliseer();
    // Multiplies all three components by `factor`.
    void vermenigvuldig(double factor);

    double length() const;
};

double dot(const CVector& a, const CVector& b);
CVector cross(const CVector& a, const CVector& b);

// Result of circle3DThrough3Points: the centre and radius in metres, or resultaat false
// with err holding the message text ("Points on a straight line" CR "Calculation failed.").
struct CCirkelDef {
    bool resultaat = false;
    double xm = 0.0;
    double ym = 0.0;
    double zm = 0.0;
    double R = 0.0;
    std::string err;
};

// A circle in space as a DXF CIRCLE or ARC wants it: the centre m in the circle's own
// object coordinate system (axes Ax, Ay and the unit normal `vector`, by the DXF
// arbitrary-axis rule), the radius in metres, and whether the arc runs clockwise in plan.
struct CCirkel {
    Point3D m;
    double radius = 0.0;
    CVector vector;
    CVector Ax;
    CVector Ay;
    bool rechtsom = false;
};

// An arc in space for DXF: its circle and the start and end angles in degrees,
// counter-clockwise from the object x axis, not normalised.
struct CArc {
    CCirkel cirkel;
    double beginarc = 0.0;
    double eindarc = 0.0;
};

struct BearingDistance {
    double bearing = 0.0;  // radians (bearingDistance) or gon (bearingDistanceGon)
    double distance = 0.0; // metres, horizontal
};

// Bearing and distance from p1 to p2 in plan. The bearing is in radians,
// 0 <= bearing < 2π, clockwise from north; coincident points give bearing 0.
BearingDistance bearingDistance(Point2D p1, Point2D p2);
// The same with the bearing in gon (radians × ρ).
BearingDistance bearingDistanceGon(Point2D p1, Point2D p2);

// `angle` (gon) brought into 0 <= a < 400. A non-finite angle gives 0.
double normalizeGon(double angle);

// The angle at p2 between the directions to p1 and to p3, in gon, 0 ... 200.
double angleAtVertex(Point2D p1, Point2D p2, Point2D p3);

struct Bearing3D {
    double bearing = 0.0;            // gon, clockwise from north
    double zenith = 0.0;             // gon, 0 up, 100 horizontal, 200 down
    double slopeDistance = 0.0;      // metres
    double horizontalDistance = 0.0; // metres
};
Bearing3D bearingDistance3D(Point3D p1, Point3D p2);

// True when the chords p1p2 and p2p3 (plan, metres) are in an acceptable ratio:
// shorter / longer >= `margin` (a fraction, the chord-ratio margin of the settings).
// A chord of length 0 is never acceptable.
bool chordRatioOk(Point2D p1, Point2D p2, Point2D p3, double margin);
// The same against the chord-ratio margin of the settings (margin 10).
bool chordRatioOk(Point2D p1, Point2D p2, Point2D p3);

// The point at slope distance `distance` (metres) from `base` in direction `bearing`
// (gon) and zenith angle `zenith` (gon). A zenith above 200 is taken as 400 - zenith,
// so zenith 300 moves horizontally as 100 does.
Point3D polarPoint3D(Point3D base, double bearing, double zenith, double distance);

struct LineOffset {
    double offset = 0.0; // metres perpendicular to p1→p2, left positive
    double along = 0.0;  // metres from p1 along p1→p2 to the foot of q
    double length = 0.0; // metres, |p1p2|
};
// Position of q relative to the directed line p1→p2 in plan.
LineOffset pointToLine(Point2D p1, Point2D p2, Point2D q);

struct LineIntersection {
    Point2D point;
    double t = 0.0; // parameter of the point on p3→p4 (0 at p3, 1 at p4)
};
// Intersection of the infinite lines p1p2 and p3p4 in plan; nothing for parallel lines
// (or a line given by two equal points).
std::optional<LineIntersection> lineIntersection(Point2D p1, Point2D p2, Point2D p3, Point2D p4);

// True when q lies strictly on the same side of the three edges a→b, b→c, c→a.
bool insideTriangle(Point2D a, Point2D b, Point2D c, Point2D q);

struct TangentShift {
    Point2D p2; // new start of the arc on the line p1→p2
    Point2D p4; // new end of the arc on the line p4→p5
};
// Moves the end points of a measured arc so that it runs tangent into its straight
// neighbours. p1→p2 and p4→p5 are the straight segments, p2 the arc start, p3 a point
// on the arc, p4 the arc end (plan, metres). The result is given only when both points
// move at most `maxShift` metres and at most `maxPercent` % of their segment's length;
// nothing when the configuration has no tangent solution (or the lines are parallel).
std::optional<TangentShift> tangentShift(Point2D p1, Point2D p2, Point2D p3, Point2D p4, Point2D p5,
                                         double maxShift, double maxPercent);

// Squaring of a measured rectangle corner: c is the right-angle corner between a and e.
// While the Pythagoras excess |ae| - √(|ca|² + |ce|²) is beyond ±0.002 m, every corner
// moves 1 mm per iteration; d = a + e - c is the fourth corner. Degenerate corners
// (two points equal) are returned unchanged with 0 iterations.
struct SquaredRectangle2D {
    Point2D a, c, e, d;
    int iterations = 0;
};
struct SquaredRectangle3D {
    Point3D a, c, e, d;
    int iterations = 0;
};
SquaredRectangle2D squareRectangle2D(Point2D a, Point2D c, Point2D e);
// As squareRectangle2D with all three coordinates in every distance and step.
SquaredRectangle3D squareRectangle3D(Point3D a, Point3D c, Point3D e);

struct Circle2D {
    Point2D centre;
    double radius = 0.0; // metres
};
// The circle through three plan points; nothing when they lie on one line (which
// includes two equal points).
std::optional<Circle2D> circleThrough3Points(Point2D p1, Point2D p2, Point2D p3);

// The DXF bulge (tan of a quarter of the included angle) of the arc from p1 through p2
// to p3 in plan: negative for a clockwise arc, positive for counter-clockwise. Nothing
// when the points lie on one line.
std::optional<double> arcBulge(Point2D p1, Point2D p2, Point2D p3);

struct PerpendicularFoot {
    double distance = 0.0; // metres from q to the line p1p2
    double along = 0.0;    // metres from p1 to the foot of q (unsigned)
};
// Foot of q on the 3D line p1p2. When p1 = p2 the foot is p1.
PerpendicularFoot perpendicularFoot3D(Point3D p1, Point3D p2, Point3D q);

// The circle through three points in space (metres).
CCirkelDef circle3DThrough3Points(Point3D p1, Point3D p2, Point3D p3);

// Normal (not normalised) of the plane through three points; a zero vector when the
// points lie on a line parallel to an axis, coincide or are nearly collinear.
// Shows message 1838 "Plane points invalid." when the normal of a general plane is
// shorter than 0.0001.
CVector planeThrough3Points(Point3D p1, Point3D p2, Point3D p3);

// The points of a polyline that replaces the arc from p1 through p2 to p3 (or, with
// `closed`, the full circle starting at p1 towards p2), in metres. A nearly straight
// arc gives the six points p1 + k/5 (p3 - p1), k = 0 ... 5. Otherwise the points run
// from one step after p1 up to and including p3 (p1 for a circle), 3 to 500 steps.
std::vector<Point3D> arcPolyline3D(Point3D p1, Point3D p2, Point3D p3, bool closed);

// The circle through start, middle and end, ready for DXF output.
CCirkel makeCircle3D(Point3D start, Point3D middle, Point3D end);
// The arc from start through middle to end, ready for DXF output.
CArc makeArc3D(Point3D start, Point3D middle, Point3D end);

// The object x axis of the DXF arbitrary-axis algorithm for the unit normal n (not
// normalised).
CVector arbitraryXAxis(const CVector& n);

} // namespace meridan
