#include "reduction/traverseentry.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/recordfiles.h"

#include <algorithm>
#include <cmath>

namespace meridan {
namespace {

// Known points closer than this (metres) give no bearing between them.
constexpr double kCoincidence = 0.001;

// Messages of this computation beyond the numbered ones of the catalogue.
constexpr int kMsgCoincidentPoints = 3100;
constexpr int kMsgNoFaceTwoDirections = 3101;
constexpr int kMsgLoopNeedsLoopKind = 3102;
constexpr int kMsgTraverseNeedsTraverseKind = 3103;
constexpr int kMsgOnlyEccentric = 3104;

std::int32_t numberOf(const TraverseObservation& o) { return o.number; }

std::string fourDecimals(double value) { return fixedText(value, 4); }

bool isLoopKind(TraverseKind kind) { return kind == TraverseKind::FreeLoop || kind == TraverseKind::ConnectedLoop; }
bool isTraverseKind(TraverseKind kind) { return kind == TraverseKind::TwoSided || kind == TraverseKind::OneSided; }

// The first station (1-based) whose directions do not lead to its neighbours, or 0.
int firstUnconnectedStation(std::span<const TraverseObservation> o, int n, bool loop)
{
    const auto station = [&](int i) { return numberOf(o[3 * (i - 1)]); };
    for (int i = 1; i <= n; ++i) {
        const std::int32_t own = station(i);
        const std::int32_t back = numberOf(o[3 * (i - 1) + 1]);
        const std::int32_t fore = numberOf(o[3 * (i - 1) + 2]);
        if (back == own || fore == own)
            return i;
        if (i > 1 && back != station(i - 1))
            return i;
        if (i == 1 && loop && back != station(n))
            return i;
        if (i < n && fore != station(i + 1))
            return i;
        if (i == n && loop && fore != station(1))
            return i;
    }
    return 0;
}

bool hasPositioningCode(std::span<const CCal> records, int rc)
{
    return std::any_of(records.begin(), records.end(), [rc](const CCal& r) { return r.rc == rc; });
}

bool isNumberText(const std::string& text) { return !trimView(text).empty() && isReal(text); }
bool isIntegerText(const std::string& text) { return !trimView(text).empty() && isInteger(text); }

// The checks of one known point: number, x, y, each with its message.
bool checkPoint(const TraverseEntryPoint& point, int numberMessage, int xMessage, int yMessage)
{
    if (!isIntegerText(point.puntnr)) {
        warning(msgText(numberMessage));
        return false;
    }
    if (!isNumberText(point.x)) {
        warning(msgText(xMessage));
        return false;
    }
    if (!isNumberText(point.y)) {
        warning(msgText(yMessage));
        return false;
    }
    return true;
}

double value(const std::string& text) { return realValue(text).value_or(0.0); }

// Two known points that lie on top of each other give no bearing: refused.
bool apart(const TraverseEntryPoint& a, const TraverseEntryPoint& b)
{
    if (std::hypot(value(a.x) - value(b.x), value(a.y) - value(b.y)) >= kCoincidence)
        return true;
    warning(msgText(kMsgCoincidentPoints) + trimText(a.puntnr) + msgText(980) + trimText(b.puntnr) + ".");
    return false;
}

bool sameNumber(const TraverseEntryPoint& a, const TraverseEntryPoint& b)
{
    return integerValue(a.puntnr) == integerValue(b.puntnr);
}
bool sameCoordinateTexts(const TraverseEntryPoint& a, const TraverseEntryPoint& b)
{
    return trimView(a.x) == trimView(b.x) && trimView(a.y) == trimView(b.y);
}

bool checkTwoSided(const TraverseEntry& e, int stations)
{
    if (!checkPoint(e.apFirst, 804, 806, 808) || !checkPoint(e.apLast, 810, 812, 814) ||
        !checkPoint(e.apBegin, 822, 824, 826) || !checkPoint(e.apEnd, 828, 830, 832))
        return false;
    int mismatch = 0;
    if (sameNumber(e.apLast, e.apFirst) && !sameCoordinateTexts(e.apLast, e.apFirst))
        mismatch = 831;
    else if (sameNumber(e.apEnd, e.apFirst) && !sameCoordinateTexts(e.apEnd, e.apFirst))
        mismatch = 829;
    else if (sameNumber(e.apBegin, e.apLast) && !sameCoordinateTexts(e.apBegin, e.apLast))
        mismatch = 827;
    else if (sameNumber(e.apEnd, e.apBegin) && !sameCoordinateTexts(e.apEnd, e.apBegin))
        mismatch = 825;
    if (stations == 1)
        mismatch = 833;
    if (mismatch != 0) {
        warning(msgText(mismatch));
        return false;
    }
    return apart(e.apFirst, e.apBegin) && apart(e.apLast, e.apEnd);
}

bool checkKindFitsStations(const TraverseEntry& e)
{
    if (!e.traverseKindsEnabled && (isLoopKind(e.kind) || isTraverseKind(e.kind))) {
        warning(msgText(kMsgOnlyEccentric));
        return false;
    }
    if (e.isLoop && isTraverseKind(e.kind)) {
        warning(msgText(kMsgLoopNeedsLoopKind));
        return false;
    }
    if (!e.isLoop && isLoopKind(e.kind)) {
        warning(msgText(kMsgTraverseNeedsTraverseKind));
        return false;
    }
    return true;
}

// controleKijkerstand2: face II must aim at the same targets, in the same order, as face I.
bool checkFaceTwo(const TraverseEntry& e)
{
    const int stationCode = e.kind == TraverseKind::EccentricOnly ? kRcEccentricStation : kRcStation;
    const ExtractedTraverse faceOne = extractTraverse(e.records, stationCode, kRcDirectionFaceOne, false, e.pointIds);
    if (faceOne.error)
        return false;
    if (faceOne.observations.empty()) {
        if (stationCode == kRcEccentricStation)
            warning(msgText(1021));
        return false;
    }
    const ExtractedTraverse faceTwo = extractTraverse(e.records, stationCode, kRcDirectionFaceTwo, false, e.pointIds);
    if (faceTwo.error || faceTwo.observations.empty())
        return false;
    const auto& one = faceOne.observations;
    const auto& two = faceTwo.observations;
    for (std::size_t i = 0; i + 2 < one.size(); i += 3) {
        const bool same = i + 2 < two.size() && one[i + 1].number == two[i + 1].number &&
                          one[i + 2].number == two[i + 2].number;
        if (!same) {
            warning(msgText(1283) + numberText(one[i].number));
            return false;
        }
    }
    return true;
}

} // namespace

bool isControlStation(std::span<const CChp> controlStations, std::int32_t number)
{
    return std::any_of(controlStations.begin(), controlStations.end(),
                       [number](const CChp& c) { return c.puntnr == number; });
}

int directionCode(const TraverseEntry& entry) { return entry.face == 2 ? kRcDirectionFaceTwo : kRcDirectionFaceOne; }

std::optional<TraverseEntry> prepareTraverseEntry(std::span<const CCal> records, std::span<const CChp> controlStations,
                                                  double lineScale, bool chained, PointIds ids)
{
    TraverseEntry entry;
    entry.records = records;
    entry.pointIds = std::move(ids);
    entry.controlStations = controlStations;
    const double originX = chained ? 0.0 : 100.0;
    const double originY = chained ? 0.0 : 10.0;

    const ExtractedTraverse extracted = extractTraverse(records, kRcStation, kRcDirectionFaceOne, false, entry.pointIds);
    if (extracted.error)
        return std::nullopt;
    const auto& o = extracted.observations;
    if (o.empty()) {
        entry.kind = TraverseKind::EccentricOnly;
        return entry;
    }
    const int n = stationCount(o);
    const auto station = [&](int i) { return o[3 * (i - 1)].number; };
    entry.isLoop = station(1) == o.back().number && o[1].number == station(n);
    if (const int unconnected = firstUnconnectedStation(o, n, entry.isLoop)) {
        warning(msgText(1033) + numberText(station(unconnected)));
        if (!hasPositioningCode(records, kRcEccentricStation))
            return std::nullopt;
        entry.traverseKindsEnabled = false;
        entry.kind = TraverseKind::EccentricOnly;
        return entry;
    }

    const bool firstKnown = isControlStation(controlStations, station(1));
    const bool lastKnown = isControlStation(controlStations, station(n));
    if (entry.isLoop)
        entry.kind = firstKnown && lastKnown ? TraverseKind::ConnectedLoop : TraverseKind::FreeLoop;
    else
        entry.kind = n > 1 && lastKnown ? TraverseKind::TwoSided : TraverseKind::OneSided;

    const std::string first = std::to_string(station(1));
    const std::string last = std::to_string(station(n));
    const std::string begin = std::to_string(o[1].number);
    const std::string end = std::to_string(o[3 * (n - 1) + 2].number);
    entry.akFirst.puntnr = entry.apFirst.puntnr = entry.napFirst.puntnr = first;
    entry.akLast.puntnr = entry.apLast.puntnr = last;
    entry.apBegin.puntnr = entry.napBegin.puntnr = begin;
    entry.apEnd.puntnr = end;

    // The points the control stations hold come ticked "bekend" with their coordinates, in
    // every group, so that the user need not look them up again.
    for (const TraverseKind kind : {TraverseKind::ConnectedLoop, TraverseKind::TwoSided, TraverseKind::OneSided})
        tickControlStations(entry, kind);

    if (controlStations.empty()) {
        // Without control stations the one-sided traverse starts at the local origin with
        // its begin direction due east, the measured distance away.
        entry.napFirst.bekendEnabled = entry.napBegin.bekendEnabled = false;
        entry.napFirst.x = fourDecimals(originX);
        entry.napFirst.y = fourDecimals(originY);
        entry.napBegin.x = fourDecimals(originX + o[1].hd * lineScale);
        entry.napBegin.y = fourDecimals(originY);
    }
    return entry;
}

std::vector<TraverseEntryPoint*> groupPoints(TraverseEntry& e, TraverseKind kind)
{
    switch (kind) {
    case TraverseKind::ConnectedLoop: return {&e.akFirst, &e.akLast};
    case TraverseKind::TwoSided: return {&e.apFirst, &e.apBegin, &e.apLast, &e.apEnd};
    case TraverseKind::OneSided: return {&e.napFirst, &e.napBegin};
    default: return {};
    }
}

std::vector<const TraverseEntryPoint*> groupPoints(const TraverseEntry& e, TraverseKind kind)
{
    auto points = groupPoints(const_cast<TraverseEntry&>(e), kind);
    return {points.begin(), points.end()};
}

bool tickKnown(const TraverseEntry& entry, TraverseEntryPoint& point)
{
    const std::optional<int> number = isInteger(point.puntnr) ? integerValue(point.puntnr) : std::nullopt;
    if (number) {
        for (const CChp& c : entry.controlStations) {
            if (c.puntnr == *number) {
                point.bekend = true;
                point.x = fourDecimals(c.x);
                point.y = fourDecimals(c.y);
                return true;
            }
        }
    }
    warning(msgText(790) + trimText(point.puntnr) + msgText(791));
    point.bekend = false;
    return false;
}

void tickControlStations(TraverseEntry& entry, TraverseKind kind)
{
    for (TraverseEntryPoint* point : groupPoints(entry, kind)) {
        const std::optional<int> number = isInteger(point->puntnr) ? integerValue(point->puntnr) : std::nullopt;
        if (point->bekendEnabled && number && isControlStation(entry.controlStations, *number))
            tickKnown(entry, *point);
    }
}

void tickKnownPoints(TraverseEntry& entry) { tickControlStations(entry, entry.kind); }

bool acceptTraverseEntry(const TraverseEntry& e)
{
    if (!checkKindFitsStations(e))
        return false;
    switch (e.kind) {
    case TraverseKind::FreeLoop:
        if (!isNumberText(e.xFix) || !isNumberText(e.yFix)) {
            warning("ongeldig");
            return false;
        }
        break;
    case TraverseKind::ConnectedLoop:
        if (!checkPoint(e.akFirst, 804, 806, 808) || !checkPoint(e.akLast, 810, 812, 814) || !apart(e.akFirst, e.akLast))
            return false;
        break;
    case TraverseKind::TwoSided: {
        const ExtractedTraverse faceOne = extractTraverse(e.records, kRcStation, kRcDirectionFaceOne, false, e.pointIds);
        if (faceOne.error || !checkTwoSided(e, stationCount(faceOne.observations)))
            return false;
        break;
    }
    case TraverseKind::OneSided:
        if (!checkPoint(e.napFirst, 804, 806, 808) || !checkPoint(e.napBegin, 822, 824, 826) ||
            !apart(e.napFirst, e.napBegin))
            return false;
        break;
    case TraverseKind::EccentricOnly:
    case TraverseKind::Chained: break;
    }
    if (e.face == 2) {
        // The conversion keeps face II directions only when they were recorded as 46.
        if (!hasPositioningCode(e.records, kRcDirectionFaceTwo)) {
            warning(msgText(kMsgNoFaceTwoDirections));
            return false;
        }
        return checkFaceTwo(e);
    }
    return true;
}

std::vector<CChp> enteredPoints(const TraverseEntry& entry)
{
    std::vector<CChp> points;
    for (const TraverseEntryPoint* point : groupPoints(entry, entry.kind)) {
        if (point->bekend)
            continue;
        addChpRecord(points, point->puntnr, point->x, point->y, "9999.9999", 1);
    }
    return points;
}

} // namespace meridan
