/*
 * Reads Zeiss Rec500 and RecM5 recorder lines and writes Rec500 coordinate lines. ZeissParser cuts
 * one line by fixed columns into a ZeissLine of converted values, each with a mark saying whether
 * it is present. ZeissMeasurementReader turns observation lines into LineBuilder measurements, and
 * ZeissCoordinateReader turns coordinate lines into CoordinatePoints. Both keep a count of the
 * lines they pass over, which finish reports. The import functions first refuse a file without a
 * single Zeiss line, then run a reader over every line; exportRec500 builds the whole text before
 * saving it.
 */
#include "import/zeiss.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/records.h"
#include "core/textfile.h"
#include "import/coordinatelines.h"
#include "import/importreport.h"
#include "import/leadingnumber.h"
#include "import/readlines.h"
#include "import/stakeoutfile.h"
#include "import/units.h"


namespace meridan {
namespace {

constexpr int kMsgUnknownFormat = 607;        // "Error: Unknown file format: "
constexpr int kMsgCoordinateTitle = 609;      // "Report of Rec500-import of "
constexpr int kMsgTo = 750;                   // " to "
constexpr int kMsgReportTitle = 1500;         // "Report of the Rec500/M5-import of "
constexpr int kMsgWindowTitle = 1504;         // "Report of Rec500/M5-import of "
constexpr int kMsgNoHzV = 1888;               // "no hz, v format"
constexpr int kMsgNoXyz = 1889;               // "no x, y, z format"
constexpr int kMsgNoUnits = 3700;             // "No units declared in the file: ..."
constexpr int kMsgNoNumber = 3706;            // "value is not a number: "
constexpr int kMsgUnknownUnit = 3707;         // "unknown unit: "
constexpr int kMsgWithoutObservation = 3710;  // "Lines without an observation ...: "
constexpr int kMsgWithoutCoordinates = 3711;  // "Lines without coordinates ...: "

constexpr std::string_view kM5Prefix = "For M5";
constexpr std::size_t kM5Length = 119;
constexpr std::size_t kRec500Length = 79; // 78 and a blank (or a status character)

// The Rec500 line: address, point identification and three value blocks (1-based start
// and length of each block's label and value).
constexpr std::size_t kRec500AddressLength = 7;
constexpr std::size_t kRec500IdStart = 9;
constexpr std::size_t kRec500IdLength = 27;
struct Rec500Block {
    std::size_t labelStart, valueStart, valueLength;
};
// Label start, value start and value length, all 1-based, of the three Rec500 blocks. The widths
// 12, 13 and 9 are also the field widths the export formats into.
constexpr Rec500Block kRec500Blocks[] = {{37, 39, 12}, {52, 54, 13}, {68, 70, 9}};
// The point number of a written line ends where the identification ends.
constexpr std::size_t kRec500PointStart = 19;

// ASCII letters only, so labels match regardless of case; unit texts are compared exactly as
// written.
std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The address must be right-aligned digits: "   0012" passes, "0012   " fails on its last blank,
// and an all-blank field fails as well.
bool isRec500Address(std::string_view address)
{
    return !address.empty() && allDigits(trimView(address)) && address.back() != ' ';
}

std::string fromTo(int message, const std::filesystem::path& input, const std::filesystem::path& output)
{
    return msgText(message) + input.string() + msgText(kMsgTo) + output.string();
}

void invalidate(ZeissLine& line, std::string reason)
{
    if (line.kind == ZeissLine::Kind::Invalid)
        return; // the first reason stands
    line.kind = ZeissLine::Kind::Invalid;
    line.reason = std::move(reason);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lines

bool ZeissParser::isZeissLine(std::string_view line)
{
    if (line.starts_with(kM5Prefix))
        return true;
    FixedColumns columns(line);
    // A Rec500 line needs more than 8 characters, at most 79, a valid address in columns 1-7 and a
    // blank in column 8. Any line starting "For M5" is accepted, whatever its length.
    return columns.length() > 8 && columns.length() <= kRec500Length && isRec500Address(columns.at(1, kRec500AddressLength)) &&
           columns.at(8, 1) == " ";
}

void ZeissParser::readBlock(std::string_view label, std::string_view value, std::string_view unit,
                            ZeissLine& result) const
{
    // An empty block leaves the line unchanged. So does an unknown label, which returns before
    // unitsDeclared is touched.
    if (label.empty() && value.empty())
        return;
    const std::string name = upperCase(label);
    double* field = nullptr;
    bool* present = nullptr;
    bool angle = false;
    if (name == "SD" || name == "D") {
        field = &result.sd;
        present = &result.hasSd;
    } else if (name == "HZ" || name == "V1") {
        field = name == "HZ" ? &result.hz : &result.V;
        present = name == "HZ" ? &result.hasHz : &result.hasV;
        angle = true;
    } else if (name == "Y" || name == "X" || name == "Z") {
        // Zeiss coordinates: Y east, X north.
        field = name == "Y" ? &result.x : name == "X" ? &result.y : &result.z;
        present = name == "Y" ? &result.hasX : name == "X" ? &result.hasY : &result.hasZ;
    } else {
        return; // set-up values, orientation, scale: not read
    }
    // A known label with an empty value marks nothing present. A non-empty value without a unit
    // clears unitsDeclared, which every Rec500 value does, because parse passes no unit for
    // Rec500.
    if (value.empty())
        return;
    if (unit.empty())
        result.unitsDeclared = false;

    // Units are matched case-sensitively. An empty unit, "gon" or "grd" means gon; any other
    // unlisted unit invalidates the line and leaves the field unmarked.
    if (angle) {
        AngleUnit angleUnit = AngleUnit::Gon;
        if (unit == "deg")
            angleUnit = AngleUnit::Degrees;
        else if (unit == "DMS")
            angleUnit = AngleUnit::DegreesMinutesSeconds;
        else if (unit == "mil")
            angleUnit = AngleUnit::Mil;
        else if (!unit.empty() && unit != "gon" && unit != "grd") {
            invalidate(result, msgText(kMsgUnknownUnit) + std::string(unit));
            return;
        }
        bool valid = false;
        *field = angleTextToGon(value, angleUnit, valid);
        // A text that is no number, or a DMS text whose minutes or seconds reach 60, invalidates
        // the line with the not-a-number message.
        if (!valid) {
            invalidate(result, msgText(kMsgNoNumber) + std::string(value));
            return;
        }
    } else {
        DistanceUnit distanceUnit = DistanceUnit::Metres;
        if (unit == "ft")
            distanceUnit = DistanceUnit::Feet;
        else if (unit == "ftUS" || unit == "usft")
            distanceUnit = DistanceUnit::UsSurveyFeet;
        else if (!unit.empty() && unit != "m") {
            invalidate(result, msgText(kMsgUnknownUnit) + std::string(unit));
            return;
        }
        const auto number = parseDouble(value);
        if (!number) {
            invalidate(result, msgText(kMsgNoNumber) + std::string(value));
            return;
        }
        *field = distanceToMetres(*number, distanceUnit);
    }
    *present = true;
}

ZeissLine ZeissParser::parse(std::string_view line)
{
    ZeissLine result;
    columns_.assign(line);
    if (columns_.length() <= 3)
        return result;
    result.m5 = line.starts_with(kM5Prefix);
    std::string_view identification;
    if (result.m5) {
        // An over-long M5 line is Invalid with an empty reason, and the readers pass that empty
        // reason on.
        if (columns_.length() > kM5Length) {
            invalidate(result, {});
            return result;
        }
        // The kind is set before the blocks are read. Setting it afterwards would overwrite an
        // Invalid kind left by readBlock.
        result.kind = ZeissLine::Kind::Values;
        identification = columns_.trimmed(22, 27);
        // The M5 labels start at columns 50, 73 and 96, the values at 53, 76 and 99, and the units
        // at 68, 91 and 114.
        for (std::size_t i = 0; i < 3; ++i)
            readBlock(columns_.trimmed(50 + 23 * i, 2), columns_.trimmed(53 + 23 * i, 14),
                      columns_.trimmed(68 + 23 * i, 4), result);
    } else {
        if (trimView(line) == "END")
            return result; // the recorder's closing line
        if (columns_.length() > kRec500Length || !isRec500Address(columns_.at(1, kRec500AddressLength))) {
            invalidate(result, {});
            return result;
        }
        result.kind = ZeissLine::Kind::Values;
        identification = columns_.trimmed(kRec500IdStart, kRec500IdLength);
        for (const Rec500Block& block : kRec500Blocks)
            readBlock(columns_.trimmed(block.labelStart, 2), columns_.trimmed(block.valueStart, block.valueLength), {},
                      result);
    }
    // The identification splits at its first blank: "100 BOOM" gives point id "100" and code
    // "BOOM". Without a blank, the whole identification is the id and the code is empty.
    const std::size_t blank = identification.find(' ');
    result.pointId = identification.substr(0, blank);
    result.code = blank == std::string_view::npos ? std::string_view{} : trimView(identification.substr(blank));
    return result;
}

// ---------------------------------------------------------------------------------------
// Measurements

void ZeissMeasurementReader::readLine(long row, std::string_view line)
{
    // Skipped lines are dropped silently and Invalid ones are logged with their reason. Lines with
    // no angle or distance, such as coordinate lines, are only counted for finish.
    const ZeissLine read = parser_.parse(line);
    if (read.kind == ZeissLine::Kind::Skipped)
        return;
    if (read.kind == ZeissLine::Kind::Invalid) {
        builder_.logIncompleteRow(row, read.reason);
        return;
    }
    if (!read.isObservation()) {
        ++withoutObservation_; // text, set-up values, orientation, computed coordinates
        return;
    }
    // A line with only a slope distance, or with only one of the two angles, is logged as lacking
    // hz and V and adds no measurement.
    if (!read.hasHz || !read.hasV) {
        builder_.logIncompleteRow(row, msgText(kMsgNoHzV), read.pointId);
        return;
    }
    // The missing-units note is reported once per reader, at the first observation that has a
    // value without a unit.
    if (!read.unitsDeclared && !undeclaredUnitsReported_) {
        builder_.addReportLine(msgText(kMsgNoUnits));
        undeclaredUnitsReported_ = true;
    }
    // The rest of the identification fills only the first code field before makeCodesHoldable is
    // applied to the set.
    CodeFields codes;
    codes[0] = std::string(read.code);
    makeCodesHoldable(codes, row, builder_);
    // A direction without a distance (a backsight) is an observation with distance 0.
    builder_.addMeasurement(row, read.pointId, codes[0], codes[1], codes[2], codes[3], codes[4], read.hz, read.V,
                            read.hasSd ? read.sd : 0.0, 0.0, 0.0);
}

void ZeissMeasurementReader::finish()
{
    if (withoutObservation_ > 0)
        builder_.addReportLine(msgText(kMsgWithoutObservation) + numberText(withoutObservation_));
}

// ---------------------------------------------------------------------------------------
// Coordinates

bool ZeissCoordinateReader::readLine(long row, std::string_view line)
{
    // Every path returns true, so no line stops the reading; refused lines go to points_.refuse
    // with their reason.
    const ZeissLine read = parser_.parse(line);
    if (read.kind == ZeissLine::Kind::Skipped)
        return true;
    if (read.kind == ZeissLine::Kind::Invalid) {
        points_.refuse(row, read.reason);
        return true;
    }
    if (!read.isCoordinates()) {
        ++withoutCoordinates_;
        return true;
    }
    // Both X and Y are required; a missing Z on its own is kept as a point of unknown height.
    if (!read.hasX || !read.hasY) {
        points_.refuse(row, msgText(kMsgNoXyz), read.pointId);
        return true;
    }
    if (!read.unitsDeclared && !undeclaredUnitsReported_) {
        points_.report(msgText(kMsgNoUnits));
        undeclaredUnitsReported_ = true;
    }
    points_.add(row, read.pointId, read.x, read.y, read.hasZ ? read.z : kUnknownHeight);
    return true;
}

void ZeissCoordinateReader::finish()
{
    if (withoutCoordinates_ > 0)
        points_.report(msgText(kMsgWithoutCoordinates) + numberText(withoutCoordinates_));
}

// ---------------------------------------------------------------------------------------
// Stake-out file

namespace {

// Pads the line with blanks up to the 1-based column `column`.
void padTo(std::string& line, std::size_t lineStart, std::size_t column)
{
    // The text may already hold earlier lines, so the column is counted from lineStart. With
    // lineStart 0, 7 characters written and column 19, 11 blanks are added and the next character
    // lands in column 19. The current line must not yet have reached `column`.
    line.append(lineStart + column - 1 - line.size(), ' ');
}

bool appendRec500Block(std::string& line, std::size_t lineStart, const Rec500Block& block, std::string_view label,
                       double value)
{
    // The value gets three decimals in the block's width. A value that does not fit makes the
    // caller refuse the whole export.
    const auto text = tryFormatField(value, static_cast<int>(block.valueLength), 3);
    if (!text)
        return false;
    padTo(line, lineStart, block.labelStart);
    line += label;
    padTo(line, lineStart, block.valueStart);
    line += *text;
    return true;
}

bool appendRec500Line(std::string& text, const CCoo& point, long address, const PointIds& ids)
{
    const std::size_t lineStart = text.size();
    std::string number = std::to_string(address);
    // Address 12 becomes "0012" and is right-aligned in 7 as "   0012"; five or more digits are
    // kept as they are.
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), '0');
    // 9 + 27 - 19 = 17 characters, columns 19 to 35, ending where the identification ends.
    const std::size_t width = kRec500IdStart + kRec500IdLength - kRec500PointStart;
    const std::string_view instrumentId = instrumentPointId(ids, point.puntnr, width);
    // An instrument id given by instrumentPointId is right-aligned as it is. Otherwise the point
    // number is formatted into the 17 characters, which can fail when it does not fit.
    const auto id = instrumentId.empty() ? tryFormatField(point.puntnr, static_cast<int>(width))
                                         : alignRight(instrumentId, static_cast<int>(width));
    if (!id)
        return false;
    text += alignRight(number, static_cast<int>(kRec500AddressLength));
    padTo(text, lineStart, kRec500PointStart);
    text += *id;
    // Zeiss coordinates: X north, Y east.
    if (!appendRec500Block(text, lineStart, kRec500Blocks[0], "X", point.y) ||
        !appendRec500Block(text, lineStart, kRec500Blocks[1], "Y", point.x) ||
        (hasHeight(point.z) && !appendRec500Block(text, lineStart, kRec500Blocks[2], "Z", point.z)))
        return false;
    padTo(text, lineStart, kRec500Length + 1);
    text += "\r\n";
    return true;
}

} // namespace

bool exportRec500(std::span<const CCoo> records, const std::filesystem::path& path, const PointIds& ids)
{
    std::string text;
    text.reserve(records.size() * (kRec500Length + 2));
    long address = 0;
    for (const CCoo& point : records) {
        // Addresses count from 1. At the first point that does not fit, the message names that
        // point and nothing is saved.
        if (!appendRec500Line(text, point, ++address, ids)) {
            showValueDoesNotFit(point.puntnr);
            return false;
        }
    }
    return saveCoordinateFile(path, text);
}

// ---------------------------------------------------------------------------------------
// Files

namespace {

// Another vendor's file given the wrong extension is refused with the unknown-format
// message before anything is asked or written.
bool refuseUnlessZeiss(const std::filesystem::path& input)
{
    if (isZeissFile(input))
        return true;
    warning(msgText(kMsgUnknownFormat) + input.string());
    return false;
}

} // namespace

bool isZeissFile(const std::filesystem::path& input)
{
    return anyLineMatches(input, [](std::string_view line) { return ZeissParser::isZeissLine(line); });
}

bool importRecMeasurements(const std::filesystem::path& input, const std::filesystem::path& output,
                           const PointIdNumbering& numbering)
{
    if (!refuseUnlessZeiss(input))
        return false;
    LineBuilder builder(numbering);
    builder.startImport(output, false, fromTo(kMsgReportTitle, input, output), fromTo(kMsgWindowTitle, input, output));
    ZeissMeasurementReader reader(builder);
    return readLinesIntoBuilder(builder, input, reader);
}

bool importRecCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                          const PointIdNumbering& numbering)
{
    if (!refuseUnlessZeiss(input))
        return false;
    ImportReport report(fromTo(kMsgReportTitle, input, output));
    CoordinatePoints points(report.adder(), isControlStationFile(output), numbering);
    ZeissCoordinateReader reader(points);
    return readCoordinateFile(input, output, reader, points, report, fromTo(kMsgCoordinateTitle, input, output));
}

} // namespace meridan
