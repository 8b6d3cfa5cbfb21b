// The parts of the detail computation that build on earlier results: copies of earlier
// points (rc 75), offsets from the two previous points (72, 74, 76, 78), 3D constructions
// on two reference points (71, 79), and the closes of lines after the pass.

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"
#include "drawing/detailrun.h"
#include "drawing/geometry.h"

#include <array>
#include <cmath>

namespace meridan::detailrun {
namespace {

bool startsWith(const std::string& code, char action) { return trimView(code).starts_with(action); }
bool isCloseCode(const std::string& code) { return startsWith(code, '-'); }
bool isDummyInfo(const CCal& record) { return trimView(record.info) == "dum"; }

// Line tables hold every identifier the codes allow: "0" ... "9" and "A" ... "Z".
constexpr std::size_t kLineIdentifiers = 36;

std::size_t lineIdentifier(const std::string& code)
{
    const std::string_view trimmed = trimView(code);
    return trimmed.size() < 2 ? 0 : static_cast<std::size_t>(codeDigitValue(trimmed[1]));
}

} // namespace

bool DetailRun::referenceCopy(std::size_t i, CCpt& point)
{
    const CCal& record = records_[i];
    const std::optional<std::int32_t> number = referenceNumber(record.verwijsnr);
    std::optional<std::size_t> source;
    if (number && *number == 0) {
        if (!points_.empty())
            source = points_.size() - 1;
    } else if (number) {
        if (const auto found = latest_.find(*number); found != latest_.end())
            source = found->second;
    }
    if (!source)
        return fail(i, msgText(1067) + pointText(i) + msgText(1010) + referenceText(record.verwijsnr));

    // A close has no position of its own yet: take the record of the same point before it.
    if (isCloseCode(points_[*source].tc)) {
        const std::int32_t closed = points_[*source].puntnr;
        std::optional<std::size_t> sibling;
        for (std::size_t j = *source; j-- > 0 && points_[j].puntnr == closed;) {
            if (!isCloseCode(points_[j].tc) && !points_[j].isConstructionDummy) {
                sibling = j;
                break;
            }
        }
        if (!sibling)
            return fail(i, msgText(isDummyInfo(record) ? 1126 : 1127) + pointText(i));
        source = sibling;
    }
    const CCpt& copied = points_[*source];
    point.x = copied.x;
    point.y = copied.y;
    point.z = copied.z;
    point.isConstructionDummy = trimView(record.tc) == "77" && isDummyInfo(record);
    point.rc = copied.rc == 85 ? 85 : 55;
    return true;
}

bool DetailRun::constructionOnPrevious(std::size_t i, CCpt& point)
{
    const CCal& record = records_[i];
    // The conversion puts the two points a construction builds on just before it.
    if (points_.size() < 2)
        return fail(i, msgText(1067) + pointText(i) + msgText(1010) + referenceText(record.verwijsnr));
    const CCpt& a = points_[points_.size() - 1];
    const CCpt& b = points_[points_.size() - 2];
    const BearingDistance line = bearingDistanceGon({a.x, a.y}, {b.x, b.y});
    if (normalMode()) {
        if (line.distance == 0.0)
            report_ += msgText(1068) + pointText(i) + msgText(1069) + kCrLf;
        else if (record.maat == 0.0)
            report_ += msgText(1068) + pointText(i) + msgText(1094) + kCrLf;
    }
    double direction = line.bearing; // 72: back along the line towards b
    switch (record.rc) {
    case 74: direction += 100.0; break; // left of the line b -> a
    case 76: direction -= 100.0; break; // right of it
    case 78: direction += 200.0; break; // beyond a
    default: break;
    }
    point.x = a.x + record.maat * std::sin(direction / kRho);
    point.y = a.y + record.maat * std::cos(direction / kRho);
    point.z = kUnknownHeight;
    point.rc = 55;
    return true;
}

bool DetailRun::construction3D(std::size_t i, CCpt& point)
{
    const CCal& record = records_[i];
    const std::string refused = msgText(1085) + pointText(i) + ".";
    // The two construction dummies just before the point name its references: the later
    // one the second reference, the earlier one the first.
    std::array<std::optional<std::int32_t>, 2> references; // second, first
    std::size_t found = 0;
    for (std::size_t j = points_.size(); j-- > 1 && points_[j].puntnr == record.puntnr && found < 2;) {
        if (trimView(points_[j].tc) == "77")
            references[found++] = referenceNumber(points_[j].verwijsnr);
    }
    if (found < 2 || !references[0] || !references[1])
        return fail(i, refused);
    const auto second = latestWithHeight_.find(*references[0]);
    const auto first = latestWithHeight_.find(*references[1]);
    if (second == latestWithHeight_.end() || first == latestWithHeight_.end())
        return fail(i, refused);
    const CCpt& r2 = points_[second->second];
    const CCpt& r1 = points_[first->second];

    if (r1.z == kUnknownHeight || r2.z == kUnknownHeight) {
        if (normalMode())
            report_ += refused + kCrLf;
        point.x = r2.x;
        point.y = r2.y;
        point.z = kUnknownHeight;
        point.rc = 55;
        return true;
    }
    const Bearing3D line = bearingDistance3D({r2.x, r2.y, r2.z}, {r1.x, r1.y, r1.z});
    if (normalMode() && line.slopeDistance == 0.0)
        report_ += msgText(1068) + pointText(i) + msgText(1069) + kCrLf;
    // Along the line r1 -> r2: beyond r2 for 79, back towards r1 for 71.
    const double distance = record.rc == 79 ? record.maat : -record.maat;
    const Point3D placed = polarPoint3D({r2.x, r2.y, r2.z}, line.bearing + 200.0, 200.0 - line.zenith, distance);
    point.x = placed.x;
    point.y = placed.y;
    point.z = placed.z;
    point.rc = 85;
    return true;
}

bool DetailRun::closeLines()
{
    report_ += kCrLf;
    struct Line {
        std::optional<std::size_t> start;
        bool rectangle = false;
    };
    std::array<Line, kLineIdentifiers> lines{};
    for (std::size_t p = 0; p < points_.size(); ++p) {
        CCpt& point = points_[p];
        Line& line = lines[lineIdentifier(point.tc)];
        if (startsWith(point.tc, '.')) {
            line.start = p;
            line.rectangle = false;
        } else if (startsWith(point.tc, '4')) {
            line.rectangle = true;
        } else if (isCloseCode(point.tc)) {
            if (!line.start) {
                fail(sources_[p], msgText(1035) + numberText(point.puntnr) + ".", false);
                return false;
            }
            if (line.rectangle)
                continue; // the construction pass completes rectangles
            const CCpt& start = points_[*line.start];
            const std::string_view code = trimView(point.tc);
            point.x = start.x;
            point.y = start.y;
            point.z = start.z;
            point.rc = start.rc;
            point.puntnr = start.puntnr;
            point.tc = "0" + std::string(code.substr(1, 1));
        }
    }
    return true;
}

} // namespace meridan::detailrun
