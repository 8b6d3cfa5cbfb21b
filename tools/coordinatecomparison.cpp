#include "tools/coordinatecomparison.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/version.h"
#include "drawing/dxfwriter.h"

#include <cmath>
#include <unordered_map>

namespace meridan::tools {
namespace {

constexpr int kMsgNoAxis = 1460;             // "Choose x, y or z."
constexpr int kMsgInvalidMargin = 1461;      // "Give valid margins."
constexpr int kMsgScaleInvalid = 283;        // "Scale invalid"
constexpr int kMsgComparingFailed = 1223;    // "Error at coordinates comparing."
constexpr int kMsgWithoutHeight = 5700;      // " points have no height in one of the files: no dz."
constexpr int kMsgPointsLayer = 428;         // "points"
constexpr int kMsgDifferencesLayer = 1558;   // "div"
constexpr int kMsgDrawingTitle = 524;        // "Export to drawing..."
constexpr int kMsgDrawingFilter = 1509;      // "DXF Files (*.dxf)|*.dxf"
constexpr int kMsgDrawingName = 1557;        // "_div.dxf"
constexpr int kMsgReportTitle = 1204;        // "Report of coordinates comparison"

// Differences are computed from values with 4 decimals: a distance equal to the margin may
// come out a hair above it, and must not count as beyond.
constexpr double kMarginSlack = 1e-9;

bool knownHeights(const CCoo& a, const CCoo& b) { return hasHeight(a.z) && hasHeight(b.z); }

void addLine(std::string& report, const std::string& line)
{
    report += line;
    report += kCrLf;
}

std::string countText(std::size_t count) { return std::to_string(count); }

std::string dzText(double dz, int decimals) { return trimText(formatField(dz, 12, decimals)); }

} // namespace

double CompareOptions::marginValue() const { return parseDouble(margin).value_or(0); }
double CompareOptions::vectorScaleValue() const { return parseDouble(vectorScale).value_or(0); }
double CompareOptions::blockScale() const
{
    return std::round(parseDouble(scale).value_or(0) / 500.0 * 1000.0) / 1000.0;
}

int compareOptionsProblem(CompareOptions& options)
{
    if (!options.x && !options.y && !options.z)
        return kMsgNoAxis;
    if (!options.margin.empty() && options.margin.front() == '.')
        options.margin.insert(0, "0");
    if (!isReal(options.margin) || options.marginValue() <= 0)
        return kMsgInvalidMargin;
    if (options.exportDxf) {
        const auto scale = parseDouble(options.scale);
        const auto vector = parseDouble(options.vectorScale);
        if (!isInteger(options.scale) || !scale || *scale < 1 || *scale > 10000 || !isReal(options.vectorScale) ||
            !vector || *vector < 0 || *vector > 1000)
            return kMsgScaleInvalid;
    }
    return 0;
}

Comparison compareCoordinates(std::span<const CCoo> document, std::span<const CCoo> reference,
                              const CompareOptions& options)
{
    std::unordered_map<std::int32_t, const CCoo*> firstOfNumber;
    firstOfNumber.reserve(reference.size());
    for (const CCoo& record : reference)
        firstOfNumber.try_emplace(record.puntnr, &record);

    Comparison comparison;
    comparison.documentCount = document.size();
    comparison.referenceCount = reference.size();
    const double margin = options.marginValue();
    for (const CCoo& record : document) {
        const auto found = firstOfNumber.find(record.puntnr);
        if (found == firstOfNumber.end())
            continue;
        const CCoo& other = *found->second;
        ComparedPoint point{record.puntnr, record.x, record.y, record.z, 0, 0, std::nullopt, false};
        double squared = 0;
        if (options.x) {
            point.dx = record.x - other.x;
            squared += point.dx * point.dx;
        }
        if (options.y) {
            point.dy = record.y - other.y;
            squared += point.dy * point.dy;
        }
        if (options.z) {
            if (knownHeights(record, other)) {
                point.dz = record.z - other.z;
                squared += *point.dz * *point.dz;
            } else {
                ++comparison.withoutHeight;
            }
        }
        point.beyondMargin = std::sqrt(squared) > margin + kMarginSlack;
        if (point.beyondMargin)
            ++comparison.beyondMargin;
        comparison.points.push_back(point);
    }
    return comparison;
}

std::string comparisonReport(const Comparison& comparison, const CompareOptions& options,
                             const ComparisonFiles& files)
{
    std::string report;
    addLine(report, msgText(1206));
    addLine(report, msgText(1207) + files.document.string());
    addLine(report, msgText(1208) + files.reference.string());
    addLine(report, msgText(751) + todayText() + msgText(752) + timeText());
    addLine(report, std::string(kProgramName) + " " + programVersion());
    addLine(report, "");
    addLine(report, msgText(1209));
    addLine(report, msgText(1210) + (options.x ? msgText(1211) : "") + (options.y ? msgText(1212) : "") +
                        (options.z ? msgText(1213) : ""));

    const std::string blank(12, ' ');
    for (const ComparedPoint& point : comparison.points) {
        std::string line = formatField(static_cast<double>(point.number), 11, 0);
        if (options.x)
            line += formatField(point.dx, 12, 4);
        if (options.y)
            line += formatField(point.dy, 12, 4);
        if (options.z)
            line += point.dz ? formatField(*point.dz, 12, 4) : blank;
        if (point.beyondMargin)
            line += " !";
        addLine(report, line);
    }
    if (comparison.withoutHeight > 0)
        addLine(report, countText(comparison.withoutHeight) + msgText(kMsgWithoutHeight));

    addLine(report, "");
    addLine(report, msgText(1215) + files.document.string() + msgText(1216) + countText(comparison.documentCount) +
                        msgText(1217));
    addLine(report, msgText(1215) + files.reference.string() + msgText(1216) +
                        countText(comparison.referenceCount) + msgText(1217));
    addLine(report, countText(comparison.points.size()) + msgText(1219));
    addLine(report, countText(comparison.beyondMargin) + msgText(1220) + options.margin + " m.)");

    if (!files.drawing.empty()) {
        const double s = options.blockScale();
        addLine(report, "");
        addLine(report, msgText(1560) + files.drawing.string());
        addLine(report, msgText(1184) + options.scale);
        addLine(report, msgText(1185) + formatField(s, 5, 3));
        addLine(report, msgText(1186) + formatField(s / 2, 5, 3));
        addLine(report, msgText(1561) + options.vectorScale + " x.");
    }
    addLine(report, "");
    return report;
}

bool writeComparisonDrawing(const Comparison& comparison, const CompareOptions& options,
                            const std::filesystem::path& path, const std::filesystem::path& templateFolder)
{
    const double s = options.blockScale();
    const double v = options.vectorScaleValue();
    DxfDrawingSetup setup;
    setup.blockScale = s;
    setup.ltScale = s / 2;
    setup.templateFolder = templateFolder;
    const std::string pointsLayer = msgText(kMsgPointsLayer);
    const std::string differencesLayer = msgText(kMsgDifferencesLayer);
    auto dxf = DxfWriter::open(path, setup, {{pointsLayer, 7}, {differencesLayer, 7}});
    if (!dxf)
        return false;
    for (const ComparedPoint& point : comparison.points) {
        const Point3D at{point.x, point.y, point.z};
        dxf->setLayer(pointsLayer);
        dxf->writeInsert("90", at, true);
        dxf->writeAttrib("ATT1", std::to_string(point.number), {point.x + 0.6 * s, point.y, point.z});
        dxf->writeAttrib("ATT2", "", {point.x + 0.6 * s, point.y - 1.2 * s, point.z});
        dxf->writeSeqend();
        dxf->setLayer(differencesLayer);
        dxf->writePolyline3D(false);
        dxf->writeVertex3D(at);
        dxf->writeVertex3D({point.x - v * point.dx, point.y - v * point.dy, point.z - v * point.dz.value_or(0)});
        dxf->writeSeqend();
        if (point.dz)
            dxf->writeText(dzText(*point.dz, options.heightDecimals), {point.x + 0.6 * s, point.y - 1.1 * s, point.z},
                           0.9 * s, 0);
    }
    return dxf->finish();
}

std::optional<ComparisonRun> runComparison(std::span<const CCoo> document, const std::filesystem::path& documentPath,
                                           const std::filesystem::path& referencePath,
                                           const std::filesystem::path& reportPath)
{
    ComparisonRun run;
    if (!host().editCompareOptions(run.options))
        return std::nullopt;
    const auto reference = readReferenceRecords(referencePath);
    if (!reference)
        return std::nullopt;
    if (run.options.exportDxf) {
        const auto chosen = host().chooseSaveFile(
            {msgText(kMsgDrawingTitle), msgText(kMsgDrawingFilter),
             sideFilePath(documentPath, ".coo", msgText(kMsgDrawingName)), 1});
        if (!chosen || chosen->path.empty())
            return std::nullopt;
        run.drawing = chosen->path;
    }
    // A report or drawing written over the document, the reference or each other would
    // destroy what the user has.
    const auto readFrom = [&](const std::filesystem::path& output) {
        return !output.empty() && (sameFile(output, documentPath) || sameFile(output, referencePath));
    };
    if (readFrom(reportPath) || readFrom(run.drawing) || (!run.drawing.empty() && sameFile(run.drawing, reportPath))) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    run.comparison = compareCoordinates(document, *reference, run.options);
    if (!run.drawing.empty() && !writeComparisonDrawing(run.comparison, run.options, run.drawing)) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    const std::string report =
        comparisonReport(run.comparison, run.options, {documentPath, referencePath, run.drawing});
    if (!saveLog(report, reportPath)) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    host().showReport(report, msgText(kMsgReportTitle), false);
    return run;
}

std::optional<std::vector<CCoo>> readReferenceRecords(const std::filesystem::path& path)
{
    std::vector<CCoo> records;
    if (hasExtension(path, ".cfp")) {
        const RecordFile<CChp> stations = readChpRecords(path);
        records.reserve(stations.records.size());
        for (const CChp& station : stations.records) {
            CCoo record;
            record.copyChp(station);
            records.push_back(std::move(record));
        }
    } else {
        records = readCooRecords(path).records;
    }
    if (records.empty()) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    return records;
}

} // namespace meridan::tools
