#pragma once
// The box around everything a drawing shows, kept by the DXF writer as it writes: the
// header's $EXTMIN/$EXTMAX, the limits and the view the drawing opens on come from it.
// Curves are followed closely (arcs by short chords); a text's box is estimated from its
// number of characters, as the font that will show it is the reader's choice.

#include "drawing/geometry.h"

#include <map>
#include <string>
#include <string_view>

namespace meridan {

// Width of one character of a text in the drawing's font, as a share of the text height.
inline constexpr double kDxfCharacterWidth = 0.8;

class DxfExtents {
public:
    bool empty() const { return empty_; }
    Point3D min() const { return min_; }
    Point3D max() const { return max_; }

    void add(Point3D p);
    // Another box moved to `origin` and scaled by `scale` about `base` (a block inserted).
    void addPlaced(const DxfExtents& box, Point3D base, Point3D origin, double scale);
    // The arc of the circle around `centre` (object coordinates of the plane with the unit
    // `normal`) from `startDegrees` to `endDegrees`, counter-clockwise.
    void addArc(Point3D centre, double radius, const CVector& normal, double startDegrees, double endDegrees);
    // The straight or curved polyline segment from `from` to `to` (bulge as in a VERTEX).
    void addSegment(Point3D from, Point3D to, double bulge);
    // A one-line text whose base line starts at `at`.
    void addText(std::string_view utf8, Point3D at, double height, double rotationDegrees);

private:
    Point3D min_;
    Point3D max_;
    bool empty_ = true;
};

// The box of every block that a template piece defines, in block units, by block name in
// upper case, with the block's base point. Lines, circles and arcs count; attribute
// definitions do not (a drawing places the attributes itself).
struct DxfBlockBox {
    DxfExtents box;
    Point3D base;
};
std::map<std::string, DxfBlockBox> dxfBlockBoxes(std::string_view piece);

} // namespace meridan
