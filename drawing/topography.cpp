/*
 * Writes survey drawings to DXF: a flat topography drawing and a 3D wire model. Each writer runs a
 * Painter twice over the same input and in the same call order. The first pass has no DxfWriter
 * and only notes the layers it would use. The layer table is then built from the fixed layers plus
 * those noted, the file is opened, and a second Painter draws the entities. Painter walks the
 * drawing list. Codes above 0 up to 10 start lines, which become polylines, bulged arcs or
 * circles. Whole-number codes from 50 on become blocks. Report lines are appended only by the
 * drawing pass, each ending in CR LF.
 */
#include "drawing/topography.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "drawing/codes.h"
#include "drawing/dxfwriter.h"
#include "drawing/geometry.h"
#include "drawing/layercolours.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace meridan {
namespace {

constexpr const char* kDummyLayer = "DUM";
constexpr const char* kHeightTextLayer = "HTXT";
constexpr const char* kTreeLabelLayer = "7";
constexpr const char* kWireHeightMarker = "77";

int firstDigit(const CCpt& point)
{
    const std::string_view tc = trimView(point.tc);
    // Gives the value of the leading digit of the trimmed code, or -1 when the code is empty or
    // starts with anything else; e.g. "2a" gives 2.
    return !tc.empty() && std::isdigit(static_cast<unsigned char>(tc.front())) ? tc.front() - '0' : -1;
}

char firstCharacter(const CCpt& point)
{
    const std::string_view tc = trimView(point.tc);
    return tc.empty() ? '\0' : tc.front();
}

// The block number of a code that reads as a whole number from 50 on; 0 for anything else.
int symbolCode(double o)
{
    // For example 60.0 gives 60, while 60.5, 49 and 1000 give 0.
    return o >= 50 && o == std::floor(o) && o < 1000 ? static_cast<int>(o) : 0;
}

bool isFreeSymbol(int o)
{
    // Codes in these ranges are drawn straight from their own block-list entry (drawFreeSymbol);
    // the others in 50..999 have a dedicated drawer in drawSymbol.
    return (o >= 50 && o <= 59) || (o >= 62 && o <= 76) || (o >= 78 && o <= 82) || o == 87 || (o >= 91 && o <= 98);
}

// A code strictly between 0 and 1 marks the start of a new line; isClosed stops its scan there.
bool isStartValue(double o) { return o > 0 && o < 1; }

std::string plainText(double value)
{
    std::string text;
    appendPlainNumber(text, value);
    return text;
}

// Where a point number stands: above right of its point, above the symbols (at most one
// block scale high) and the labels written beside them.
Point3D pointNumberPlace(Point3D at, double s) { return {at.x + 0.6 * s, at.y + 1.1 * s, at.z}; }

// Heights are compared to the kUnknownHeight marker with a 1e-9 tolerance, so a point that was
// never given a height writes no height text.
bool hasNoHeight(double z) { return std::abs(z - kUnknownHeight) < 1e-9; }

// Walks the drawing list once and draws it. Without a writer it only notes every layer it
// would use, so that the layer table can declare them before the entities are written.
class Painter {
public:
    // How one pass draws. s is the block scale from blockScaleOf and sets every label offset;
    // conversion maps point layer codes to layer names.
    struct Mode {
        bool is3D = false;
        double s = 1.0;
        std::string heightUnit;
        bool treeNames = false; // the tree-name rule applies
        bool heightTextsAt3D = false;
        bool pointNumbers = false;
        int wireHeightDecimals = 0;
        const LayerConversionList* conversion = nullptr;
    };

    Painter(DxfWriter* dxf, const TopographyInput& input, const BlockList& blocks, Mode mode, std::string& report)
        : dxf_(dxf), input_(input), blocks_(blocks), mode_(std::move(mode)), report_(report)
    {
    }

    const std::vector<std::string>& layersUsed() const { return layers_; }

    void drawControlStations()
    {
        const double s = mode_.s;
        for (const CChp& station : input_.controlStations) {
            layer(msgText(389));
            insert(msgText(389), {station.x, station.y, 0.0}, true);
            attrib(msgText(389), std::to_string(station.puntnr), {station.x + s, station.y + s, 0.0});
            seqend();
        }
    }

    void drawPoints(std::span<const CCpt> points)
    {
        // The span is kept for drawPointNumbers and drawWireHeightTexts, so drawPoints must run
        // before them and the points must outlive the painter.
        points_ = points;
        std::size_t i = 0;
        while (i < points.size()) {
            const double o = objectCodeValue(trimView(points[i].tc));
            // drawLine consumes the whole line and returns the index after it; codes of 0 or
            // below, and codes above 10 and below 50, are passed over without drawing.
            if ((o > 0 && o <= 10))
                i = drawLine(i);
            else {
                if (const int code = symbolCode(o))
                    drawSymbol(i, code);
                else if (o >= 50 && !mode_.is3D)
                    drawReserved(points[i]);
                ++i;
            }
        }
    }

    // Point numbers stand above right of their point, clear of the symbol and of the
    // attributes and labels the symbols carry below and beside it; a number already written
    // on the same spot (the closing vertex of a closed line) is not written again.
    void drawPointNumbers()
    {
        const double s = mode_.s;
        layer(msgText(172));
        // Keys are the point number with x and y rounded to whole millimetres; e.g. a closed
        // line's last vertex, with the first vertex's number and position, hits an existing key
        // and is skipped.
        std::set<std::tuple<long long, long long, long long>> written;
        const auto number = [&](long long puntnr, Point3D at) {
            const auto spot = std::tuple{puntnr, std::llround(at.x * 1000), std::llround(at.y * 1000)};
            if (!written.insert(spot).second)
                return;
            insert("90", at, true);
            attrib(msgText(172), std::to_string(puntnr), pointNumberPlace(at, s));
            seqend();
        };
        for (const CCpt& point : points_) {
            const std::string_view tc = trimView(point.tc);
            if (tc == "86" || tc == "77" || point.isConstructionDummy)
                continue;
            // In 3D only points with a positive code get a number.
            if (mode_.is3D && objectCodeValue(tc) <= 0)
                continue;
            number(point.puntnr, position(point));
        }
        if (mode_.is3D)
            return;
        // Profile points are numbered in 2D only, and at height 0.
        for (const CPro& point : input_.profilePoints)
            number(point.puntnr, {point.x, point.y, 0.0});
    }

    void drawWireHeightTexts()
    {
        // Three decimals write millimetres; any other value (only 2 reaches here) writes
        // centimetres.
        const char* unit = mode_.wireHeightDecimals == 3 ? "mm" : "cm";
        // The layer is set outside the loop, so the survey pass notes it even though it writes
        // nothing.
        layer(kHeightTextLayer);
        for (const CCpt& point : points_)
            if (trimView(point.tc) == "86" && dxf_)
                dxf_->writeHeightText({point.x, point.y, point.z}, unit, true, true); // beside its marker 77
    }

    void useLayer(std::string_view name) { layer(name); }

private:
    // --- the writer, or the note of a layer ---------------------------------------------
    void layer(std::string_view name)
    {
        if (dxf_) {
            dxf_->setLayer(name);
            return;
        }
        // Names are deduplicated case-insensitively, and the first spelling is kept in first-use
        // order; e.g. "Wall" then "WALL" notes only "Wall".
        std::string key(name);
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (seen_.insert(key).second)
            layers_.emplace_back(name);
    }
    void insert(const std::string& block, Point3D at, bool withAttributes)
    {
        if (dxf_)
            dxf_->writeInsert(block, at, withAttributes);
    }
    void attrib(const std::string& tag, const std::string& value, Point3D at)
    {
        if (dxf_)
            dxf_->writeAttrib(tag, value, at);
    }
    void seqend()
    {
        if (dxf_)
            dxf_->writeSeqend();
    }

    // Flat drawings put every entity at z = 0; only the wire model keeps the measured height.
    Point3D position(const CCpt& point) const { return {point.x, point.y, mode_.is3D ? point.z : 0.0}; }

    std::string convertedLayer(const CCpt& point) const { return pointLayer(point.lc, mode_.conversion); }

    // --- lines ----------------------------------------------------------------------------
    struct Vertex {
        Point3D at;
        double bulge = 0.0;
    };

    bool sameLine(std::size_t j, char identifier) const
    {
        const std::string_view tc = trimView(points_[j].tc);
        // A point belongs to the same line while its trimmed code ends in the line's identifier
        // character and its code stays below 50.
        return !tc.empty() && tc.back() == identifier && objectCodeValue(tc) < 50;
    }

    // Whether the line that starts at `start` has a close ("-") before its next start.
    bool isClosed(std::size_t start) const
    {
        // The identifier is the start code's last character, as in drawLine.
        const char identifier = trimView(points_[start].tc).back();
        for (std::size_t j = start + 1; j < points_.size() && sameLine(j, identifier); ++j) {
            if (isStartValue(objectCodeValue(trimView(points_[j].tc))))
                break;
            if (firstCharacter(points_[j]) == '-')
                return true;
        }
        return false;
    }

    // The next point continues the line as a vertex (or an arc through it).
    bool continues(std::size_t j) const
    {
        if (j >= points_.size())
            return false;
        const double o = objectCodeValue(trimView(points_[j].tc));
        const int digit = firstDigit(points_[j]);
        // A continuation must have a code from 1 to below 50 and a leading digit 0 to 4; a leading
        // digit of 5 or more ends the line.
        return o >= 1 && o < 50 && digit >= 0 && digit < 5;
    }

    bool endsAsSingle(std::size_t start) const
    {
        const std::size_t next = start + 1;
        // The line is a single point when no point follows, the next code is below 1, or the next
        // point starts with a digit of 5 or more.
        return next >= points_.size() || objectCodeValue(trimView(points_[next].tc)) < 1 || firstDigit(points_[next]) >= 5;
    }

    void drawSingleMarker(const CCpt& point, std::string_view identifier)
    {
        const double s = mode_.s;
        const Point3D at = position(point);
        layer(kDummyLayer);
        insert("90", at, true);
        // The identifier goes below right of the point and an empty second attribute below that,
        // at the same offsets as other attributed blocks.
        attrib("ATT1", std::string(identifier), {at.x + 0.6 * s, at.y - 1.1 * s, at.z});
        attrib("ATT2", "", {at.x + 0.6 * s, at.y - 2.3 * s, at.z});
        seqend();
    }

    // Writes the gathered vertices; a line of fewer than two becomes the single marker.
    void flushPolyline(const std::vector<Vertex>& vertices, const std::string& onLayer, bool closed, const CCpt& start)
    {
        // With exactly one vertex a single marker is drawn; with none, nothing.
        if (vertices.size() < 2) {
            if (!vertices.empty())
                drawSingleMarker(start, trimView(start.tc).substr(trimView(start.tc).size() - 1));
            return;
        }
        // The layer is noted before the writer check so the survey pass records it as well.
        layer(onLayer);
        if (!dxf_)
            return;
        if (mode_.is3D) {
            dxf_->writePolyline3D(closed);
            for (const Vertex& vertex : vertices)
                dxf_->writeVertex3D(vertex.at);
        } else {
            dxf_->writePolyline2D(closed);
            for (const Vertex& vertex : vertices)
                dxf_->writeVertex2D(vertex.at, vertex.bulge);
        }
        dxf_->writeSeqend();
    }

    // Draws the line object that starts at `i`; returns the position after its last point.
    std::size_t drawLine(std::size_t i)
    {
        const CCpt& start = points_[i];
        const std::string_view tc = trimView(start.tc);
        // The identifier is the last character of the start code, e.g. "a" for "1a"; later points
        // of the line carry the same character.
        const std::string identifier(tc.substr(tc.size() - 1));
        const std::string onLayer = convertedLayer(start);
        if (endsAsSingle(i)) {
            drawSingleMarker(start, identifier);
            return i + 1;
        }
        // A start followed by a "1" point and then a "3" point is tried as a full circle and
        // consumes all three points.
        const bool hasMiddle = firstCharacter(points_[i + 1]) == '1' && i + 2 < points_.size();
        if (hasMiddle && firstCharacter(points_[i + 2]) == '3' && drawCircle(i, onLayer))
            return i + 3;

        bool closed = isClosed(i);
        bool drewArc = false;
        std::vector<Vertex> vertices;
        std::size_t k = i;
        while (true) {
            // An arc runs through this point, a following "1" point that continues the line, and
            // the point after it; a "3" there means the circle case, whose collinear fallback
            // becomes straight vertices here.
            const bool arc = k + 2 < points_.size() && firstCharacter(points_[k + 1]) == '1' && continues(k + 1) &&
                             firstCharacter(points_[k + 2]) != '3';
            if (arc) {
                const Point3D p1 = position(points_[k]);
                const Point3D p2 = position(points_[k + 1]);
                const Point3D p3 = position(points_[k + 2]);
                // In 3D an arc is written as its own entity only while no vertex has been
                // gathered. Its end point then starts the polyline that follows, which can no
                // longer be closed.
                if (mode_.is3D && vertices.empty() && writeArc3D(p1, p2, p3, onLayer)) {
                    // The line goes on from the arc's end as a polyline of its own.
                    closed = false;
                    drewArc = true;
                } else if (!mode_.is3D) {
                    // In 2D the arc becomes a bulge on its first vertex and the middle point is
                    // dropped; when arcBulge gives no value, both points stay as straight
                    // vertices.
                    const auto bulge = arcBulge({p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y});
                    vertices.push_back({p1, bulge.value_or(0.0)});
                    if (!bulge)
                        vertices.push_back({p2, 0.0});
                } else {
                    vertices.push_back({p1, 0.0});
                    vertices.push_back({p2, 0.0});
                }
                // The arc's end point is not consumed; the next pass of the loop handles it as a
                // vertex or as the start of another arc.
                k += 2;
                continue;
            }
            vertices.push_back({position(points_[k]), 0.0});
            if (!continues(k + 1))
                break;
            ++k;
        }
        // A line that ends with its arc has nothing more to draw (no single marker).
        if (!(drewArc && vertices.size() < 2))
            flushPolyline(vertices, onLayer, closed, start);
        // k is the last point used by the line, so the caller resumes after it.
        return k + 1;
    }

    // A circle through the start and its next two points; false (nothing written) when the
    // three points lie on one line, which the caller then draws as straight segments.
    bool drawCircle(std::size_t i, const std::string& onLayer)
    {
        const Point3D p1 = position(points_[i]);
        const Point3D p2 = position(points_[i + 1]);
        const Point3D p3 = position(points_[i + 2]);
        if (mode_.is3D) {
            if (!circle3DThrough3Points(p1, p2, p3).resultaat)
                return false;
            layer(onLayer);
            // Without a writer this reports success, so the survey pass consumes the same three
            // points and notes the same layer.
            return !dxf_ || dxf_->writeCircle3D(makeCircle3D(p1, p2, p3));
        }
        const auto circle = circleThrough3Points({p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y});
        if (!circle)
            return false;
        layer(onLayer);
        return !dxf_ || dxf_->writeCircle({circle->centre.x, circle->centre.y, 0.0}, circle->radius);
    }

    bool writeArc3D(Point3D p1, Point3D p2, Point3D p3, const std::string& onLayer)
    {
        if (!circle3DThrough3Points(p1, p2, p3).resultaat)
            return false;
        layer(onLayer);
        return !dxf_ || dxf_->writeArc(makeArc3D(p1, p2, p3));
    }

    // --- symbols --------------------------------------------------------------------------
    void drawSymbol(std::size_t i, int code)
    {
        const CCpt& point = points_[i];
        if (isFreeSymbol(code))
            drawFreeSymbol(point, code);
        else if (code == 60 || code == 61)
            drawTree(point, code);
        else if (code == 77)
            drawDummy(point);
        else if (code == 84 || code == 88)
            drawStaff(point, code);
        else if (code == 86)
            drawHeight(point);
        else if (code == 89)
            drawPair(i);
        else if (code == 90)
            drawNumberSymbol(point, trimText(point.verwijsnr) == "0" ? std::to_string(point.puntnr) : trimText(point.verwijsnr));
        else if (code == 99) {
            layer(msgText(417));
            insert("99", position(point), false);
        } else if (!mode_.is3D)
            drawReserved(point);
    }

    void drawFreeSymbol(const CCpt& point, int code)
    {
        const BlockEntry& entry = blocks_.entry(code);
        // A code whose block entry has no description is not drawn; the drawing pass reports it
        // once per point.
        if (trimView(entry.omschrijving).empty()) {
            if (dxf_)
                report_ += msgText(398) + std::to_string(code) + msgText(399) + "\r\n";
            return;
        }
        const double s = mode_.s;
        const Point3D at = position(point);
        // An empty layer in the entry falls back to layer "0".
        layer(trimView(entry.laag).empty() ? std::string("0") : trimText(entry.laag));
        // Without a first attribute the block is inserted bare, with no attributes and no SEQEND.
        if (entry.attribuut1.empty()) {
            insert(std::to_string(code), at, false);
            return;
        }
        insert(std::to_string(code), at, true);
        attrib("ATT1", entry.attribuut1, {at.x + 0.6 * s, at.y - 1.1 * s, at.z});
        attrib("ATT2", entry.attribuut2, {at.x + 0.6 * s, at.y - 2.3 * s, at.z});
        seqend();
    }

    void drawTree(const CCpt& point, int code)
    {
        const double s = mode_.s;
        const Point3D at = position(point);
        std::string treeLayer = trimText(blocks_.entry(code).laag);
        std::string name;
        int species = -1;
        const std::string_view lc = trimView(point.lc);
        // The species is read from the layer code only when it is one or two digits, e.g. "12" but
        // not "123" or "1a".
        const bool allDigits = !lc.empty() && lc.size() < 3 &&
                               lc.find_first_not_of("0123456789") == std::string_view::npos;
        if (mode_.treeNames && input_.treeNames && allDigits) {
            species = std::stoi(std::string(lc));
            if (species > 0)
                name = input_.treeNames->name(species);
            if (!name.empty())
                treeLayer = name;
            else if (species == 0)
                treeLayer = std::string(kTreeLabelLayer);
        }
        if (point.kroon >= 1) {
            layer(msgText(401));
            if (dxf_)
                dxf_->writeCircle(at, point.kroon / 200.0);
        }
        std::string label;
        if (point.stam >= 1) {
            layer(msgText(404));
            if (dxf_)
                dxf_->writeCircle(at, point.stam / 200.0);
            // With a stem the label joins stem, crown and species name with "/", e.g. "30/400/oak"
            // for stem 30, crown 400 and a named species.
            label = plainText(point.stam);
            if (point.kroon >= 1)
                label.append("/").append(plainText(point.kroon));
            if (!name.empty())
                label.append("/").append(name);
        } else {
            // Without a stem the label is the layer name, or msgText(402) when the layer is empty,
            // "0" or the label layer.
            label = treeLayer.empty() || treeLayer == "0" || treeLayer == kTreeLabelLayer ? msgText(402) : treeLayer;
        }
        layer(treeLayer.empty() ? std::string("0") : treeLayer);
        insert(std::to_string(code), at, true);
        // The layer changes between the insert and its attribute, so the label sits on the label
        // layer while the block stays on the tree's layer.
        layer(kTreeLabelLayer);
        attrib(msgText(403), label, {at.x + 0.6 * s, at.y - 1.5 * s, at.z});
        seqend();
    }

    void drawDummy(const CCpt& point)
    {
        const double s = mode_.s;
        const Point3D at = position(point);
        layer(kDummyLayer);
        insert("77", at, true);
        attrib("DUM", "dum", {at.x + 0.6 * s, at.y - 1.5 * s, at.z});
        seqend();
    }

    void drawStaff(const CCpt& point, int code)
    {
        const double s = mode_.s;
        const Point3D at = position(point);
        // Code 84 puts its label one block scale lower than code 88 does.
        const bool fore = code == 84;
        std::string label = trimText(point.verwijsnr);
        Point3D labelAt{at.x + 0.6 * s, fore ? at.y - s : at.y, at.z};
        // In 3D the label moves further right to 2.1 s and gets no suffix text; in 2D it stays at
        // 0.6 s and gets the suffix for its code.
        if (mode_.is3D)
            labelAt.x = at.x + 2.1 * s;
        else
            label += msgText(fore ? 407 : 410);
        layer(msgText(406));
        insert(std::to_string(code), at, true);
        attrib(msgText(403), label, labelAt);
        seqend();
    }

    void drawHeight(const CCpt& point)
    {
        if (mode_.is3D) {
            // In 3D a code-86 point gets only the bare marker block; its height text is written
            // afterwards by drawWireHeightTexts.
            layer(kWireHeightMarker);
            insert(kWireHeightMarker, position(point), false);
            return;
        }
        if (hasNoHeight(point.z))
            return;
        layer(kHeightTextLayer);
        if (dxf_)
            dxf_->writeHeightText({point.x, point.y, point.z}, mode_.heightUnit, mode_.heightTextsAt3D);
    }

    void drawPair(std::size_t i)
    {
        const CCpt& point = points_[i];
        // target89 is a 1-based position in the points; negatives clamp to 0, which fails the
        // check below.
        const auto partner = static_cast<std::size_t>(std::max(point.target89, 0));
        if (partner >= 1 && partner <= points_.size() && partner != i + 1) {
            // Only the earlier point of a pair draws the segment, so it is drawn once. E.g. index
            // 4 with target 9 draws to points_[8], and index 8 with target 5 returns here.
            if (i + 1 > partner)
                return;
            std::vector<Vertex> vertices{{position(point), 0.0}, {position(points_[partner - 1]), 0.0}};
            flushPolyline(vertices, convertedLayer(point), false, point);
            return;
        }
        // With no valid partner (0, out of range or itself) the point is drawn as a numbered
        // symbol.
        drawNumberSymbol(point, std::to_string(point.puntnr));
    }

    void drawNumberSymbol(const CCpt& point, const std::string& label)
    {
        const double s = mode_.s;
        const Point3D at = position(point);
        layer(convertedLayer(point));
        insert("90", at, true);
        attrib("ATT1", label, {at.x + 0.6 * s, at.y - 1.1 * s, at.z});
        attrib("ATT2", "", {at.x + 0.6 * s, at.y - 2.3 * s, at.z});
        seqend();
    }

    void drawReserved(const CCpt& point)
    {
        layer(msgText(417));
        insert("99", position(point), false);
        if (dxf_)
            report_ += msgText(1035) + numberText(point.puntnr) + ": " + msgText(926) + "\r\n";
    }

    DxfWriter* dxf_;
    const TopographyInput& input_;
    const BlockList& blocks_;
    Mode mode_;
    std::string& report_;
    std::span<const CCpt> points_;
    // Layers the survey pass would use, in first-use order; seen_ holds their lowercased names.
    std::vector<std::string> layers_;
    std::unordered_set<std::string> seen_;
};

// The layer table: the fixed layers first, then every layer the drawing uses; a name that
// DXF does not allow is reported once, as it will be written.
std::vector<DxfLayer> layerTable(std::vector<DxfLayer> fixed, const std::vector<std::string>& used, std::string& report)
{
    // Fixed layers come first, so their colours lead the table; used layers take their colour from
    // layerColour.
    for (const std::string& name : used)
        fixed.push_back({name, layerColour(name)});
    std::unordered_set<std::string> reported;
    for (const DxfLayer& entry : fixed) {
        const std::string written = dxfName(entry.name);
        // A name that dxfName changes is reported once, with both its own and its written form.
        if (written != entry.name && reported.insert(entry.name).second)
            report += msgText(4100) + entry.name + msgText(4101) + written + "\r\n";
    }
    return fixed;
}

const BlockList& blocksOf(const TopographyInput& input)
{
    // Gives an empty block list when the input carries none.
    static const BlockList empty;
    return input.blocks ? *input.blocks : empty;
}

} // namespace

// Block scale is the map scale over 500, rounded to three decimals; e.g. 1000 gives 2.0 and 250
// gives 0.5.
double blockScaleOf(int schaal) { return std::round(schaal / 500.0 * 1000.0) / 1000.0; }

bool writeTopographyDxf(const std::filesystem::path& path, const TopographyInput& input,
                        const TopographyOptions& options, std::string& report)
{
    Painter::Mode mode;
    mode.s = blockScaleOf(options.schaal);
    mode.heightUnit = options.heightUnit;
    // Tree names need both the option and a tree-name list; the fixed-layer loop below
    // dereferences that list.
    mode.treeNames = options.boomsoorten && input.treeNames;
    mode.heightTextsAt3D = options.hoogtecijfers3d;
    mode.conversion = options.conversion;

    std::vector<DxfLayer> fixed;
    if (mode.treeNames)
        for (int code = TreeNameList::kFirstCode; code <= TreeNameList::kLastCode; ++code)
            if (!input.treeNames->name(code).empty())
                fixed.push_back({input.treeNames->name(code), 3});
    fixed.push_back({msgText(404), 3});

    std::string scratch;
    // The survey pass writes its messages to a scratch string and discards them; only the drawing
    // pass reports.
    Painter survey(nullptr, input, blocksOf(input), mode, scratch);
    survey.drawControlStations();
    survey.drawPoints(input.drawingList);
    if (options.puntnummers)
        survey.drawPointNumbers();
    if (!input.profilePoints.empty() && input.drawProfileMarkers)
        for (const char* name : {kDummyLayer, msgText(1369).c_str(), "82", "83"})
            survey.useLayer(name);

    DxfDrawingSetup setup;
    setup.blockScale = mode.s;
    // Line-type scale is half the block scale, e.g. 1.0 for a block scale of 2.0.
    setup.ltScale = mode.s / 2;
    setup.templateFolder = options.templateFolder;
    auto dxf = DxfWriter::open(path, setup, layerTable(std::move(fixed), survey.layersUsed(), report));
    if (!dxf)
        return false;
    // The drawing pass must repeat the survey pass's calls in the same order, or it may use layers
    // missing from the table.
    Painter painter(&*dxf, input, blocksOf(input), mode, report);
    painter.drawControlStations();
    painter.drawPoints(input.drawingList);
    if (options.puntnummers)
        painter.drawPointNumbers();
    if (!input.profilePoints.empty() && input.drawProfileMarkers)
        input.drawProfileMarkers(*dxf, input.profilePoints, options.heightUnit);
    return dxf->finish();
}

bool writeWireModelDxf(const std::filesystem::path& path, const TopographyInput& input,
                       const WireModelOptions& options, std::string& report)
{
    // An empty drawing list opens no file and returns false.
    if (input.drawingList.empty())
        return false;
    Painter::Mode mode;
    mode.is3D = true;
    mode.s = blockScaleOf(options.schaal);
    mode.conversion = options.conversion;
    mode.wireHeightDecimals = options.heightDecimals;

    // Rectangle corners that reach the wire model are plain vertices.
    std::vector<CCpt> points(input.drawingList.begin(), input.drawingList.end());
    for (CCpt& point : points) {
        const std::string_view tc = trimView(point.tc);
        // A two-character code that starts with "4" gets "0" as its first character instead, e.g.
        // "4a" becomes "0a".
        if (tc.size() == 2 && tc.front() == '4')
            point.tc = std::string("0").append(tc.substr(1));
    }

    const bool heightTexts = options.heightDecimals == 2 || options.heightDecimals == 3;
    // Both passes share this lambda, so the drawing pass makes the same calls that filled the
    // layer table.
    auto paint = [&](Painter& painter) {
        painter.drawPoints(points);
        if (options.puntnummers)
            painter.drawPointNumbers();
        if (heightTexts)
            painter.drawWireHeightTexts();
    };
    std::string scratch;
    Painter survey(nullptr, input, blocksOf(input), mode, scratch);
    paint(survey);

    DxfDrawingSetup setup;
    setup.blockScale = mode.s;
    setup.ltScale = mode.s / 2;
    setup.templateFolder = options.templateFolder;
    // The wire model's only fixed layer is msgText(404), the stem-circle layer, with colour 3.
    auto dxf = DxfWriter::open(path, setup, layerTable({{msgText(404), 3}}, survey.layersUsed(), report));
    if (!dxf)
        return false;
    Painter painter(&*dxf, input, blocksOf(input), mode, report);
    paint(painter);
    return dxf->finish();
}

} // namespace meridan
