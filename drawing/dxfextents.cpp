/*
 * Computes bounding boxes for DXF output. DxfExtents grows a box from single points and skips any
 * point with a non-finite coordinate. Its other methods turn arcs, bulged segments, text and
 * placed blocks into points that go through add. dxfBlockBoxes reads the group pairs of a template
 * piece and builds one box and base point per block, ready for addPlaced when an insert of that
 * block is measured.
 */
#include "drawing/dxfextents.h"

#include "drawing/dxftemplate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace meridan {
namespace {

// Chords per full turn when an arc is followed: at most 0.2 % of the radius off the curve.
constexpr int kChordsPerTurn = 64;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

CVector unit(CVector v)
{
    v.normaliseer();
    return v;
}

// Characters of a UTF-8 text as a reader shows them ("\U+XXXX" is one).
std::size_t shownCharacters(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;
        ++count;
        // The escape is seven bytes but counts once: this skips six bytes and the loop's own
        // increment skips the seventh.
        if (utf8.substr(i, 3) == "\\U+" && i + 7 <= utf8.size())
            i += 6;
    }
    return count;
}

double number(std::string_view text)
{
    double value = 0;
    // from_chars leaves value at 0 when the text does not start with a number, so a missing or
    // malformed group reads as 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

void DxfExtents::add(Point3D p)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return;
    // The first finite point sets both corners; min_ and max_ have no meaning before it.
    if (empty_) {
        min_ = max_ = p;
        empty_ = false;
        return;
    }
    min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
    max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
}

void DxfExtents::addPlaced(const DxfExtents& box, Point3D base, Point3D origin, double scale)
{
    if (box.empty())
        return;
    // Maps a block coordinate into the drawing: it is offset from the block base, scaled, and
    // moved to the insertion point.
    const auto place = [&](Point3D p) {
        return Point3D{origin.x + (p.x - base.x) * scale, origin.y + (p.y - base.y) * scale,
                       origin.z + (p.z - base.z) * scale};
    };
    // Only the two corners are placed; add sorts them again, so a negative scale still gives a
    // proper box.
    add(place(box.min()));
    add(place(box.max()));
}

void DxfExtents::addArc(Point3D centre, double radius, const CVector& normal, double startDegrees, double endDegrees)
{
    // n, ax and ay form the object coordinate system of the normal; the centre and the sampled
    // points are in it, and world() maps them out.
    const CVector n = unit(normal);
    const CVector ax = unit(arbitraryXAxis(n));
    const CVector ay = unit(cross(n, ax));
    const auto world = [&](double u, double v, double w) {
        return Point3D{u * ax.x + v * ay.x + w * n.x, u * ax.y + v * ay.y + w * n.y, u * ax.z + v * ay.z + w * n.z};
    };
    // The sweep runs counter-clockwise within (0, 360]: start 350 and end 10 give fmod(-340) =
    // -340, plus 360 = 20, and equal angles give a full circle.
    double sweep = std::fmod(endDegrees - startDegrees, 360.0);
    if (sweep <= 0)
        sweep += 360.0;
    // A 90 degree sweep gives 16 chords and 17 sampled points, and any sweep gets at least one
    // chord.
    const int chords = std::max(1, static_cast<int>(std::ceil(sweep / 360.0 * kChordsPerTurn)));
    for (int k = 0; k <= chords; ++k) {
        const double angle = radians(startDegrees + sweep * k / chords);
        add(world(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z));
    }
}

void DxfExtents::addSegment(Point3D from, Point3D to, double bulge)
{
    add(from);
    add(to);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    // A straight or zero-length segment needs only its end points.
    if (bulge == 0 || chord == 0 || !std::isfinite(bulge))
        return;
    // The centre lies on the chord's right-hand normal, at sagitta minus the signed radius
    // from the chord's middle; the arc turns by 4 atan(bulge) from `from` to `to`.
    const double sagitta = bulge * chord / 2;
    // With chord 2 and bulge 1 (a half circle), the sagitta is 1 and the radius is 1, so the
    // centre falls on the chord's middle and the turn is pi.
    const double radius = chord * (1 + bulge * bulge) / (4 * bulge);
    const double rightX = dy / chord, rightY = -dx / chord;
    const double cx = (from.x + to.x) / 2 + rightX * (sagitta - radius);
    const double cy = (from.y + to.y) / 2 + rightY * (sagitta - radius);
    const double turn = 4 * std::atan(bulge);
    // The half circle above takes 32 chords.
    const int chords = std::max(1, static_cast<int>(std::ceil(std::abs(turn) / (2 * std::numbers::pi) * kChordsPerTurn)));
    const double rx = from.x - cx, ry = from.y - cy;
    // Only inner points are added, since both ends are already in; each one rotates the start
    // vector about the centre by its share of the turn, with z interpolated linearly.
    for (int k = 1; k < chords; ++k) {
        const double angle = turn * k / chords;
        add({cx + rx * std::cos(angle) - ry * std::sin(angle), cy + rx * std::sin(angle) + ry * std::cos(angle),
             from.z + (to.z - from.z) * k / chords});
    }
}

void DxfExtents::addText(std::string_view utf8, Point3D at, double height, double rotationDegrees)
{
    // The width is an estimate: shown characters times height times kDxfCharacterWidth, so 5
    // characters of height 2 give 10 times kDxfCharacterWidth.
    const double width = static_cast<double>(shownCharacters(utf8)) * height * kDxfCharacterWidth;
    const double c = std::cos(radians(rotationDegrees)), s = std::sin(radians(rotationDegrees));
    const Point2D corners[] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    // The four box corners are rotated about the insertion point, and z is kept unchanged.
    for (const Point2D& corner : corners)
        add({at.x + corner.x * c - corner.y * s, at.y + corner.x * s + corner.y * c, at.z});
}

std::map<std::string, DxfBlockBox> dxfBlockBoxes(std::string_view piece)
{
    std::map<std::string, DxfBlockBox> blocks;
    const std::vector<DxfTemplatePair> pairs = dxfTemplatePairs(piece);
    // Points into the map entry of the open block; std::map entries do not move on insertion, so
    // the pointer stays valid while later blocks are added.
    DxfBlockBox* block = nullptr;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].code != "0")
            continue;
        // A record runs from its code 0 pair up to the next code 0 pair.
        std::size_t end = i + 1;
        while (end < pairs.size() && pairs[end].code != "0")
            ++end;
        // The groups of this record that give its shape.
        std::string_view name;
        double g[8] = {}; // 10 20 30 11 21 31 40 (radius) and 50/51 below
        // Groups that are absent stay 0, and an arc without groups 50 and 51 spans 0 to 360.
        double start = 0, stop = 360;
        const char* codes[] = {"10", "20", "30", "11", "21", "31", "40"};
        for (std::size_t j = i + 1; j < end; ++j) {
            for (int k = 0; k < 7; ++k)
                if (pairs[j].code == codes[k])
                    g[k] = number(pairs[j].value);
            if (pairs[j].code == "2")
                name = pairs[j].value;
            else if (pairs[j].code == "50")
                start = number(pairs[j].value);
            else if (pairs[j].code == "51")
                stop = number(pairs[j].value);
        }
        const std::string_view type = pairs[i].value;
        if (type == "BLOCK") {
            // Names are upper-cased, and a repeated name reopens the same entry, which overwrites
            // its base and adds to its box.
            block = &blocks[upperAscii(name)];
            block->base = {g[0], g[1], g[2]};
        } else if (type == "ENDBLK" || type == "ENDSEC") {
            block = nullptr;
        } else if (block && type == "LINE") {
            block->box.add({g[0], g[1], g[2]});
            block->box.add({g[3], g[4], g[5]});
        } else if (block && (type == "CIRCLE" || type == "ARC")) {
            // A circle sweeps a full turn from its start, which is 0 unless group 50 is given; the
            // normal is fixed to +Z.
            block->box.addArc({g[0], g[1], g[2]}, g[6], {0, 0, 1}, start, type == "ARC" ? stop : start + 360);
        }
        // Jumps to the record's last pair, so the loop's increment lands on the next code 0.
        i = end - 1;
    }
    return blocks;
}

} // namespace meridan
