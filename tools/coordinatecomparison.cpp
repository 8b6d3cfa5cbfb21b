/*
 * Compares a coordinate document with a reference point by point and turns the outcome into a text
 * report, a comma-separated table and, on request, a DXF drawing. compareOptionsProblem checks the
 * typed options first. compareCoordinates indexes the reference by number and builds the
 * Comparison, which comparisonReport, comparisonTable, differenceStatistics and
 * writeComparisonDrawing then read without changing it. runComparison drives the whole command in
 * a fixed order: options, reference, drawing name, a check that no output path hits an input or
 * another output, the comparison, then drawing, table and report are written, and the report is
 * shown last.
 */
#include "tools/coordinatecomparison.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/version.h"
#include "drawing/dxfwriter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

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
constexpr int kMsgOnlyInDocument = 5701;     // "Points only in the document: "
constexpr int kMsgOnlyInReference = 5702;    // "Points only in the reference: "
// The four statistics labels are the consecutive messages kMsgMean to kMsgMean + 3, one per row in
// addStatistics.
constexpr int kMsgMean = 5703;               // "Mean", "Std. dev.", "Largest", "At point"
// How many point numbers addNumberList puts on one report line before it wraps.
constexpr int kNumbersPerLine = 10;

// Differences are computed from values with 4 decimals: a distance equal to the margin may
// come out a hair above it, and must not count as beyond.
constexpr double kMarginSlack = 1e-9;

// A dz needs a known height on both sides; one unknown height on either side leaves dz empty and
// the point is counted in withoutHeight.
bool knownHeights(const CCoo& a, const CCoo& b) { return hasHeight(a.z) && hasHeight(b.z); }

// Every report and table line passes through here, so each ends in CR LF.
void addLine(std::string& report, const std::string& line)
{
    report += line;
    report += kCrLf;
}

std::string countText(std::size_t count) { return std::to_string(count); }

std::string dzText(double dz, int decimals) { return trimText(formatField(dz, 12, decimals)); }

// "title 1, 2, 3": ten numbers a line, the next lines indented under the first number.
void addNumberList(std::string& report, int title, const std::vector<std::int32_t>& numbers)
{
    // An empty list writes nothing, not even its title.
    if (numbers.empty())
        return;
    std::string line = msgText(title);
    // Continuation lines are indented by the title's width in characters, not bytes, so the
    // numbers line up under the first one even when the title holds multi-byte letters.
    const std::string indent(characterCount(line), ' ');
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Worked: 12 numbers give a first line of the title and numbers 1 to 10; at i = 10 that
        // line is written with a trailing comma, and a second line holds the indent and numbers 11
        // and 12.
        if (i > 0 && i % kNumbersPerLine == 0) {
            addLine(report, line + ",");
            line = indent;
        } else if (i > 0) {
            line += ", ";
        }
        line += std::to_string(numbers[i]);
    }
    addLine(report, line);
}

// dx and dy are always present (0 for an axis not chosen), so only Z can give nothing; the final
// return is reached only for a value outside the enum.
std::optional<double> difference(const ComparedPoint& point, Axis axis)
{
    switch (axis) {
    case Axis::X: return point.dx;
    case Axis::Y: return point.dy;
    case Axis::Z: return point.dz;
    }
    return std::nullopt;
}

// Mean, standard deviation, largest and its point, each row in the columns of the table.
void addStatistics(std::string& report, const Comparison& comparison, const CompareOptions& options)
{
    // One entry per chosen axis in x, y, z order, matching the columns of the point lines; an
    // entry stays empty when no point has that difference, as with z when every height is unknown.
    std::vector<std::optional<DifferenceStatistics>> axes;
    for (const auto& [chosen, axis] : {std::pair{options.x, Axis::X}, {options.y, Axis::Y}, {options.z, Axis::Z}})
        if (chosen)
            axes.push_back(differenceStatistics(comparison, axis));
    // With no axis holding any difference, the whole section is left out, its blank line included.
    if (std::none_of(axes.begin(), axes.end(), [](const auto& a) { return a.has_value(); }))
        return;
    // An axis without statistics gets a 12-space cell, so the columns after it keep their place.
    const std::string blank(12, ' ');
    const auto row = [&](int label, const auto& cell) {
        // Labels take 11 columns, as the point numbers do in the point lines, so the 12-wide cells
        // sit under the difference columns.
        std::string line = alignLeft(msgText(label), 11);
        for (const auto& statistics : axes)
            line += statistics ? cell(*statistics) : blank;
        addLine(report, line);
    };
    addLine(report, "");
    row(kMsgMean, [](const DifferenceStatistics& s) { return formatField(s.mean, 12, 4); });
    row(kMsgMean + 1, [](const DifferenceStatistics& s) { return formatField(s.standardDeviation, 12, 4); });
    row(kMsgMean + 2, [](const DifferenceStatistics& s) { return formatField(s.largest, 12, 4); });
    // The point number goes through the number formatter with 0 decimals, so it is right-aligned
    // in the same 12-wide cell.
    row(kMsgMean + 3, [](const DifferenceStatistics& s) { return formatField(static_cast<double>(s.largestPoint), 12, 0); });
}

// The table as it stands: a spreadsheet reads a last empty line as a row.
bool saveTable(const std::string& table, const std::filesystem::path& path)
{
    // The file is opened, written and then committed; a failed open or a failed commit both give
    // false.
    auto file = SaveFile::open(path);
    if (!file)
        return false;
    file->stream() << table;
    return file->commit();
}

// Table values have 4 decimals and no padding, so a spreadsheet reads plain numbers.
std::string tableNumber(double value) { return trimText(formatField(value, 12, 4)); }

} // namespace

// Text that does not parse gives 0 here.
double CompareOptions::marginValue() const { return parseDouble(margin).value_or(0); }
double CompareOptions::vectorScaleValue() const { return parseDouble(vectorScale).value_or(0); }
// Worked: scale "200" gives 200 / 500 = 0.4, "333" gives 0.666 and "1250" gives 2.5. Rounding to 3
// decimals keeps the value equal to what the report prints with formatField(s, 5, 3).
double CompareOptions::blockScale() const
{
    return std::round(parseDouble(scale).value_or(0) / 500.0 * 1000.0) / 1000.0;
}

// Checks run in order and the first problem found is returned. The options are taken by reference
// because a margin typed as ".003" is rewritten in place to "0.003" before it is checked, so later
// parses and the report see the completed text.
int compareOptionsProblem(CompareOptions& options)
{
    if (!options.x && !options.y && !options.z)
        return kMsgNoAxis;
    if (!options.margin.empty() && options.margin.front() == '.')
        options.margin.insert(0, "0");
    // The margin must be a real number above 0; "0" and "-1" both give 1461.
    if (!isReal(options.margin) || options.marginValue() <= 0)
        return kMsgInvalidMargin;
    // Scale and vector scale are checked only when a drawing is exported. The scale must then be a
    // whole number from 1 to 10000, and the vector scale a real from 0 to 1000, both ends
    // included.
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
    // try_emplace keeps the first reference record of each number, so a duplicated reference
    // number is compared only against its earliest record.
    std::unordered_map<std::int32_t, const CCoo*> firstOfNumber;
    firstOfNumber.reserve(reference.size());
    for (const CCoo& record : reference)
        firstOfNumber.try_emplace(record.puntnr, &record);

    Comparison comparison;
    comparison.documentCount = document.size();
    comparison.referenceCount = reference.size();
    const double margin = options.marginValue();
    // Numbers met in the document so far: a duplicate document number is still compared again, but
    // it is listed in onlyInDocument only once.
    std::unordered_set<std::int32_t> inDocument;
    inDocument.reserve(document.size());
    for (const CCoo& record : document) {
        const bool first = inDocument.insert(record.puntnr).second;
        const auto found = firstOfNumber.find(record.puntnr);
        if (found == firstOfNumber.end()) {
            if (first)
                comparison.onlyInDocument.push_back(record.puntnr);
            continue;
        }
        const CCoo& other = *found->second;
        // Axes not chosen keep dx and dy at 0 and dz empty, and they add nothing to the distance.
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
            // Worked: with x, y and z chosen, dx = 0.002, dy = 0.002 and one height unknown, dz
            // stays empty, withoutHeight rises by 1, and the point is judged on sqrt(0.000008) ≈
            // 0.0028 against the margin.
            if (knownHeights(record, other)) {
                point.dz = record.z - other.z;
                squared += *point.dz * *point.dz;
            } else {
                ++comparison.withoutHeight;
            }
        }
        // The distance covers the chosen axes only. With margin 0.003, a distance of exactly 0.003
        // computed from rounded values stays within the margin because of the slack.
        point.beyondMargin = std::sqrt(squared) > margin + kMarginSlack;
        if (point.beyondMargin)
            ++comparison.beyondMargin;
        comparison.points.push_back(point);
    }
    // A reference number is listed once, at its first record (the pointer compare skips later
    // duplicates), and only when the document never used it.
    for (const CCoo& record : reference)
        if (!inDocument.contains(record.puntnr) && firstOfNumber.at(record.puntnr) == &record)
            comparison.onlyInReference.push_back(record.puntnr);
    return comparison;
}

// Two passes: the first gathers the count, the sum and the largest difference by absolute size,
// and the second sums the squares about the mean. Worked: differences 0.003, -0.005 and 0.005 give
// mean 0.001 and largest -0.005, and the standard deviation is sqrt((0.000004 + 0.000036 +
// 0.000016) / 2) ≈ 0.0053.
std::optional<DifferenceStatistics> differenceStatistics(const Comparison& comparison, Axis axis)
{
    DifferenceStatistics statistics;
    std::size_t count = 0;
    double sum = 0;
    for (const ComparedPoint& point : comparison.points)
        if (const auto d = difference(point, axis)) {
            ++count;
            sum += *d;
            // The first difference always sets the largest, and the strict > keeps the first of
            // equal sizes, so a list of zeros names its first point.
            if (count == 1 || std::abs(*d) > std::abs(statistics.largest)) {
                statistics.largest = *d;
                statistics.largestPoint = point.number;
            }
        }
    if (count == 0)
        return std::nullopt;
    statistics.mean = sum / static_cast<double>(count);
    double squares = 0;
    for (const ComparedPoint& point : comparison.points)
        if (const auto d = difference(point, axis))
            squares += (*d - statistics.mean) * (*d - statistics.mean);
    // With one point n − 1 would be 0, so the deviation is set to 0 instead of dividing.
    statistics.standardDeviation = count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : 0.0;
    return statistics;
}

// The header is built without a line end and finished by the addLine for the beyond_margin column,
// so it forms one line.
std::string comparisonTable(const Comparison& comparison, const CompareOptions& options)
{
    std::string table = "point";
    for (const auto& [chosen, name] : {std::pair{options.x, ",dx"}, {options.y, ",dy"}, {options.z, ",dz"}})
        if (chosen)
            table += name;
    addLine(table, "," "beyond_margin");
    for (const ComparedPoint& point : comparison.points) {
        std::string line = std::to_string(point.number);
        if (options.x)
            line += "," + tableNumber(point.dx);
        if (options.y)
            line += "," + tableNumber(point.dy);
        // An unknown dz leaves an empty field after its comma, so every line keeps the same number
        // of columns.
        if (options.z)
            line += "," + (point.dz ? tableNumber(*point.dz) : std::string());
        addLine(table, line + (point.beyondMargin ? ",1" : ",0"));
    }
    return table;
}

// Worked: "job.div" gives "job.csv"; "job.csv" is left unchanged by replace_extension and becomes
// "job_table.csv", so the table never takes the report's own name.
std::filesystem::path comparisonTablePath(const std::filesystem::path& reportPath)
{
    std::filesystem::path table = reportPath;
    table.replace_extension(".csv");
    if (table == reportPath) // a report named .csv keeps its name
        table.replace_filename(reportPath.stem().string() + "_table.csv");
    return table;
}

std::string comparisonReport(const Comparison& comparison, const CompareOptions& options,
                             const ComparisonFiles& files)
{
    // Lines come from catalogue messages in a fixed order: header, options, one line per compared
    // point, counts, the lists of unmatched numbers, statistics and, with a drawing, its scales.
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
        // The point number is 11 wide, then each chosen axis gets a 12-wide cell with 4 decimals.
        // An unknown dz gets 12 blanks so the columns stay in place, and " !" marks a point beyond
        // the margin.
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
    // The margin is printed as typed, after compareOptionsProblem may have added its leading "0".
    addLine(report, countText(comparison.beyondMargin) + msgText(1220) + options.margin + " m.)");
    // One blank line comes before the unmatched-number lists, and only when at least one of them
    // has numbers.
    if (!comparison.onlyInDocument.empty() || !comparison.onlyInReference.empty())
        addLine(report, "");
    addNumberList(report, kMsgOnlyInDocument, comparison.onlyInDocument);
    addNumberList(report, kMsgOnlyInReference, comparison.onlyInReference);
    addStatistics(report, comparison, options);

    if (!files.drawing.empty()) {
        // The scale lines show the block scale and half of it, the same values
        // writeComparisonDrawing gives the DXF as block scale and line type scale.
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
    // Drawing sizes follow the block scale s: the number attribute sits 0.6 s right of the point,
    // and the dz text sits 1.1 s below it with height 0.9 s.
    const double s = options.blockScale();
    const double v = options.vectorScaleValue();
    DxfDrawingSetup setup;
    setup.blockScale = s;
    setup.ltScale = s / 2;
    setup.templateFolder = templateFolder;
    const std::string pointsLayer = msgText(kMsgPointsLayer);
    const std::string differencesLayer = msgText(kMsgDifferencesLayer);
    // Both layers are created with colour 7; a writer that cannot open gives false at once.
    auto dxf = DxfWriter::open(path, setup, {{pointsLayer, 7}, {differencesLayer, 7}});
    if (!dxf)
        return false;
    for (const ComparedPoint& point : comparison.points) {
        // A point without height stands in the plane of height 0.
        const Point3D at{point.x, point.y, hasHeight(point.z) ? point.z : 0.0};
        dxf->setLayer(pointsLayer);
        dxf->writeInsert("90", at, true);
        dxf->writeAttrib("ATT1", std::to_string(point.number), {point.x + 0.6 * s, point.y, at.z});
        dxf->writeAttrib("ATT2", "", {point.x + 0.6 * s, point.y - 1.2 * s, at.z});
        dxf->writeSeqend();
        dxf->setLayer(differencesLayer);
        dxf->writePolyline3D(false);
        dxf->writeVertex3D(at);
        // The vector runs from the document point to the point minus v times the difference. Since
        // the difference is document minus reference, v = 1 ends it on the reference point.
        // Worked: x = 100, dx = 0.01 and v = 100 give an end at 99, a 1 m line. A missing dz keeps
        // the vector level.
        dxf->writeVertex3D({point.x - v * point.dx, point.y - v * point.dy, at.z - v * point.dz.value_or(0)});
        dxf->writeSeqend();
        // Only points with a dz get a height text.
        if (point.dz)
            dxf->writeText(dzText(*point.dz, options.heightDecimals), {point.x + 0.6 * s, point.y - 1.1 * s, at.z},
                           0.9 * s, 0);
    }
    // The result is that of finish.
    return dxf->finish();
}

std::optional<ComparisonRun> runComparison(std::span<const CCoo> document, const std::filesystem::path& documentPath,
                                           const std::filesystem::path& referencePath,
                                           const std::filesystem::path& reportPath)
{
    // Each step below can end the command with nothing. The order matters: no file is written
    // before every name has been chosen and checked.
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
        // A cancelled or empty choice ends the command before anything is compared or written.
        if (!chosen || chosen->path.empty())
            return std::nullopt;
        run.drawing = chosen->path;
    }
    // A report or drawing written over the document, the reference or each other would
    // destroy what the user has.
    const auto readFrom = [&](const std::filesystem::path& output) {
        return !output.empty() && (sameFile(output, documentPath) || sameFile(output, referencePath));
    };
    // The table path is derived before the check so it is checked too. The drawing is also kept
    // apart from the report and the table; report and table cannot coincide, because
    // comparisonTablePath never returns the report's own path.
    run.table = comparisonTablePath(reportPath);
    if (readFrom(reportPath) || readFrom(run.drawing) || readFrom(run.table) ||
        (!run.drawing.empty() && (sameFile(run.drawing, reportPath) || sameFile(run.drawing, run.table)))) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    run.comparison = compareCoordinates(document, *reference, run.options);
    if (!run.drawing.empty() && !writeComparisonDrawing(run.comparison, run.options, run.drawing)) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    // The table is saved after the drawing and before the report, so the report is written only
    // once both have succeeded.
    if (!saveTable(comparisonTable(run.comparison, run.options), run.table)) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    const std::string report =
        comparisonReport(run.comparison, run.options, {documentPath, referencePath, run.drawing});
    if (!saveLog(report, reportPath)) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    // The report is shown only after it has been saved.
    host().showReport(report, msgText(kMsgReportTitle), false);
    return run;
}

// Station records from a .cfp file are converted one by one with copyChp; any other extension is
// read as a coordinate file.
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
    // An empty result, whatever its cause, warns with 1223 and gives nothing, so the comparison
    // never runs against an empty reference.
    if (records.empty()) {
        warning(msgText(kMsgComparingFailed));
        return std::nullopt;
    }
    return records;
}

} // namespace meridan::tools
