#include "reduction/benchmarks.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/pointids.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "drawing/constants.h"
#include "reduction/controllist.h"
#include "reduction/controlnetwork.h"
#include "reduction/knownheights.h"
#include "reduction/leveltracks.h"

#include <cmath>
#include <optional>

namespace meridan {
namespace {

// Curvature and refraction of a sight of slope distance `sd` (m), added to a trigonometric
// height difference.
double curvatureAndRefraction(double sd) { return 0.068 * (sd / 1000.0) * (sd / 1000.0); }

// The benchmark file of the project: missing gives an empty list; an existing one is
// backed up first (when the settings ask for it) and read whole. Nothing when it cannot be
// read (the message has been shown).
std::optional<std::vector<CChp>> readBenchmarkFile(const std::filesystem::path& path)
{
    if (!fileExists(path))
        return std::vector<CChp>{};
    if (settings().backup)
        makeBackup(path);
    RecordFile<CChp> file = readChpRecords(path);
    if (!file.ok)
        return std::nullopt;
    return std::move(file.records);
}

// The rows of the known-heights dialog: one per track of each face.
KnownHeightsEntry knownHeightsEntry(const LevelTracks& tracks, const PointLookup& benchmarks, bool levelling)
{
    KnownHeightsEntry entry;
    for (int face : {1, 2}) {
        auto& rows = entry.rows[static_cast<std::size_t>(face - 1)];
        int start = 0;
        for (const StaffSight& sight : tracks.sights) {
            if (sight.face != face)
                continue;
            if (sight.record->rc == 81)
                start = sight.number;
            else if (sight.record->rc == 89)
                rows.push_back(knownHeightsRow(static_cast<int>(rows.size()) + 1, start, sight.number, benchmarks));
        }
    }
    entry.faceTwoEnabled = !entry.rows[1].empty();
    // A job levelled in face II only starts on face II.
    entry.face = entry.rows[0].empty() && entry.faceTwoEnabled ? 2 : 1;
    entry.levelling = levelling;
    return entry;
}

// Each track end of the chosen face takes the height typed for it ("?": unknown).
void applyKnownHeights(std::vector<StaffSight>& sights, const std::vector<KnownHeightsRow>& rows)
{
    std::size_t track = 0;
    for (StaffSight& sight : sights) {
        if (track >= rows.size())
            break;
        if (sight.record->rc == 81)
            sight.z = *knownHeightValue(rows[track].startZ);
        else if (sight.record->rc == 89)
            sight.z = *knownHeightValue(rows[track++].endZ);
    }
}

// Staff points whose number is a loaded benchmark must lie near it (margin 4); a benchmark
// near the sight (margin 8) is suggested. Continuous levelling does not judge positions.
void reportKnownPositions(const LevelTracks& tracks, const PointLookup& benchmarks, bool levelling,
                          const PointIds& ids, std::string& report)
{
    if (levelling)
        return;
    for (const StaffSight& sight : tracks.sights) {
        const CChp* known = benchmarks.find(sight.number);
        if (!known)
            continue;
        const double d = std::hypot(sight.x - known->x, sight.y - known->y);
        if (!(d > margin(4)))
            continue;
        std::string text = msgText(1036) + sight.record->verwijsnr + ids.suffix(sight.number) + msgText(1028) +
                           numberText(sight.station) + ids.suffix(sight.station) + msgText(1047) + trimText(formatField(d, 10, 3)) + msgText(1048);
        for (const CChp& other : benchmarks.points()) {
            if (other.puntnr != sight.number && std::hypot(sight.x - other.x, sight.y - other.y) <= margin(8)) {
                text += kCrLf + msgText(1045) + " " + ids.label(other.puntnr) + msgText(1043);
                break;
            }
        }
        report += text + kCrLf;
        warning(text);
    }
}

// One track of the chosen face, from its 81 to its 89.
struct TrackOutcome {
    std::optional<double> closingError; // m; both ends known
    double length = 0;                  // continuous levelling: sum of the staff distances, m
};

TrackOutcome computeTrack(std::span<StaffSight> track, int n, bool levelling, const PointIds& ids, std::string& report)
{
    TrackOutcome outcome;
    StaffSight& start = track.front();
    StaffSight& end = track.back();
    const double knownStart = start.z;
    const double knownEnd = end.z;
    for (const StaffSight& sight : track)
        outcome.length += sight.staffDistance;

    for (std::size_t i = 0; i < track.size(); ++i) {
        StaffSight& sight = track[i];
        const CCal& record = *sight.record;
        const double dh = record.sd * std::cos(record.V / kRho);
        const double c = curvatureAndRefraction(record.sd);
        switch (record.rc) {
        case 81:
            sight.z = knownStart == kUnknownHeight ? 0.0 : knownStart;
            sight.IH = sight.z + record.maat - dh - c;
            break;
        case 88:
            sight.IH = track[i - 1].z + record.maat - dh - c;
            break;
        default: // 84, 89
            sight.z = track[i - 1].IH + dh - record.maat + c;
            break;
        }
    }

    const double computedEnd = end.z;
    if (knownEnd == kUnknownHeight) {
        // The computed height is the result the surveyor needs: it stays on the new benchmark.
        report += msgText(1050) + numberText(end.number) + ids.suffix(end.number) + ": " + formatField(computedEnd, 10, 4) +
                  kCrLf;
    } else if (knownStart == kUnknownHeight) {
        const double shift = -(computedEnd - knownEnd);
        for (StaffSight& sight : track)
            if (sight.record->rc != 88)
                sight.z += shift;
        report += msgText(1050) + numberText(start.number) + ids.suffix(start.number) + ": " +
                  formatField(start.z, 10, 4) + kCrLf;
    } else {
        const double w = computedEnd - knownEnd;
        outcome.closingError = w;
        report += msgText(1051) + numberText(n) + ": " + formatField(w, 10, 4) + msgText(1053) + kCrLf;
        const std::size_t turningPoints = (track.size() - 2) / 2;
        // A track of vertical sights only has no length to spread over: evenly then.
        const bool byDistance = levelling && outcome.length > 0.0;
        double distanceSoFar = 0;
        int j = 0;
        for (std::size_t i = 0; i + 1 < track.size() && turningPoints > 0; ++i) {
            distanceSoFar += track[i].staffDistance;
            if (i == 0 || track[i].record->rc != 84)
                continue;
            ++j;
            track[i].z -= byDistance ? distanceSoFar / outcome.length * w
                                     : w / static_cast<double>(turningPoints + 1) * j;
        }
        start.z = knownStart;
        end.z = knownEnd;
    }
    // A turning point's back-staff sight shows the height of its fore-staff sight.
    for (std::size_t i = 1; i < track.size(); ++i)
        if (track[i].record->rc == 88 && levelling)
            track[i].z = track[i - 1].z;
    return outcome;
}

void reportTrack(std::span<const StaffSight> track, int n, const TrackOutcome& outcome, bool levelling,
                 bool cooExport, const PointIds& ids, std::string& report, std::vector<CCoo>& coordinates)
{
    report += kCrLf;
    report += msgText(875) + numberText(n) + kCrLf;
    // A levelling run has a line per sight: the texts are looked up once and the numbers
    // appended in place.
    const std::string& pointLabel = msgText(levelling ? 1100 : 1055);
    const std::string& encoding = msgText(1056);
    const std::string& level = msgText(1057);
    const std::string& rod = msgText(1344);
    const std::string& height = msgText(1346);
    const std::string trackInfo = msgText(881) + numberText(n);
    double back = 0, fore = 0;
    for (const StaffSight& sight : track) {
        const CCal& record = *sight.record;
        if (!levelling && record.rc == 88)
            continue;
        report += pointLabel;
        appendField(report, std::string_view(record.verwijsnr), 8);
        if (!ids.empty())
            report += ids.suffix(sight.number);
        report += encoding;
        appendField(report, static_cast<long long>(record.rc), 2);
        if (levelling) {
            report += ", ";
            report += rod;
            report += ":";
            appendField(report, sight.staffDistance, 6, 1);
            report += ", ";
            report += height;
            report += ":";
        } else {
            report += level;
        }
        appendField(report, sight.z, 10, 4);
        report += kCrLf;
        if (!levelling)
            continue;
        (record.rc == 81 || record.rc == 88 ? back : fore) += sight.staffDistance;
        if (cooExport && record.rc != 88) {
            CCoo& point = coordinates.emplace_back();
            point.puntnr = sight.number;
            point.z = sight.z;
            point.info = trackInfo;
        }
    }
    if (!levelling)
        return;
    const std::string m = msgText(1053);
    report += msgText(874) + ": " + formatField(outcome.length, 8, 1) + m + " (" + msgText(1352) + ": " +
              formatField(back, 7, 1) + m + ", " + msgText(1353) + ": " + formatField(fore, 7, 1) + m + ")" + kCrLf;
    // The closing error per square root of the track length in km; a track without length
    // has no such figure.
    if (outcome.closingError && outcome.length > 0.0) {
        const double mm = *outcome.closingError * 1000.0;
        report += formatField(mm, 5, 0) + " = " + formatField(mm / std::sqrt(outcome.length / 1000.0), 2, 0) +
                  " x l^0.5" + kCrLf;
    }
}

// The report written as a coordinate file: its lines as comments, then the track points.
bool saveCooReport(const std::string& report, const std::vector<CCoo>& coordinates, const std::filesystem::path& path)
{
    std::string header;
    header.reserve(report.size() + report.size() / 16);
    std::size_t from = 0;
    while (from < report.size()) {
        const std::size_t lineEnd = report.find(kCrLf, from);
        const std::size_t to = lineEnd == std::string::npos ? report.size() : lineEnd;
        header += ";";
        header.append(report, from, to - from);
        header += kCrLf;
        from = lineEnd == std::string::npos ? report.size() : lineEnd + 2;
    }
    header += msgText(1536);
    header += kCrLf;
    return writeCooRecords(path, coordinates, header);
}

// Hands the loaded and computed benchmarks to the benchmark list, where the user reviews
// them (the known ones come twice: averaged or removed there) and saves the .chp.
bool handToBenchmarkList(const std::vector<CChp>& benchmarks, const BenchmarkRun& run)
{
    ControlListRequest request;
    request.kind = ControlListKind::Benchmarks;
    request.records = benchmarks;
    request.target = run.benchmarkFile;
    return startControlList(request);
}

} // namespace

std::filesystem::path benchmarkReportPath(const std::filesystem::path& calFile, int face, bool levelling,
                                          bool cooExport)
{
    std::string ending = face == 2 ? "II" : "I";
    ending += levelling ? (cooExport ? ".chprun.coo" : ".chprun") : ".chplog";
    // The face goes into the name itself: job.cal gives jobI.chplog.
    std::filesystem::path path = calFile;
    if (hasExtension(path, ".cal"))
        path.replace_extension();
    path += ending;
    return path;
}

bool computeBenchmarks(std::span<const CCal> records, std::vector<CChp>& benchmarks, const BenchmarkRun& run,
                       std::filesystem::path* reportWritten)
{
    std::string report = reportHeader(msgText(1024) + run.calFile.string()) + msgText(1025) + kCrLf + kCrLf;

    const LoadedControlStations controlStations = loadControlStations(
        ControlNetworkJob{run.calFile, records, run.lineScale, run.controlStationFile}, run.askForControlStations);
    if (!controlStations.goOn || controlStations.stations.empty()) {
        warning(msgText(298));
        return false;
    }
    // Points numbered for ids with letters are named with their id in the messages and report.
    const PointIds ids = pointIdsBeside(run.calFile);
    auto tracks = extractStaffSights(records, controlStations.stations, run.lineScale, ids);
    if (!tracks)
        return false;
    if (tracks->sights.empty()) {
        warning(msgText(1031));
        return false;
    }
    const PointLookup index(benchmarks);
    if (!checkTracks(*tracks, index, TrackCheckMode{false, run.levelling}, ids, report))
        return false;
    reportKnownPositions(*tracks, index, run.levelling, ids, report);

    KnownHeightsEntry entry = knownHeightsEntry(*tracks, index, run.levelling);
    if (!host().editKnownHeights(entry))
        return false;
    if (entry.chosenRows().empty()) {
        warning(msgText(1031));
        return false;
    }
    if (!acceptKnownHeights(entry))
        return false;
    const int face = entry.face == 2 ? 2 : 1;
    const bool cooExport = run.levelling && entry.cooExport;

    std::vector<StaffSight> sights;
    sights.reserve(tracks->sights.size());
    for (StaffSight& sight : tracks->sights) {
        if (sight.face != face)
            continue;
        if (run.levelling)
            sight.staffDistance = std::fabs(sight.record->sd * std::sin(sight.record->V / kRho) * run.lineScale);
        sights.push_back(sight);
    }
    applyKnownHeights(sights, entry.chosenRows());
    const int trackCount = tracks->trackCount[static_cast<std::size_t>(face - 1)];
    report += msgText(101) + ": " + faceLabel(face) + "." + kCrLf;
    report += msgText(1034) + numberText(trackCount) + "." + kCrLf;

    // Track n runs from its 81 to the next 89.
    struct TrackSpan {
        std::size_t begin, size;
        TrackOutcome outcome;
    };
    std::vector<TrackSpan> spans;
    for (std::size_t i = 0; i < sights.size(); ++i) {
        if (sights[i].record->rc != 81)
            continue;
        std::size_t b = i + 1;
        while (sights[b].record->rc != 89)
            ++b;
        spans.push_back({i, b - i + 1, {}});
        const int n = static_cast<int>(spans.size());
        spans.back().outcome = computeTrack(std::span(sights).subspan(i, b - i + 1), n, run.levelling, ids, report);
        i = b;
    }

    report += kCrLf;
    report += msgText(1054) + kCrLf;
    report.reserve(report.size() + sights.size() * 96);
    std::vector<CCoo> coordinates;
    if (cooExport)
        coordinates.reserve(sights.size());
    for (std::size_t t = 0; t < spans.size(); ++t)
        reportTrack(std::span<const StaffSight>(sights).subspan(spans[t].begin, spans[t].size), static_cast<int>(t) + 1,
                    spans[t].outcome, run.levelling, cooExport, ids, report, coordinates);

    for (const StaffSight& sight : sights) {
        if (sight.record->rc == 88)
            continue;
        CChp benchmark;
        benchmark.puntnr = sight.number;
        benchmark.x = sight.x;
        benchmark.y = sight.y;
        benchmark.z = sight.z;
        benchmark.status = 4; // new
        benchmark.Extra = sight.record->rc;
        benchmarks.push_back(benchmark);
    }

    const std::filesystem::path reportFile = benchmarkReportPath(run.calFile, face, run.levelling, cooExport);
    if (settings().backup && fileExists(reportFile))
        makeBackup(reportFile);
    if (!(cooExport ? saveCooReport(report, coordinates, reportFile) : saveLog(report, reportFile)))
        return false;
    if (reportWritten)
        *reportWritten = reportFile;
    host().showReport(report, msgText(1059) + run.calFile.string(), false);
    if (!run.levelling)
        return handToBenchmarkList(benchmarks, run);
    return true;
}

bool calcHoogtemerken(std::span<const CCal> records, const BenchmarkRun& run, std::filesystem::path* reportWritten)
{
    if (records.empty()) {
        warning(msgText(719));
        return false;
    }
    LoadedBenchmarks loaded = loadBenchmarks(records, run, false);
    if (!loaded.goOn)
        return false;
    return computeBenchmarks(records, loaded.list, run, reportWritten);
}

LoadedBenchmarks loadBenchmarks(std::span<const CCal> records, const BenchmarkRun& run, bool ask)
{
    LoadedBenchmarks loaded;
    auto read = readBenchmarkFile(run.benchmarkFile);
    if (!read) {
        loaded.goOn = false; // an unreadable file is never computed over
        return loaded;
    }
    loaded.list = std::move(*read);
    if (!loaded.list.empty() || !ask)
        return loaded;
    switch (msg(msgText(1061), MsgButtons::YesNoCancel, {}, MsgIcon::Question, 1)) {
    case 1: {
        BenchmarkRun normal = run;
        normal.levelling = false;
        std::vector<CChp> computed;
        if (!computeBenchmarks(records, computed, normal)) {
            loaded.goOn = false;
            return loaded;
        }
        read = readBenchmarkFile(run.benchmarkFile);
        loaded.goOn = read.has_value();
        if (read)
            loaded.list = std::move(*read);
        return loaded;
    }
    case 2:
        return loaded;
    default:
        loaded.goOn = false;
        return loaded;
    }
}

} // namespace meridan
