// One profile of the profile drawing: its lines, symbols, bar, paving bands, water, extra
// line and areas.

#include "profiles/profiledrawing.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/dxfwriter.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace meridan {
namespace {

// Layer codes above this belong to no line.
constexpr int kHighestLineLayer = 99;

// Layer names of the paving codes 91 ... 96.
constexpr int kPavingLayers[] = {439, 442, 431, 444, 450, 451};

// The line a point belongs to: its layer code when it is a whole number from 0 to 99 (an
// empty code is 0). Codes edited into something else belong to no line.
std::optional<int> lineLayer(const CPro& point)
{
    // Blanks around the code are ignored, so " 7" counts as 7.
    const std::string_view lc = trimView(point.lc);
    if (lc.empty())
        return 0;
    if (!isUnsignedInteger(lc))
        return std::nullopt;
    const std::optional<int> layer = integerValue(lc);
    // A code such as 100 lies above kHighestLineLayer and belongs to no line.
    if (!layer || *layer > kHighestLineLayer)
        return std::nullopt;
    return layer;
}

// The drawing's geometry of one profile.
struct Sheet {
    DxfWriter& dxf;
    const CProfiel& profile;
    const ProfileDrawingParameters& p;
    // ht, r and L come from textHeight, rowHalfHeight and captionRoom; with text scale 100 they
    // are 0.18, 1.5 and 3.
    double ht;   // text height
    double r;    // half row height
    double L;    // caption room
    // xs and xe are the x_dxf of the profile's first and last point in its own order, taken before
    // drawProfile re-sorts the range by layer code.
    double xs;   // first station
    double xe;   // last station
    // profile.soort as text: the layer of the lines, the extra level's text and the area total.
    std::string kindLayer;

    double y0() const { return profile.y; }
    // Points are placed against the profile's own baseline y; x is used as it is.
    Point3D at(const CPro& point) const { return {point.x_dxf, profile.y + point.y_dxf, 0.0}; }
    void line(Point2D a, Point2D b) const
    {
        dxf.writePolyline2D(false);
        dxf.writeVertex2D({a.x, a.y, 0.0});
        dxf.writeVertex2D({b.x, b.y, 0.0});
        dxf.writeSeqend();
    }
    void text(const std::string& value, double x, double y, double height = 0, double rotation = 0) const
    {
        dxf.writeText(value, {x, y, 0.0}, height > 0 ? height : ht, rotation);
    }
    // Adds a plus to every value that does not print with a minus, zero included: 0 in cm gives
    // "+0.00".
    std::string signedUnitText(double value) const
    {
        std::string text = unitText(value, p);
        return text.starts_with('-') ? text : "+" + text;
    }
};

void drawLines(const Sheet& s, std::span<const CPro> points)
{
    // The set holds each layer code once, in ascending order, so lines are written layer by layer
    // from 0 upwards.
    std::set<int> layers;
    for (const CPro& point : points)
        if (const auto layer = lineLayer(point))
            layers.insert(*layer);
    s.dxf.setLayer(s.kindLayer);
    for (int layer : layers) {
        std::vector<Point3D> line;
        // An empty optional never equals an int, so points that belong to no line join none.
        for (const CPro& point : points)
            if (lineLayer(point) == layer)
                line.push_back(s.at(point));
        // A line whose points all lie within 1e-6 of its first point, a one-point line included,
        // gets block 90 instead of a polyline.
        const bool single = std::all_of(line.begin(), line.end(), [&](Point3D p) {
            return std::abs(p.x - line.front().x) < 1e-6 && std::abs(p.y - line.front().y) < 1e-6;
        });
        if (single) {
            // A point alone on its layer code is no line: it gets the marker of a single point.
            s.dxf.writeInsert("90", line.front(), false);
            continue;
        }
        s.dxf.writePolyline2D(false);
        for (const Point3D& vertex : line)
            s.dxf.writeVertex2D(vertex);
        s.dxf.writeSeqend();
    }
}

// The symbol of a point that is not a surface point; false for an unknown code.
bool drawSymbol(const Sheet& s, const CPro& point, double code)
{
    s.dxf.setLayer(msgText(1372));
    const Point3D at = s.at(point);
    // Code 0 draws nothing but counts as known.
    if (code == 0)
        return true;
    if (code == 50)
        return s.dxf.writeInsert("LP", at, false), true;
    if (code == 51)
        return s.dxf.writeInsert("GR", at, false), true;
    if (code == 60 || code == 61)
        return s.dxf.writeInsert("ARBOR", at, false), true;
    if (code == 62)
        return s.dxf.writeInsert("HE", at, false), true;
    // Code 77 is a vertical tick 0.5 drawing units above the point, on its own layer.
    if (code == 77) {
        s.dxf.setLayer("77");
        s.line({at.x, at.y}, {at.x, at.y + 0.5});
        return true;
    }
    if (code == 90) {
        // Layer codes above 10 put the object on the point's own layer; lower ones keep the symbol
        // layer.
        if (layerNumber(point) > 10)
            s.dxf.setLayer(point.lc);
        s.dxf.writeInsert("OBJ", at, false);
        return true;
    }
    return false;
}

void drawPoints(const Sheet& s, std::span<const CPro> points, std::string& unknown)
{
    for (const CPro& point : points) {
        const double code = profileCodeValue(point);
        const Point3D at = s.at(point);
        // A code above 90 marks a surface point: a vertical line down to the baseline, on the
        // layer of message 1370 followed by the layer number.
        if (code > 90) {
            s.dxf.setLayer(msgText(1370) + std::to_string(layerNumber(point)));
            s.line({at.x, at.y}, {at.x, s.y0()});
        } else if (!drawSymbol(s, point, code)) {
            const std::string text = msgText(465) + numberText(code) + msgText(1345) + numberText(point.puntnr) +
                                     msgText(1249);
            warning(text);
            unknown += text + kCrLf;
        }
        const int row = point.maat_blok;
        // Only points with a dimension row get texts: codes above 90, and code 90 on layers above
        // 10. In row m the height stands at y0 - r(2m - 1) and the distance at y0 - 2rm, both
        // turned 90 degrees; with r 1.5, row 1 gives -1.5 and -3. The distance adds delta_lengte
        // and lengtenulpunt to x_dxf.
        if (code >= 90 && (code > 90 || layerNumber(point) > 10) && row > 0) {
            s.text(" " + s.signedUnitText(point.z), point.x_tekst, s.y0() - s.r * (2 * row - 1), 0, 90);
            s.text(" " + unitText(point.x_dxf + s.profile.delta_lengte + s.profile.lengtenulpunt, s.p), point.x_tekst,
                   s.y0() - 2 * s.r * row, 0, 90);
        }
    }
}

void drawBar(const Sheet& s)
{
    s.dxf.setLayer(msgText(1354));
    // The bar reaches 0.6 text heights past the last station and the caption room L before the
    // first.
    const double right = s.xe + 0.6 * s.ht;
    const double left = s.xs - s.L;
    // Captions stand at a fixed x whatever the first station: with L 3, at -2.85.
    const double captionX = -0.95 * s.L;
    s.line({right, s.y0()}, {left, s.y0()});
    s.text(unitText(s.profile.refhoogte, s.p), captionX, s.y0() + 0.2 * s.ht);
    s.text(msgText(s.profile.soort == kLongitudinalProfile ? 1348 : 1349) + numberText(s.profile.nummer), captionX,
           s.y0() + 0.55 * s.r, 1.25 * s.ht);
    // One box per dimension row, each 2r high below the baseline, cut by a vertical at xs - 0.6 ht
    // and a horizontal at its middle; captions 1346 and 1347 go in its upper and lower half.
    for (int m = 1; m <= s.profile.aantalmaatblokken; ++m) {
        const double top = s.y0() - 2 * s.r * (m - 1);
        const double bottom = s.y0() - 2 * s.r * m;
        const double middle = s.y0() - s.r * (2 * m - 1);
        s.dxf.writePolyline2D(false);
        for (Point2D corner : {Point2D{right, top}, Point2D{right, bottom}, Point2D{left, bottom}, Point2D{left, top}})
            s.dxf.writeVertex2D({corner.x, corner.y, 0.0});
        s.dxf.writeSeqend();
        s.line({s.xs - 0.6 * s.ht, top}, {s.xs - 0.6 * s.ht, bottom});
        s.line({left, middle}, {right, middle});
        s.text(msgText(1346), captionX, s.y0() - s.r * (2 * m - 1.5) - 0.5 * s.ht);
        s.text(msgText(1347), captionX, s.y0() - s.r * (2 * m - 0.5) - 0.5 * s.ht);
    }
}

// Item `n` (from 1) of a comma-separated list.
std::string listItem(const std::string& list, int n)
{
    // Each pass skips one comma: for "a,b,c", n 1 gives "b", n 2 gives "c" and n 3 gives the empty
    // text, as no third comma is found.
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = list.find(',', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    // For the last item find gives npos, and substr then takes the rest of the text.
    return list.substr(start, list.find(',', start) - start);
}

std::size_t distinctPoints(std::span<const Point2D> boundary)
{
    // Exact coordinate pairs are counted, so points differing by any amount count as distinct.
    std::set<std::pair<double, double>> distinct;
    for (Point2D p : boundary)
        distinct.insert({p.x, p.y});
    return distinct.size();
}

void drawPavings(const Sheet& s, std::span<const CPro> points)
{
    const std::string patterns = msgText(1327);
    std::size_t d = 0;
    // d is where a band may start; a band needs at least one point after it.
    while (d + 1 < points.size()) {
        const CPro& start = points[d];
        // A band starts at an object code 91 to 96, compared as exactly two characters.
        const bool paving = start.tc.size() == 2 && start.tc[0] == '9' && start.tc[1] >= '1' && start.tc[1] <= '6';
        if (!paving) {
            ++d;
            continue;
        }
        std::size_t e = d + 1;
        // The band runs to the first later surface point with another object or layer code, or
        // else to the last point; that point closes it and is where the next search starts.
        for (; e + 1 < points.size(); ++e) {
            const CPro& point = points[e];
            if (profileCodeValue(point) > 90 && (point.tc != start.tc || point.lc != start.lc))
                break;
        }
        std::vector<const CPro*> band;
        // Only surface points on the start's layer code form the band; the stable sort by layer
        // code before this keeps them in station order.
        for (std::size_t i = d; i <= e; ++i)
            if (profileCodeValue(points[i]) > 90 && points[i].lc == start.lc)
                band.push_back(&points[i]);
        // The outline runs along the points and back beneath them, lowered by one text height plus
        // the profile's hatchdikte.
        std::vector<Point2D> boundary;
        for (const CPro* point : band)
            boundary.push_back({s.at(*point).x, s.at(*point).y});
        for (auto point = band.rbegin(); point != band.rend(); ++point)
            boundary.push_back({s.at(**point).x, s.at(**point).y - s.ht - s.profile.hatchdikte});
        // Readers refuse a hatch without area.
        if (distinctPoints(boundary) >= 3) {
            // The second digit, 1 to 6, picks the layer from kPavingLayers and the pattern from
            // the list of message 1327.
            const int material = start.tc[1] - '0';
            s.dxf.setLayer(msgText(kPavingLayers[material - 1]));
            s.dxf.writeHatch(listItem(patterns, material), boundary);
        }
        // The search goes on at e, which may start the next band itself.
        d = e;
    }
}

void drawWater(const Sheet& s, std::span<const CPro> points)
{
    s.dxf.setLayer(msgText(453));
    for (std::size_t d = 0; d < points.size(); ++d) {
        // Object code 98 pairs with the next point on the same layer code: block WA_PROF midway
        // between them, and the partner is skipped; without a partner the point gets block WS.
        if (points[d].tc != "98")
            continue;
        std::size_t e = d + 1;
        while (e < points.size() && points[e].lc != points[d].lc)
            ++e;
        const Point3D a = s.at(points[d]);
        if (e < points.size()) {
            const Point3D b = s.at(points[e]);
            s.dxf.writeInsert("WA_PROF", {(a.x + b.x) / 2, (a.y + b.y) / 2, 0.0}, false);
            d = e;
        } else {
            s.dxf.writeInsert("WS", a, false);
        }
    }
}

bool isAreaPoint(const CPro& point, const ProfileDrawingParameters& p)
{
    // Only surface points on the area layer count for the areas.
    return layerNumber(point) == p.areaLayer && isSurfacePoint(point);
}

// Whether the first point measured for the areas lies above the level.
bool firstAreaPointAbove(const CProfiel& profile, std::span<const CPro> points, const ProfileDrawingParameters& p,
                         double level)
{
    // No area point in the profile gives false.
    for (const CPro& point : profile.range(points))
        if (isAreaPoint(point, p))
            return point.z > level;
    return false;
}

double levelY(const CProfiel& profile, const ProfileDrawingParameters& p, double level)
{
    // A level lies above the profile's y by its rise over the bar line times the height scale:
    // level 2.5 over refhoogte 1.0 at scale 1 gives y + 1.5.
    return profile.y + (level - profile.refhoogte) * p.heightScale;
}

} // namespace

std::string unitText(double value, const ProfileDrawingParameters& parameters)
{
    std::string text = fixedText(value, parameters.decimals());
    // A text of only minus, zeros and point, such as "-0.00" from -0.001 with 2 decimals, loses
    // its minus.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::vector<std::string> profileDrawingLayers(std::span<const CProfiel> profiles, std::span<const CPro> points)
{
    // The fixed layers come first; seen keeps the names unique as the surface and object layers of
    // the points are added.
    std::vector<std::string> layers{msgText(1370), msgText(1354), "82",          "83",
                                    msgText(1372), "77",          msgText(453), "9",
                                    msgText(1351)};
    for (int paving : kPavingLayers)
        layers.push_back(msgText(paving));
    std::set<std::string> seen(layers.begin(), layers.end());
    const auto add = [&](std::string name) {
        if (seen.insert(name).second)
            layers.push_back(std::move(name));
    };
    for (const CProfiel& profile : profiles)
        for (const CPro& point : profile.range(points)) {
            const double code = profileCodeValue(point);
            if (code > 90)
                add(msgText(1370) + std::to_string(layerNumber(point)));
            else if (code == 90 && layerNumber(point) > 10)
                add(point.lc);
        }
    return layers;
}

void drawProfile(DxfWriter& dxf, CProfiel& profile, std::span<CPro> points, const ProfileDrawingParameters& p,
                 std::optional<double> extraLevel, bool areas, std::string& report)
{
    // range is a view into points, so the sort below reorders the caller's points inside this
    // profile.
    const std::span<CPro> range = profile.range(points);
    Sheet s{dxf,
            profile,
            p,
            p.textHeight(),
            p.rowHalfHeight(),
            p.captionRoom(),
            range.front().x_dxf,
            range.back().x_dxf,
            std::to_string(profile.soort)};
    // Blocks are inserted at the text height.
    dxf.setBlockScale(s.ht);

    drawLines(s, range);
    std::string unknown;
    drawPoints(s, range, unknown);
    drawBar(s);

    // Lines, symbols and the bar use the profile's own order; pavings and water need points
    // grouped by layer code. The stable sort keeps station order within each code; lc is compared
    // as text.
    std::stable_sort(range.begin(), range.end(), [](const CPro& a, const CPro& b) { return a.lc < b.lc; });
    drawPavings(s, range);
    drawWater(s, range);

    if (extraLevel) {
        const double yV = levelY(profile, p, *extraLevel);
        dxf.setLayer("9");
        // The line spans the profile in its own order, whatever the sort by layer did.
        s.line({s.xs, yV}, {std::max(s.xe, 0.0), yV});
        dxf.setLayer(s.kindLayer);
        // The first part area stands on the side of the line where the profile starts: the
        // level goes on the other side, so that the two do not print over each other.
        const bool levelBelow = areas && firstAreaPointAbove(profile, points, p, *extraLevel);
        // Levels of 0 and above get a plus; the text stands 0.2 text heights above the line or 1.2
        // below it.
        s.text(*extraLevel >= 0 ? "+" + unitText(*extraLevel, p) : unitText(*extraLevel, p), s.xs,
               levelBelow ? yV - 1.2 * s.ht : yV + 0.2 * s.ht);
        if (areas) {
            // All area points share one layer code, so the stable sort has kept their station
            // order for drawAreas.
            drawAreas(dxf, profile, points, p, *extraLevel);
            // drawAreas leaves its own layer current, so the kind layer is set again for the
            // total.
            dxf.setLayer(s.kindLayer);
            s.text(msgText(1350) + s.signedUnitText(profile.oppervlakte), -0.95 * s.L, s.y0() + 0.35 * s.r);
        }
    }
    // The unknown-code lines are added after a blank line only when there are any.
    if (!unknown.empty())
        report += kCrLf + unknown;
}

void drawAreas(DxfWriter& dxf, CProfiel& profile, std::span<const CPro> points, const ProfileDrawingParameters& p,
               double level)
{
    dxf.setLayer(msgText(1351));
    const double ht = p.textHeight();
    const double yV = levelY(profile, p, level);
    // Areas above the level stand over the line with a plus; those below stand under it as
    // printed, so a negative part keeps its minus.
    const auto write = [&](double area, double x, bool above) {
        const std::string text = unitText(area, p);
        if (above)
            dxf.writeText(text.starts_with('-') ? text : "+" + text, {x, yV + 0.2 * ht, 0.0}, ht, 0);
        else
            dxf.writeText(text, {x, yV - 1.2 * ht, 0.0}, ht, 0);
    };

    // part is the area of the stretch since the last crossing of the level, total the sum of
    // finished stretches, x0 where the current stretch starts.
    double part = 0;
    double total = 0;
    double x0 = 0;
    const CPro* previous = nullptr;
    int measured = 0;
    for (const CPro& q : profile.range(points)) {
        if (!isAreaPoint(q, p))
            continue;
        ++measured;
        if (!previous) {
            x0 = q.x_dxf;
            previous = &q;
            continue;
        }
        const CPro& r = *previous;
        const double dx = std::abs(q.x_dxf - r.x_dxf);
        const bool rAbove = r.z > level;
        // Both ends on one side: a rectangle from the level to the lower end plus a triangle above
        // it. Level 0, z 1 and 3, dx 2 gives 1·2 + 2·2/2 = 4; both ends below give a negative
        // area.
        if (rAbove == (q.z > level)) {
            const double low = std::min(r.z, q.z);
            const double high = std::max(r.z, q.z);
            part += (low - level) * dx + (high - low) * dx / 2;
        } else {
            // f is where the level cuts R to Q, as a fraction from R: r.z 2, q.z -2, level 0 gives
            // 0.5. Nearly equal heights take 0.5 instead of dividing by almost zero.
            const double f = std::abs(r.z - q.z) > 0.00001 ? (r.z - level) / (r.z - q.z) : 0.5;
            // The triangle from R to the crossing closes this part: with dx 4 above, 2·4·0.5/2 =
            // 2, written midway between x0 and the crossing.
            part += (r.z - level) * dx * f / 2;
            total += part;
            // The crossing lies a fraction f of the way from R to Q, in either direction.
            const double crossing = r.x_dxf + (q.x_dxf - r.x_dxf) * f;
            write(part, (x0 + crossing) / 2, rAbove);
            // The triangle from the crossing to Q opens the next part: -2·4·0.5/2 = -2 in the same
            // example.
            part = (q.z - level) * dx * (1 - f) / 2;
            x0 = crossing;
        }
        previous = &q;
    }
    // The last part is written only once two area points were measured; its side follows the last
    // point.
    if (measured >= 2)
        write(part, (previous->x_dxf + x0) / 2, previous->z > level);
    // The area is signed: parts above the level add and parts below subtract, so 2 and -2 give 0.
    profile.oppervlakte = total + part;
}

} // namespace meridan
