/*
 * Reads Geodimeter label=value lines into measurements or coordinate points, and writes points
 * back in that form. parseGeodiLine splits each line. The measurement reader gathers one
 * observation's angles, distances and codes in member state until a station or point label, a
 * slope distance or finish closes it. close then checks the observation and gives the LineBuilder
 * one measurement per face. The units of label 23 hold from that line on, and every later value is
 * converted with them.
 */
#include "import/geodimeter.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/records.h"
#include "core/textfile.h"
#include "import/importreport.h"
#include "import/leadingnumber.h"
#include "import/readlines.h"
#include "import/stakeoutfile.h"

#include <cmath>
#include <numbers>

namespace meridan {
namespace {

constexpr int kMsgReportTitle = 749;         // "Report of Geodi-import of "
constexpr int kMsgTo = 750;                  // " to "
constexpr int kMsgIncompleteData = 755;      // "Incomplete data on line nr."
constexpr int kMsgWindowTitle = 761;         // "Report of Geodi-import of "
constexpr int kMsgNoUnits = 3700;            // "No units declared in the file: ..."
constexpr int kMsgUnknownAngleUnit = 3701;   // "Unknown angle unit in the header, read in gon: "
constexpr int kMsgUnknownDistanceUnit = 3702;
constexpr int kMsgNoNumber = 3706;           // "value is not a number: "
constexpr int kMsgNoDistance = 3800;         // "no slope or horizontal distance: not imported"
constexpr int kMsgWithoutObservation = 3801; // "Points without an observation: "
constexpr int kMsgFromHorizontalDistance = 3802;
constexpr int kMsgLabelsNotRead = 4604;      // "Labels not read (label): "

// The labels the measurement reader acts on; 90 up to 94 fill the five code slots.
constexpr int kLabelStation = 2;
constexpr int kLabelPoint = 5;
constexpr int kLabelHz = 7;
constexpr int kLabelV = 8;
constexpr int kLabelSd = 9;
constexpr int kLabelHd = 11;
constexpr int kLabelHzFaceOne = 17;
constexpr int kLabelPrismConstant = 20;
constexpr int kLabelUnits = 23;
constexpr int kLabelHzFaceTwo = 24;
constexpr int kLabelPpm = 30;
constexpr int kLabelTc = 90;
constexpr int kLabelVerwijsnr = 94;

std::string fromTo(int message, const std::filesystem::path& input, const std::filesystem::path& output)
{
    return msgText(message) + input.string() + msgText(kMsgTo) + output.string();
}

std::string incompleteData(long row) { return msgText(kMsgIncompleteData) + numberText(row); }

// Label 23: the angle unit in the first digit, the distance unit in the second. False
// for a digit this reader does not know (that unit then stays as it was).
bool decodeUnits(std::string_view value, GeodiUnits& units, std::string& unknownAngle, std::string& unknownDistance)
{
    const std::string_view code = trimView(value);
    // Any label 23, even one with unknown digits, marks the units declared, so close never writes
    // the no-units line after it.
    units.declared = true;
    // A missing digit reads as a blank and falls to the default case; e.g. "1" sets gon but
    // reports the distance unit as unknown.
    const char angle = code.size() > 0 ? code[0] : ' ';
    const char distance = code.size() > 1 ? code[1] : ' ';
    switch (angle) {
    case '1': units.angle = AngleUnit::Gon; break;
    case '2': units.angle = AngleUnit::DegreesMinutesSeconds; break;
    case '3': units.angle = AngleUnit::Degrees; break;
    case '4': units.angle = AngleUnit::Mil; break;
    // Each unknown string holds the whole trimmed code, not only the faulty digit.
    default: unknownAngle = std::string(code);
    }
    switch (distance) {
    case '1': units.distance = DistanceUnit::Metres; break;
    case '2': units.distance = DistanceUnit::Feet; break;
    default: unknownDistance = std::string(code);
    }
    return unknownAngle.empty() && unknownDistance.empty();
}

std::optional<double> readNumber(std::string_view value)
{
    // Trims before parsing; an empty result means the text is not a number.
    return parseDouble(trimView(value));
}

} // namespace

GeodiLine parseGeodiLine(std::string_view line)
{
    GeodiLine result;
    const std::size_t equals = line.find('=');
    // The comma test covers the whole line, value included.
    if (equals == std::string_view::npos || line.find(',') != std::string_view::npos)
        return result;
    const std::string_view label = trimView(line.substr(0, equals));
    // At most four digits, so the label cannot overflow an int. The value stays untrimmed, e.g.
    // "37 =1.5" gives label 37 and value "1.5"; each reader trims it.
    if (!allDigits(label) || label.size() > 4)
        return result;
    result.valid = true;
    result.label = static_cast<int>(leadingInteger(label));
    result.value = line.substr(equals + 1);
    return result;
}

std::string geodiTargetCode(std::string_view value)
{
    std::string code(value);
    // Removes zero padding in two steps; e.g. "000012" becomes "0012", then "12". Sizes are tested
    // before trimming, so blanks around the value keep the padding.
    if ((code.size() == 6 && code.starts_with("00")) || (code.size() == 5 && code.starts_with("0")))
        code = code.substr(code.size() - 4);
    if ((code.size() == 4 && code.starts_with("00")) || (code.size() == 3 && code.starts_with("0")))
        code = code.substr(code.size() - 2);
    return std::string(trimView(code));
}

// ---------------------------------------------------------------------------------------
// Measurements

void GeodiMeasurementReader::reset()
{
    // Clears one observation only; units, prism constant, ppm, counters and the not-read set stay
    // for the rest of the file.
    open_ = false;
    pointId_.clear();
    codes_ = {};
    hasHz_ = hasHzFaceTwo_ = hasV_ = hasSd_ = hasHd_ = false;
    incomplete_ = false;
}

void GeodiMeasurementReader::readUnits(std::string_view value)
{
    std::string unknownAngle, unknownDistance;
    // decodeUnits has already stored the known digit, so a half-known code keeps that part and
    // reports only the unknown one.
    if (!decodeUnits(value, units_, unknownAngle, unknownDistance)) {
        if (!unknownAngle.empty())
            builder_.addReportLine(msgText(kMsgUnknownAngleUnit) + "23=" + unknownAngle);
        if (!unknownDistance.empty())
            builder_.addReportLine(msgText(kMsgUnknownDistanceUnit) + "23=" + unknownDistance);
    }
}

bool GeodiMeasurementReader::readAngle(long row, std::string_view value, double& angle)
{
    bool valid = false;
    // Converts from the angle unit in force at this line, so a label 23 governs only the angles
    // after it. A bad angle marks the whole observation incomplete.
    angle = angleTextToGon(trimView(value), units_.angle, valid);
    if (!valid) {
        builder_.logIncompleteRow(row, msgText(kMsgNoNumber) + std::string(trimView(value)));
        incomplete_ = true;
    }
    return valid;
}

bool GeodiMeasurementReader::readDistance(long row, std::string_view value, double& distance)
{
    const auto number = readNumber(value);
    if (!number) {
        builder_.logIncompleteRow(row, msgText(kMsgNoNumber) + std::string(trimView(value)));
        incomplete_ = true;
        return false;
    }
    distance = distanceToMetres(*number, units_.distance);
    return true;
}

void GeodiMeasurementReader::readLine(long row, std::string_view line)
{
    if (trimView(line).empty())
        return;
    const GeodiLine read = parseGeodiLine(line);
    if (!read.valid) {
        // A line that is not label=value is logged without text and leaves the open observation
        // untouched.
        builder_.logIncompleteRow(row, {});
        return;
    }
    const int label = read.label;
    // A point id or station closes the observation before it, so the point id starts a fresh one.
    // A station line opens none itself.
    if (label == kLabelStation || label == kLabelPoint)
        close();
    // Only these labels open an observation. The first one read sets the row that close reports;
    // labels 20, 23 and 30 open nothing.
    if (label == kLabelPoint || (label >= kLabelTc && label <= kLabelVerwijsnr) || label == kLabelHz ||
        label == kLabelHzFaceOne || label == kLabelHzFaceTwo || label == kLabelV || label == kLabelSd ||
        label == kLabelHd) {
        if (!open_)
            row_ = row;
        open_ = true;
    }
    switch (label) {
    case kLabelPoint: pointId_ = std::string(trimView(read.value)); break;
    case kLabelHz:
    case kLabelHzFaceOne: hasHz_ = readAngle(row, read.value, hz_); break;
    case kLabelHzFaceTwo: hasHzFaceTwo_ = readAngle(row, read.value, hzFaceTwo_); break;
    case kLabelV: hasV_ = readAngle(row, read.value, V_); break;
    case kLabelSd: hasSd_ = readDistance(row, read.value, sd_); break;
    case kLabelHd: hasHd_ = readDistance(row, read.value, hd_); break;
    // Prism constant and ppm keep their leading integer and stay for later observations until the
    // next label 20 or 30.
    case kLabelPrismConstant: mm_ = static_cast<double>(leadingInteger(read.value)); break;
    case kLabelPpm: ppm_ = static_cast<double>(leadingInteger(read.value)); break;
    case kLabelUnits: readUnits(read.value); break;
    case kLabelTc: codes_[0] = geodiTargetCode(read.value); break;
    case kLabelStation: break;
    default:
        // Labels 91 to 94 fill slots 1 to 4, e.g. label 93 goes to codes_[3]; any other label is
        // only listed in the report.
        if (label > kLabelTc && label <= kLabelVerwijsnr)
            codes_[static_cast<std::size_t>(label - kLabelTc)] = std::string(trimView(read.value));
        else
            notRead_.insert(label); // instrument height, backsight bearing, coordinates, job data, ...
    }
    // A slope distance closes the observation once stored. An angle after it opens a new
    // observation without a point id.
    if (label == kLabelSd)
        close();
}

void GeodiMeasurementReader::close()
{
    if (!open_)
        return;
    const long row = row_;
    // An observation with no angle or distance is counted, unless a faulty line was already
    // reported for it, and dropped; e.g. a point id directly followed by another.
    if (!hasHz_ && !hasHzFaceTwo_ && !hasV_ && !hasSd_ && !hasHd_) {
        if (!incomplete_)
            ++withoutObservation_;
        reset();
        return;
    }
    if (incomplete_) { // the faulty line has been reported
        reset();
        return;
    }
    // Angles without any distance are refused, with the point id in the log.
    if (!hasSd_ && !hasHd_) {
        builder_.logIncompleteRow(row, msgText(kMsgNoDistance), pointId_);
        reset();
        return;
    }
    // A distance with no horizontal angle in either face is refused with an incomplete-data line.
    if (!hasHz_ && !hasHzFaceTwo_) {
        builder_.addReportLine(incompleteData(row));
        reset();
        return;
    }
    // Written once per file, at the first observation that reaches this point with no label 23
    // read.
    if (!units_.declared && !unitsReported_) {
        builder_.addReportLine(msgText(kMsgNoUnits));
        unitsReported_ = true;
    }
    // Without a zenith angle the horizontal distance is a level sight (100 gon, 300 in
    // face II); with one, the slope distance that gives that horizontal distance.
    double zenith = hasV_ ? V_ : 100.0;
    double distance = sd_;
    if (!hasSd_) {
        // Gon becomes radians by pi/200. E.g. V=95 and hd=100 m: sin is about 0.99692, so the
        // slope distance is about 100.309 m.
        const double sine = std::sin(zenith * std::numbers::pi / 200.0);
        // A zenith whose sine is near zero (about 0 or 200 gon) gives no slope distance, so the
        // observation is refused.
        if (std::abs(sine) < 1e-6) {
            builder_.logIncompleteRow(row, msgText(kMsgNoDistance));
            reset();
            return;
        }
        distance = hd_ / std::abs(sine);
    }
    if (!hasSd_)
        ++fromHorizontalDistance_;
    // The codes are made holdable only after every refusal check, just before writing.
    makeCodesHoldable(codes_, row, builder_);
    // Each face present gives its own measurement with the same distance. Face II takes 400 minus
    // the zenith, e.g. 95 gon becomes 305.
    if (hasHz_)
        builder_.addMeasurement(row, pointId_, codes_[0], codes_[1], codes_[2], codes_[3], codes_[4], hz_, zenith,
                                distance, ppm_, mm_);
    if (hasHzFaceTwo_)
        builder_.addMeasurement(row, pointId_, codes_[0], codes_[1], codes_[2], codes_[3], codes_[4], hzFaceTwo_,
                                400.0 - zenith, distance, ppm_, mm_);
    reset();
}

void GeodiMeasurementReader::finish()
{
    // Closes the last observation first, so it reaches the builder before the summary lines.
    close();
    if (withoutObservation_ > 0)
        builder_.addReportLine(msgText(kMsgWithoutObservation) + numberText(withoutObservation_));
    if (fromHorizontalDistance_ > 0)
        builder_.addReportLine(msgText(kMsgFromHorizontalDistance) + numberText(fromHorizontalDistance_));
    if (!notRead_.empty())
        builder_.addReportLine(notReadLine(kMsgLabelsNotRead, notRead_));
}

// ---------------------------------------------------------------------------------------
// Coordinates

bool GeodiCoordinateReader::readLine(long row, std::string_view line)
{
    if (trimView(line).empty())
        return true;
    const GeodiLine read = parseGeodiLine(line);
    if (!read.valid) {
        // Reading goes on after a refused line; readLine returns true on every path.
        points_.refuse(row);
        return true;
    }
    if (read.label == kLabelUnits) {
        std::string unknownAngle, unknownDistance;
        // Coordinates use no angles, so only an unknown distance unit is reported.
        decodeUnits(read.value, units_, unknownAngle, unknownDistance);
        if (!unknownDistance.empty())
            points_.report(msgText(kMsgUnknownDistanceUnit) + "23=" + unknownDistance);
        return true;
    }
    if (read.label == kLabelPoint) {
        // A new point id first writes any pending point that has east and north but no height.
        closeWithoutHeight();
        pointId_ = std::string(trimView(read.value));
        pointRow_ = row;
        hasX_ = hasY_ = false;
        return true;
    }
    // Any other label is skipped without being listed in the report.
    if (read.label != kGeodiNorthLabel && read.label != kGeodiEastLabel && read.label != kGeodiHeightLabel)
        return true;
    const auto number = readNumber(read.value);
    if (!number) {
        points_.refuse(row, msgText(kMsgNoNumber) + std::string(trimView(read.value)));
        return true;
    }
    const double metres = distanceToMetres(*number, units_.distance);
    if (read.label == kGeodiEastLabel) {
        x_ = metres;
        hasX_ = true;
    } else if (read.label == kGeodiNorthLabel) {
        y_ = metres;
        hasY_ = true;
    } else {
        // A height always ends the point. It is added even without east, north or id, with 0 for a
        // missing coordinate, after an incomplete-data line.
        if (!hasX_ || !hasY_ || pointId_.empty())
            points_.report(incompleteData(row));
        points_.add(row, pointId_, hasX_ ? x_ : 0.0, hasY_ ? y_ : 0.0, metres);
        pointId_.clear();
        hasX_ = hasY_ = false;
    }
    return true;
}

void GeodiCoordinateReader::closeWithoutHeight()
{
    // A pending point that lacks east, north or an id is dropped here without a report.
    if (hasX_ && hasY_ && !pointId_.empty())
        points_.add(pointRow_, pointId_, x_, y_, kUnknownHeight);
    pointId_.clear();
    hasX_ = hasY_ = false;
}

void GeodiCoordinateReader::finish() { closeWithoutHeight(); }

// ---------------------------------------------------------------------------------------
// Stake-out file

bool exportGeodimeter(std::span<const CCoo> records, const std::filesystem::path& path, const PointIds& ids)
{
    std::string text;
    text.reserve(records.size() * 64);
    const auto appendLine = [&text](int label, std::string_view value) {
        text += std::to_string(label);
        text += '=';
        text += value;
        text += "\r\n";
    };
    for (const CCoo& point : records) {
        // Uses the instrument's own id when one is found for the point number; an empty id falls
        // back to the point number in decimal.
        const std::string_view id = instrumentPointId(ids, point.puntnr, kFreePointIdLength);
        appendLine(kLabelPoint, id.empty() ? std::to_string(point.puntnr) : std::string(id));
        // North is point.y and east point.x, with 3 decimals and CRLF line ends. The height line
        // is left out when the height is unknown.
        appendLine(kGeodiNorthLabel, fixedText(point.y, 3));
        appendLine(kGeodiEastLabel, fixedText(point.x, 3));
        if (hasHeight(point.z))
            appendLine(kGeodiHeightLabel, fixedText(point.z, 3));
    }
    return saveCoordinateFile(path, text);
}

// ---------------------------------------------------------------------------------------
// Files

bool importGeodiMeasurements(const std::filesystem::path& input, const std::filesystem::path& output,
                             const PointIdNumbering& numbering)
{
    LineBuilder builder(numbering);
    // Both titles come from fromTo, which joins the message, the input path, the text of kMsgTo
    // and the output path.
    builder.startImport(output, false, fromTo(kMsgReportTitle, input, output), fromTo(kMsgWindowTitle, input, output));
    GeodiMeasurementReader reader(builder);
    return readLinesIntoBuilder(builder, input, reader);
}

bool importGeodiCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                            const PointIdNumbering& numbering)
{
    ImportReport report(fromTo(kMsgReportTitle, input, output));
    // isControlStationFile(output) decides whether the points are collected for a control-station
    // file.
    CoordinatePoints points(report.adder(), isControlStationFile(output), numbering);
    GeodiCoordinateReader reader(points);
    return readCoordinateFile(input, output, reader, points, report, fromTo(kMsgWindowTitle, input, output));
}

} // namespace meridan
