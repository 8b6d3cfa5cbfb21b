/*
 * Writes three DXF drawings: the control overview, the block table and the coordinate drawing.
 * Each public writer first checks its input; when there is nothing to draw it shows a warning and
 * returns false. Otherwise it collects every layer it will draw on, opens the writer through
 * openDrawing, and draws group by group, with setLayer before the entities of each group. It
 * returns what finish() returns. Every insert written with attributes, and every polyline, is
 * closed by writeSeqend before the next entity starts.
 */
#include "drawing/overviews.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "drawing/dxfwriter.h"
#include "drawing/layercolours.h"
#include "drawing/topography.h"
#include "drawing/topographysettings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>

namespace meridan {
namespace {

// Declared in a drawing's layer table only when that drawing writes height texts.
constexpr const char* kHeightTextLayer = "HTXT";
constexpr const char* kEllipseLayer = "ELLIPSES";
// Blocks in this range never get a row in the block table, even when a calculation used them.
constexpr int kFirstTableExclusion = 83; // height texts, benchmarks and profile marks
constexpr int kLastTableExclusion = 89;

// The linetype scale is half the block scale. When DxfWriter::open gives nothing, every caller
// returns false without drawing.
std::optional<DxfWriter> openDrawing(const std::filesystem::path& path, double s,
                                     const std::filesystem::path& templateFolder, const std::vector<DxfLayer>& layers)
{
    DxfDrawingSetup setup;
    setup.blockScale = s;
    setup.ltScale = s / 2;
    setup.templateFolder = templateFolder;
    return DxfWriter::open(path, setup, layers);
}

// --- Control overview ---

void drawStations(DxfWriter& dxf, std::span<const CChp> stations, double s)
{
    // The block name and the layer are both the text of message 389. The number attribute sits s
    // to the right of the station and s above it.
    const std::string layer = msgText(389); // "CFP"
    dxf.setLayer(layer);
    for (const CChp& station : stations) {
        dxf.writeInsert(layer, {station.x, station.y, 0.0}, true);
        dxf.writeAttrib(layer, std::to_string(station.puntnr), {station.x + s, station.y + s, 0.0});
        dxf.writeSeqend();
    }
}

// The benchmark number attribute is tagged with message 403 and sits 2.1 s right of the benchmark
// and s below it, so it clears the "88" symbol.
void drawBenchmarks(DxfWriter& dxf, std::span<const CChp> benchmarks, double s)
{
    dxf.setLayer(msgText(406)); // "CHP"
    const std::string tag = msgText(403); // "NUMBER"
    for (const CChp& benchmark : benchmarks) {
        dxf.writeInsert("88", {benchmark.x, benchmark.y, 0.0}, true);
        dxf.writeAttrib(tag, std::to_string(benchmark.puntnr), {benchmark.x + 2.1 * s, benchmark.y - s, 0.0});
        dxf.writeSeqend();
    }
}

// Height texts here are always written with the 3D flag false, the flag writeCoordinateDrawing
// takes from opt3d. Benchmarks without a height are skipped.
void drawBenchmarkHeights(DxfWriter& dxf, std::span<const CChp> benchmarks, std::string_view unit)
{
    dxf.setLayer(kHeightTextLayer);
    for (const CChp& benchmark : benchmarks)
        if (hasHeight(benchmark.z))
            dxf.writeHeightText({benchmark.x, benchmark.y, benchmark.z}, unit, false);
}

// Points every 5 gon: smooth at any size a station list is drawn at.
constexpr int kEllipseVertices = 80;

// Stations are found by a linear search, and the first station with the number wins. An ellipse is
// skipped when its station is unknown or when its a is not above zero, which includes NaN. Each
// ellipse is traced as 80 points, each scaled by k. With bearing 100 gon, β = π/2, sb = 1 and cb =
// 0, so a vertex is (x + u, y − v): the major axis points east.
void drawEllipses(DxfWriter& dxf, const ControlOverview& overview, double s)
{
    const auto stationOf = [&](std::int32_t number) -> const CChp* {
        for (const CChp& station : overview.stations)
            if (station.puntnr == number)
                return &station;
        return nullptr;
    };
    const double k = overview.ellipseEnlargement;
    dxf.setLayer(kEllipseLayer);
    bool drawn = false;
    for (const StationEllipse& e : overview.ellipses) {
        const CChp* station = stationOf(e.station);
        if (!station || !(e.a > 0))
            continue;
        // Along the major axis (sin β, cos β) and the minor axis (cos β, −sin β).
        const double beta = e.bearing * std::numbers::pi / 200;
        const double sb = std::sin(beta), cb = std::cos(beta);
        dxf.writePolyline2D(true);
        for (int i = 0; i < kEllipseVertices; ++i) {
            const double t = 2 * std::numbers::pi * i / kEllipseVertices;
            const double u = k * e.a * std::cos(t), v = k * e.b * std::sin(t);
            dxf.writeVertex2D({station->x + u * sb + v * cb, station->y + u * cb - v * sb, 0.0});
        }
        dxf.writeSeqend();
        drawn = true;
    }
    // The enlargement note is written only when at least one ellipse was drawn. The caller has
    // already refused an empty station list, so min_element always finds a station.
    if (!drawn)
        return;
    const auto lowest = std::min_element(overview.stations.begin(), overview.stations.end(),
                                         [](const CChp& p, const CChp& q) { return p.y < q.y; });
    // The note is placed 4 s below the station with the smallest y. For an enlargement of 1000,
    // formatField gives "1000" with no decimals, and the note reads message 6778 followed by
    // "1000x".
    dxf.writeText(msgText(6778) + trimText(formatField(k, 10, 0)) + "x", {lowest->x, lowest->y - 4 * s, 0.0}, s, 0.0);
}

// --- Block overview ---

// The layer a block's symbol goes on: its layer in the block list, "0" when that is empty or
// names the point's own layer code, which a table has not.
std::string symbolLayer(const BlockList& blocks, int block)
{
    // The blank test trims the stored layer, but "<lc>" must match the stored text exactly.
    const std::string& layer = blocks.entry(block).laag;
    return trimView(layer).empty() || layer == "<lc>" ? std::string("0") : layer;
}

// Draws the block table downward from y = 0, one band of height 3.4 u per row. Row r's symbol is
// centred in its band at (2u, −1.7u − 3.4u·r); row 0, for instance, sits at y = −1.7u. The value s
// only offsets the attributes.
class BlockTable {
public:
    BlockTable(DxfWriter& dxf, double u, double s) : dxf_(dxf), u_(u), s_(s) {}

    void drawRow(int r, int block, const BlockEntry& entry, const std::string& layer)
    {
        const double y = -1.7 * u_ - 3.4 * u_ * r;
        const double x = 2 * u_;
        // Attributes are written only when the first one is non-empty. ATT2 is then written even
        // when empty, and writeSeqend follows only inserts that have attributes.
        const bool withAttributes = !entry.attribuut1.empty();
        dxf_.setLayer(layer);
        dxf_.writeInsert(std::to_string(block), {x, y, 0.0}, withAttributes);
        if (withAttributes) {
            dxf_.writeAttrib("ATT1", entry.attribuut1, {x + 0.6 * s_, y - 1.1 * s_, 0.0});
            dxf_.writeAttrib("ATT2", entry.attribuut2, {x + 0.6 * s_, y - 2.2 * s_, 0.0});
            dxf_.writeSeqend();
        }
        // The description starts at 10.2 u, right of the divider at 9.35 u. The block number
        // starts at −2.025 u, between the left edge at −3.4 u and the divider at 0. Both texts are
        // written 0.5 u below the row's centre.
        dxf_.setLayer(msgText(276)); // "BLOCKS"
        dxf_.writeText(entry.omschrijving, {10.2 * u_, y - 0.5 * u_, 0.0}, u_, 0.0);
        dxf_.writeText(std::to_string(block), {-2.025 * u_, y - 0.5 * u_, 0.0}, u_, 0.0);
    }

    // Draws one horizontal line on top of each row band; the outline supplies the bottom line. The
    // outline also runs up to 3.4 u, closing a header band in which the title is written at 1.2 u.
    // The vertical lines at 0 and 9.35 u separate the number, symbol and description columns.
    void drawFrame(int rows, std::string_view baseName)
    {
        const double left = -3.4 * u_;
        const double right = 27.5 * u_;
        const double bottom = -3.4 * u_ * rows;
        dxf_.setLayer(msgText(280)); // "FRAME"
        for (int r = 0; r < rows; ++r)
            line({{left, -3.4 * u_ * r}, {right, -3.4 * u_ * r}});
        dxf_.writeText(msgText(264) + std::string(baseName), {-2.025 * u_, 1.2 * u_, 0.0}, u_, 0.0);
        line({{9.35 * u_, 0.0}, {9.35 * u_, bottom}});
        line({{0.0, 0.0}, {0.0, bottom}});
        line({{left, bottom}, {left, 3.4 * u_}, {right, 3.4 * u_}, {right, bottom}, {left, bottom}});
    }

private:
    // Writes an open polyline. The closed outline of drawFrame is obtained by repeating its first
    // point at the end.
    void line(std::initializer_list<Point2D> points)
    {
        dxf_.writePolyline2D(false);
        for (const Point2D& point : points)
            dxf_.writeVertex2D({point.x, point.y, 0.0});
        dxf_.writeSeqend();
    }

    DxfWriter& dxf_;
    double u_;
    double s_;
};

} // namespace

// The comparison is exact and case-sensitive, so "CM" or " cm" gives no height texts.
bool isHeightTextUnit(std::string_view unit) { return unit == "dm" || unit == "cm" || unit == "mm" || unit == "dmm"; }

bool writeControlOverviewDxf(const std::filesystem::path& path, const ControlOverview& overview)
{
    if (overview.stations.empty()) {
        warning(msgText(298)); // "No known control stations"
        return false;
    }
    // The block scale is derived from the 1 : n scale; a scale of 500 gives s = 1.
    const double s = blockScaleOf(overview.scale);
    // Heights need both a valid unit and at least one benchmark. The station and benchmark layers
    // are declared even when there are no benchmarks.
    const bool heights = isHeightTextUnit(overview.benchmarkHeightUnit) && !overview.benchmarks.empty();
    std::vector<DxfLayer> layers{{msgText(389), layerColour(msgText(389))}, {msgText(406), layerColour(msgText(406))}};
    if (heights)
        layers.push_back({kHeightTextLayer, 7});
    if (!overview.ellipses.empty())
        layers.push_back({kEllipseLayer, layerColour(kEllipseLayer)});
    auto dxf = openDrawing(path, s, overview.templateFolder, layers);
    if (!dxf)
        return false;
    drawStations(*dxf, overview.stations, s);
    drawBenchmarks(*dxf, overview.benchmarks, s);
    if (heights)
        drawBenchmarkHeights(*dxf, overview.benchmarks, overview.benchmarkHeightUnit);
    if (!overview.ellipses.empty())
        drawEllipses(*dxf, overview, s);
    return dxf->finish();
}

std::filesystem::path controlOverviewName(const std::filesystem::path& calculationPath)
{
    // The block-usage record strips the same one or two digits off the name.
    return sideFilePath(BlockUsage::locate(calculationPath).file, ".blo", msgText(592));
}

// Returns rows in ascending block number. A block gets a row when any file index of the record
// used it, and the inner loop stops at the first such index.
std::vector<int> blockOverviewRows(const BlockUsage& usage)
{
    std::vector<int> rows;
    for (int block = BlockUsage::kFirstBlock; block < BlockUsage::kFirstBlock + BlockUsage::kBlockCount; ++block) {
        if (block >= kFirstTableExclusion && block <= kLastTableExclusion)
            continue;
        for (int index = 0; index < BlockUsage::kFileIndexCount; ++index)
            if (usage.used(index, block)) {
                rows.push_back(block);
                break;
            }
    }
    return rows;
}

// Only the current calculation's file index is tested, over every block, the excluded range 83 ...
// 89 included. A calculation that used only those blocks therefore passes the first test and
// relies on another calculation's blocks to give rows.
bool checkBlockOverview(const BlockUsage& usage)
{
    bool currentUsed = false;
    for (int block = BlockUsage::kFirstBlock; block < BlockUsage::kFirstBlock + BlockUsage::kBlockCount; ++block)
        currentUsed = currentUsed || usage.used(usage.fileIndex(), block);
    if (currentUsed && !blockOverviewRows(usage).empty())
        return true;
    warning(msgText(244)); // "No blocks found in export topography."
    return false;
}

bool writeBlockOverviewDxf(const std::filesystem::path& path, const BlockUsage& usage, const BlockList& blocks,
                           std::string_view baseName, int scale, const std::filesystem::path& templateFolder)
{
    // The check is repeated here, so a caller that skipped checkBlockOverview still gets warning
    // 244 and nothing is written. The busy pointer stays for the rest of the function.
    if (!checkBlockOverview(usage))
        return false;
    BusyPointer busy;
    const std::vector<int> rows = blockOverviewRows(usage);
    // One layer entry is added per row, so a layer name such as "0" can appear more than once in
    // the list.
    std::vector<DxfLayer> layers{{msgText(276), 7}, {msgText(280), 7}};
    for (int block : rows)
        layers.push_back({symbolLayer(blocks, block), 7});
    const double u = blockScaleOf(scale);
    auto dxf = openDrawing(path, u, templateFolder, layers);
    if (!dxf)
        return false;
    // The block scale serves both as the cell unit and as the attribute offset scale.
    BlockTable table(*dxf, u, u);
    for (std::size_t r = 0; r < rows.size(); ++r)
        table.drawRow(static_cast<int>(r), rows[r], blocks.entry(rows[r]), symbolLayer(blocks, rows[r]));
    table.drawFrame(static_cast<int>(rows.size()), baseName);
    return dxf->finish();
}

int coordinateDrawingSettingsRefusal(const CoordinateDrawingSettings& settings)
{
    return isDrawingScale(settings.schaal) ? 0 : 283; // "Scale invalid"
}

// The fallback 200 is used only when the scale is not an integer; settings that passed
// coordinateDrawingSettingsRefusal never reach it.
int scaleOf(const CoordinateDrawingSettings& settings) { return integerValue(settings.schaal).value_or(200); }

std::size_t pointsWithoutHeight(std::span<const CCoo> records)
{
    return static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(), [](const CCoo& record) { return !hasHeight(record.z); }));
}

bool writeCoordinateDrawing(const std::filesystem::path& path, std::span<const CCoo> records,
                            const CoordinateDrawingSettings& settings, const std::filesystem::path& templateFolder)
{
    // An empty document shows warning 719 before any file is opened.
    if (records.empty()) {
        warning(msgText(719)); // "No points found in file."
        return false;
    }
    const double s = blockScaleOf(scaleOf(settings));
    const std::string pointsLayer = msgText(428);
    const std::string connectionLayer = msgText(429);
    const bool heightTexts = isHeightTextUnit(settings.heightUnit);
    // The points layer (message 428) has colour 7 and the connection layer (message 429) has
    // colour 6.
    std::vector<DxfLayer> layers{{pointsLayer, 7}, {connectionLayer, 6}};
    if (heightTexts)
        layers.push_back({kHeightTextLayer, 7});
    auto dxf = openDrawing(path, s, templateFolder, layers);
    if (!dxf)
        return false;

    // A point without height stands in the plane: its no-height value is no place.
    const auto position = [&settings](const CCoo& record) {
        // The height is used only in 3D and only when the record has one; otherwise the point is
        // placed at z 0.
        return Point3D{record.x, record.y, settings.opt3d && hasHeight(record.z) ? record.z : 0.0};
    };
    dxf->setLayer(pointsLayer);
    for (const CCoo& record : records) {
        const Point3D at = position(record);
        // ATT1 and ATT2 are always written, with empty text when a checkbox is off, so every "90"
        // insert carries both attributes.
        dxf->writeInsert("90", at, true);
        dxf->writeAttrib("ATT1", settings.chkNummer ? std::to_string(record.puntnr) : std::string(),
                         {at.x + 0.6 * s, at.y, at.z});
        dxf->writeAttrib("ATT2", settings.chkInfo ? record.info : std::string(), {at.x + 0.6 * s, at.y - 1.1 * s, at.z});
        dxf->writeSeqend();
    }
    if (heightTexts) {
        dxf->setLayer(kHeightTextLayer);
        for (const CCoo& record : records)
            if (hasHeight(record.z))
                dxf->writeHeightText({record.x, record.y, record.z}, settings.heightUnit, settings.opt3d);
    }
    // The connection line follows the records in document order, through the same positions as the
    // symbols. Its polyline is 3D or 2D to match opt3d.
    if (settings.connectionLine) {
        dxf->setLayer(connectionLayer);
        if (settings.opt3d) {
            dxf->writePolyline3D(false);
            for (const CCoo& record : records)
                dxf->writeVertex3D(position(record));
        } else {
            dxf->writePolyline2D(false);
            for (const CCoo& record : records)
                dxf->writeVertex2D(position(record));
        }
        dxf->writeSeqend();
    }
    return dxf->finish();
}

} // namespace meridan
