/*
 * Runs a network adjustment for a calculation file, writes its text report and hands the resulting
 * points on to a control-list editor. runNetworkAdjustment reads control stations and benchmarks,
 * gathers observations, adjusts, then saves and shows the report built by adjustmentReport before
 * starting the list. readAdjustmentEllipses parses that saved report back by fixed columns. It
 * therefore depends on kPointWidths and kEllipseStart, which pointLines also uses to write the
 * point table; changing one layout without the other breaks the reader.
 */
#include "reduction/networkadjustment.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/pointids.h"
#include "core/programlog.h"
#include "core/records.h"
#include "core/textfile.h"
#include "reduction/controllist.h"
#include "reduction/controlnetwork.h"

#include <cmath>
#include <optional>
#include <system_error>
#include <string_view>
#include <map>

namespace meridan {
namespace {

constexpr int kMsgTitle = 6700;
constexpr int kMsgDimension = 6720;
constexpr int kMsgDimensionNames = 6721; // 6721 ... 6723 for 1D ... 3D
constexpr int kMsgDatum = 6724;
constexpr int kMsgFixed = 6725;
constexpr int kMsgFree = 6726;
constexpr int kMsgConfidence = 6727;
constexpr int kMsgSigmaPieces = 6728; // 6728 ... 6734 around the six values
constexpr int kMsgObservations = 6735;
constexpr int kMsgUnknowns = 6736;
constexpr int kMsgRedundancy = 6737;
constexpr int kMsgIterations = 6738;
constexpr int kMsgSigma0 = 6739;
constexpr int kMsgGlobalTest = 6740;
constexpr int kMsgCritical = 6741;
constexpr int kMsgAccepted = 6742;
constexpr int kMsgRejected = 6743;
constexpr int kMsgPointsTitle = 6744;
constexpr int kMsgPointColumns = 6745;
constexpr int kMsgFixedMark = 6746;
constexpr int kMsgRelativeTitle = 6747;
constexpr int kMsgRelativeColumns = 6748;
constexpr int kMsgObservationsTitle = 6749;
constexpr int kMsgObservationColumns = 6750;
constexpr int kMsgKindNames = 6751; // 6751 ... 6754 in the order of ObservationKind
constexpr int kMsgLargest = 6755;
constexpr int kMsgAtLine = 6756;
constexpr int kMsgEstimated = 6757;
constexpr int kMsgLikelyBlunder = 6758;
constexpr int kMsgNoneRejected = 6759;
constexpr int kMsgSuspectKnown = 6760;
constexpr int kMsgLineScale = 6761;
constexpr int kMsgOrientations = 6762;
constexpr int kMsgNoPoints = 719;

void line(std::string& report, const std::string& text)
{
    report += text;
    report += kCrLf;
}

// A header line: the catalogue's comma-separated names right-aligned in the widths given.
std::string columns(int message, std::initializer_list<int> widths)
{
    const std::string names = msgText(message);
    std::string text;
    std::size_t start = 0;
    for (const int width : widths) {
        const std::size_t comma = names.find(',', start);
        text += alignRight(names.substr(start, comma - start), width);
        start = comma == std::string::npos ? names.size() : comma + 1;
    }
    return text;
}

// Relies on the catalogue messages following the enumerator order of ObservationKind.
std::string kindName(ObservationKind kind) { return msgText(kMsgKindNames + static_cast<int>(kind)); }

std::string ellipseText(const ErrorEllipse& e)
{
    return formatField(e.a, 8, 4) + formatField(e.b, 8, 4) + formatField(e.bearing, 9, 4);
}

// The dimension (1 to 3) picks one of three consecutive names. Each sigma value follows its own
// text piece, and a seventh piece closes the line.
void settingsLines(std::string& report, const AdjustmentOptions& options)
{
    line(report, msgText(kMsgDimension) + msgText(kMsgDimensionNames + options.dimension - 1));
    line(report, msgText(kMsgDatum) + msgText(options.freeNetwork ? kMsgFree : kMsgFixed));
    line(report, msgText(kMsgConfidence) + trimText(formatField(options.confidence, 6, 3)));
    const AdjustmentSigmas& s = options.sigmas;
    const double values[] = {s.directionMgon, s.distanceMm, s.distancePpm, s.zenithMgon, s.centringMm,
                             s.levellingMmPerSqrtKm};
    std::string sigmas;
    for (int i = 0; i < 6; ++i)
        sigmas += msgText(kMsgSigmaPieces + i) + trimText(formatField(values[i], 8, 2));
    line(report, sigmas + msgText(kMsgSigmaPieces + 6));
    line(report, msgText(kMsgLineScale) + trimText(formatField(options.lineScale, 12, 8)));
}

// A point line: number, x, y, z, sx, sy, sz, then the ellipse's a, b and bearing.
constexpr std::initializer_list<int> kPointWidths = {8, 13, 13, 10, 8, 8, 8, 8, 8, 9};
// 68 characters: the ellipse's a, b and bearing fields (8 + 8 + 9 = 25) start here.
constexpr std::size_t kEllipseStart = 8 + 13 + 13 + 10 + 8 + 8 + 8;

void pointLines(std::string& report, const AdjustmentResult& result, const PointIds& ids)
{
    line(report, msgText(kMsgPointsTitle));
    line(report, columns(kMsgPointColumns, kPointWidths));
    const std::string fixed = alignRight(msgText(kMsgFixedMark), 8);
    for (const AdjustedPoint& p : result.points) {
        std::string text = formatField(p.number, 8);
        // Blank padding keeps every later column in place for a point without plan or height.
        text += p.inPlan ? formatField(p.x, 13, 4) + formatField(p.y, 13, 4) : std::string(26, ' ');
        text += p.inHeight ? formatField(p.z, 10, 4) : std::string(10, ' ');
        if (!p.inPlan)
            text += std::string(16, ' ');
        else if (p.fixedPlan)
            text += fixed + fixed;
        else
            text += formatField(p.sx, 8, 4) + formatField(p.sy, 8, 4);
        if (!p.inHeight)
            text += std::string(8, ' ');
        else
            text += p.fixedHeight ? fixed : formatField(p.sz, 8, 4);
        // Only an estimated plan point gets ellipse fields. Fixed and height-only lines end before
        // column 68, which is how readAdjustmentEllipses tells them apart.
        if (p.inPlan && !p.fixedPlan)
            text += ellipseText(p.ellipse);
        // The id suffix follows the last fixed column, so it does not disturb the column positions
        // the reader uses.
        line(report, text + ids.suffix(p.number));
    }
    line(report, "");
    if (result.relative.empty())
        return;
    line(report, msgText(kMsgRelativeTitle));
    line(report, columns(kMsgRelativeColumns, {8, 8, 8, 8, 9}));
    for (const RelativeEllipse& r : result.relative)
        line(report, formatField(r.from, 8) + formatField(r.to, 8) + ellipseText(r.ellipse));
    line(report, "");
}

void observationLines(std::string& report, const AdjustmentInput& input, const AdjustmentResult& result)
{
    line(report, msgText(kMsgObservationsTitle));
    line(report, columns(kMsgObservationColumns, {26, 8, 8, 7, 13, 13, 10, 11, 9, 11}));
    // result.observations is read by the same index as input.observations, so the two must have
    // the same length and order.
    for (std::size_t k = 0; k < input.observations.size(); ++k) {
        const AdjustmentObservation& o = input.observations[k];
        const AdjustedObservation& a = result.observations[k];
        std::string text = alignRight(kindName(o.kind), 26) + formatField(o.from, 8) + formatField(o.to, 8) +
                           formatField(o.linenr, 7) + formatField(o.value, 13, 4) + formatField(a.adjusted, 13, 4) +
                           formatField(a.residual, 10, 4) + formatField(a.redundancy, 11, 3);
        if (a.w)
            text += formatField(*a.w, 9, 2) + formatField(*a.estimatedError, 11, 4);
        // Compares against an optional index: when no observation is flagged this never matches,
        // and otherwise exactly one line gets the marker.
        if (result.largestW == k)
            text += " <";
        line(report, text);
    }
    line(report, "");
}

void testLines(std::string& report, const AdjustmentInput& input, const AdjustmentResult& result)
{
    line(report, msgText(kMsgSigma0) + trimText(formatField(result.sigma0, 10, 3)));
    line(report, msgText(kMsgGlobalTest) + trimText(formatField(result.globalTestValue, 12, 3)) + msgText(kMsgCritical) +
                     trimText(formatField(result.globalTestCritical, 12, 3)) +
                     msgText(result.globalTestAccepted ? kMsgAccepted : kMsgRejected));
    // When an index is flagged, that observation's w and estimated error are printed unchecked.
    if (result.largestW) {
        const AdjustmentObservation& o = input.observations[*result.largestW];
        const AdjustedObservation& a = result.observations[*result.largestW];
        line(report, msgText(kMsgLargest) + kindName(o.kind) + " " + std::to_string(o.from) + " - " +
                         std::to_string(o.to) + msgText(kMsgAtLine) + std::to_string(o.linenr) + ": w =" +
                         formatField(*a.w, 8, 2) + msgText(kMsgEstimated) + trimText(formatField(*a.estimatedError, 12, 4)) +
                         msgText(kMsgLikelyBlunder));
    } else {
        line(report, msgText(kMsgNoneRejected));
    }
    for (const std::int32_t number : result.suspectKnownPoints)
        line(report, msgText(kMsgSuspectKnown) + std::to_string(number) + input.ids.suffix(number));
    line(report, "");
}

// The list handed to the user: the loaded points as they were, and every point the
// adjustment estimated. A 2D run keeps a station's known height; a height run gives
// benchmarks at the known plan position (0, 0 when none).
std::vector<CChp> handedPoints(const AdjustmentResult& result, int dimension, const std::vector<CChp>& loaded)
{
    // Only the address of each loaded point is kept. With a repeated number, the last one loaded
    // wins.
    std::map<std::int32_t, const CChp*> byNumber;
    for (const CChp& point : loaded)
        byNumber[point.puntnr] = &point;
    std::vector<CChp> list = loaded;
    for (const AdjustedPoint& p : result.points) {
        // A height run takes every point whose height is not fixed. Plan runs take estimated plan
        // points, and a 3D run also takes points whose height alone was estimated.
        const bool estimated = dimension == 1 ? !p.fixedHeight : p.inPlan && !p.fixedPlan;
        if (!estimated && !(dimension == 3 && p.inHeight && !p.fixedHeight))
            continue;
        CChp point;
        point.puntnr = p.number;
        // Every handed-on point gets status 4. The loaded points stay in the list unchanged ahead
        // of them.
        point.status = 4;
        const auto known = byNumber.find(p.number);
        // A coordinate not adjusted comes from the loaded point of that number. Without one, x and
        // y are 0 and z is the unknown-height marker.
        point.x = p.inPlan ? p.x : known != byNumber.end() ? known->second->x : 0.0;
        point.y = p.inPlan ? p.y : known != byNumber.end() ? known->second->y : 0.0;
        point.z = p.inHeight ? p.z : known != byNumber.end() ? known->second->z : kUnknownHeight;
        list.push_back(point);
    }
    return list;
}

} // namespace

std::vector<StationEllipse> readAdjustmentEllipses(const std::filesystem::path& report)
{
    // Only a point line is a number of 8 followed by numbers in every column through the
    // ellipse's: the other tables start with a name or end before that column.
    std::vector<StationEllipse> ellipses;
    std::error_code ec;
    // The error_code form keeps a missing or unreadable path from throwing.
    if (!std::filesystem::is_regular_file(report, ec))
        return ellipses; // no adjustment made: a drawing without ellipses
    auto reader = TextFileReader::open(report);
    if (!reader)
        return ellipses;
    std::string_view text;
    while (reader->next(text)) {
        // A line shorter than 93 characters (68 + 25) cannot reach the end of the bearing field.
        if (text.size() < kEllipseStart + 25)
            continue;
        const auto field = [&](std::size_t start, std::size_t width) { return text.substr(start, width); };
        // The number occupies columns 0 to 7, x 8 to 20 and y 21 to 33. A heading,
        // relative-ellipse or observation line fails one of these parses and is skipped.
        const std::optional<int> number = isInteger(field(0, 8)) ? integerValue(field(0, 8)) : std::nullopt;
        const auto real = [&](std::size_t start, std::size_t width) {
            return isReal(field(start, width)) ? realValue(field(start, width)) : std::nullopt;
        };
        const auto x = real(8, 13), y = real(21, 13), a = real(kEllipseStart, 8), b = real(kEllipseStart + 8, 8),
                   bearing = real(kEllipseStart + 16, 9);
        if (number && x && y && a && b && bearing)
            ellipses.push_back({*number, *a, *b, *bearing});
    }
    return ellipses;
}

std::filesystem::path adjustmentReportPath(const std::filesystem::path& calFile)
{
    return sideFilePath(calFile, ".cal", ".adjlog");
}

std::string adjustmentReport(const NetworkAdjustmentJob& job, const AdjustmentInput& input,
                             const AdjustmentOptions& options, const AdjustmentResult& result)
{
    std::string report = reportHeader(msgText(kMsgTitle) + job.calFile.string());
    settingsLines(report, options);
    // Unknowns are derived from the counts. For example, 40 observations with redundancy 12 give
    // 28.
    int unknowns = static_cast<int>(input.observations.size()) - result.redundancy;
    line(report, msgText(kMsgObservations) + std::to_string(input.observations.size()) + msgText(kMsgUnknowns) +
                     std::to_string(unknowns) + msgText(kMsgRedundancy) + std::to_string(result.redundancy));
    line(report, msgText(kMsgIterations) + std::to_string(result.iterations));
    line(report, "");
    testLines(report, input, result);
    pointLines(report, result, input.ids);
    if (options.dimension >= 2 && !result.orientations.empty()) {
        line(report, msgText(kMsgOrientations));
        // Orientations pair with setUpStations by index, so both lists must be in the same station
        // order.
        for (std::size_t s = 0; s < result.orientations.size(); ++s)
            line(report, formatField(input.setUpStations[s], 8) + formatField(result.orientations[s], 12, 4));
        line(report, "");
    }
    observationLines(report, input, result);
    return report;
}

std::optional<NetworkAdjustmentRun> runNetworkAdjustment(const NetworkAdjustmentJob& job,
                                                         const AdjustmentOptions& options)
{
    // Checked before the busy pointer appears, so the warning is shown without it.
    if (job.records.empty()) {
        warning(msgText(kMsgNoPoints));
        return std::nullopt;
    }
    BusyPointer busy;
    const std::optional<std::vector<CChp>> stations = readControlStations(job.cfpFile);
    // Benchmarks are read only once the stations were read. A failure of either ends the run.
    const std::optional<std::vector<CChp>> benchmarks = stations ? readControlStations(job.chpFile) : std::nullopt;
    if (!benchmarks)
        return std::nullopt;
    NetworkAdjustmentRun run;
    run.input.ids = pointIdsBeside(job.calFile);
    const auto gathered =
        gatherAdjustmentObservations(job.records, options.dimension, options.sigmas, options.lineScale, run.input.ids);
    if (!gathered)
        return std::nullopt;
    run.input.observations = gathered->observations;
    run.input.setUpStations = gathered->setUpStations;
    run.input.known = knownAdjustmentPoints(*stations, *benchmarks);
    std::optional<AdjustmentResult> result = adjustNetwork(run.input, options);
    if (!result)
        return std::nullopt;
    run.result = std::move(*result);

    const std::string report = adjustmentReport(job, run.input, options, run.result);
    run.report = adjustmentReportPath(job.calFile);
    // Any previous report is backed up before the new one is saved. A save that fails ends the run
    // before anything is shown or listed.
    backUpExisting(run.report);
    if (!saveLog(report, run.report))
        return std::nullopt;
    // The busy pointer ends before the report is shown, because showing it waits on the user.
    busy.end();
    host().showReport(report, msgText(kMsgTitle) + job.calFile.string(), false);

    const bool heights = options.dimension == 1;
    ControlListRequest request;
    request.kind = heights ? ControlListKind::Benchmarks : ControlListKind::Stations;
    request.records = handedPoints(run.result, options.dimension, heights ? *benchmarks : *stations);
    // An explicit list target wins. Otherwise heights go back to the benchmark file and plan
    // results to the control-station file.
    request.target = !job.listTarget.empty() ? job.listTarget : heights ? job.chpFile : job.cfpFile;
    request.gpsProject = job.gpsProject;
    request.document = job.calFile;
    run.listSaved = startControlList(request);
    // `written` is filled in by startControlList, so it is read only after that call.
    run.written = request.written;
    return run;
}

} // namespace meridan
