/*
 * Reads Sokkia SDR files into measurement or coordinate files, and writes stake-out files in the
 * SDR33 layout. SdrParser turns each line into an SdrRecord and carries the header's version,
 * units, coordinate order and vertical reference over to the records after it. A header must
 * therefore come before the records it governs; without one, the long layouts and the default
 * units apply. SdrMeasurementReader holds one coordinate or observation record at a time and
 * gathers the code notes that follow it. It hands the record to the LineBuilder when the next such
 * record, or finish(), closes it. SdrCoordinateReader passes coordinate records straight to
 * CoordinatePoints, and both imports first check that the file holds an SDR record.
 */
#include "import/sdr.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/programlog.h"
#include "core/records.h"
#include "core/textfile.h"
#include "import/coordinatelines.h"
#include "import/importreport.h"
#include "import/pointid.h"
#include "import/readlines.h"
#include "import/stakeoutfile.h"

#include <fstream>
#include <cstdio>
#include <ctime>

namespace meridan {
namespace {

// Message numbers for msgText; the trailing comments give the texts.
constexpr int kMsgUnknownFormat = 607;          // "Error: Unknown file format: "
constexpr int kMsgTo = 750;                     // " to "
constexpr int kMsgVersionNotSupported = 1435;   // "Sdr-version is not supported"
constexpr int kMsgNotesIncomplete = 1437;       // "Attributes incomplete at observation on line nr."
constexpr int kMsgTitle = 1439;                 // "Report of sdr-import of"
constexpr int kMsgInvalidObservation = 1440;    // "Invalid observation on line nr."
constexpr int kMsgNoHzV = 1888;                 // "no hz, v format"
constexpr int kMsgNoXyz = 1889;                 // "no x, y, z format"
constexpr int kMsgNoUnits = 3700;               // "No units declared in the file: ..."
constexpr int kMsgUnknownAngleUnit = 3701;
constexpr int kMsgUnknownDistanceUnit = 3702;
constexpr int kMsgWithoutNotes = 3704;          // "Observations without code notes, ...: "
constexpr int kMsgRecordsNotRead = 3705;        // "Records not read (record type): "
constexpr int kMsgNoNumber = 3706;              // "value is not a number: "
constexpr int kMsgUnknownOrder = 3708;
constexpr int kMsgUnknownVertical = 3709;

// Record types as read from characters 1-2 as a two-digit number. kCodeNotes is not a type: it is
// the number of code notes that make up a complete set for one observation.
constexpr int kHeader = 0;
constexpr int kCoordinates = 8;
constexpr int kObservation = 9;
constexpr int kNote = 13;
constexpr int kCodeNotes = 5;

// Lengths of the records read, version 2 / SDR33 (a note has one length).
constexpr std::size_t kHeaderLength = 46;
constexpr std::size_t kNoteLength = 64;
// A record may be shorter than these lengths but never longer. The short layout (version 2) allows
// 54 characters for a coordinate record, the long one 84.
std::size_t coordinatesLength(bool shortLayout) { return shortLayout ? 54 : 84; }

// Header columns (1-based): the version digit, then the unit digits of angles, distances,
// pressure, temperature, the coordinate order and the vertical-angle reference.
constexpr std::size_t kVersionColumn = 8;
// The unit digits sit in columns 41-46. readHeader reads the angle at 41, the distance at 42, the
// order at 45 and the vertical reference at 46; 43 and 44 are not read.
constexpr std::size_t kUnitsColumn = 41;

// The coordinate record: point id, then three values of one width; the code field follows.
struct SdrCoordinateLayout {
    // Columns are 1-based, as FixedColumns::at takes them. Value n (from 0) starts at firstValue +
    // n*valueWidth, and the 16-character code field starts at firstValue + 3*valueWidth.
    std::size_t pointStart, pointWidth, firstValue, valueWidth;
};
// Short layout: id in 5-8, values in 9-18, 19-28 and 29-38, code from 39 to 54. Long layout: id in
// 5-20, values in 21-68, code from 69 to 84. These ends are the lengths coordinatesLength gives.
constexpr SdrCoordinateLayout kShortCoordinates{5, 4, 9, 10};
constexpr SdrCoordinateLayout kLongCoordinates{5, 16, 21, 16};
// Observation columns are set in parse. Short layout: id in 9-12, values in 13-42 by 10, code in
// 43-58. Long layout: id in 21-36, values in 37-84 by 16, code in 85-100. These give the lengths
// 58 and 100.
std::size_t observationLength(bool shortLayout) { return shortLayout ? 58 : 100; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string title(const std::filesystem::path& input, const std::filesystem::path& output)
{
    // The title message has no blank of its own before the file name.
    return msgText(kMsgTitle) + " " + input.string() + msgText(kMsgTo) + output.string();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Records

SdrParser::SdrParser(std::function<void(const std::string&)> report) : report_(std::move(report)) {}

// Runs at every coordinate or observation record, but reports only once. When no header came
// first, it adds message 3700 and keeps the defaults for the rest of the file: gon, metres, north
// first and zenith angles.
void SdrParser::useUndeclaredUnits()
{
    if (unitsKnown_)
        return;
    unitsKnown_ = true;
    report_(msgText(kMsgNoUnits));
}

// Sets unitsKnown_ so that no later record reports missing units. An unknown angle or distance
// digit falls back to gon or metres and is reported with the digit. An unknown order or vertical
// digit is reported but acts as north first or zenith angles, as anything but "2" does.
void SdrParser::readHeader()
{
    unitsKnown_ = true;
    const std::string_view angle = columns_.at(kUnitsColumn, 1);
    const std::string_view distance = columns_.at(kUnitsColumn + 1, 1);
    const std::string_view order = columns_.at(kUnitsColumn + 4, 1);
    const std::string_view vertical = columns_.at(kUnitsColumn + 5, 1);
    if (angle == "1")
        angleUnit_ = AngleUnit::Degrees;
    else if (angle == "2")
        angleUnit_ = AngleUnit::Gon;
    else if (angle == "3")
        angleUnit_ = AngleUnit::Mil;
    else {
        angleUnit_ = AngleUnit::Gon;
        report_(msgText(kMsgUnknownAngleUnit) + std::string(angle));
    }
    if (distance == "1")
        distanceUnit_ = DistanceUnit::Metres;
    else if (distance == "2")
        distanceUnit_ = DistanceUnit::Feet;
    else if (distance == "3")
        distanceUnit_ = DistanceUnit::UsSurveyFeet;
    else {
        distanceUnit_ = DistanceUnit::Metres;
        report_(msgText(kMsgUnknownDistanceUnit) + std::string(distance));
    }
    eastFirst_ = order == "2";
    if (order != "1" && order != "2")
        report_(msgText(kMsgUnknownOrder) + std::string(order));
    horizonAngles_ = vertical == "2";
    if (vertical != "1" && vertical != "2")
        report_(msgText(kMsgUnknownVertical) + std::string(vertical));
}

// A blank (trimmed) field sets present to false, leaves value as it was and still succeeds.
// Otherwise the text must parse as a number; it is scaled to metres by the header's distance unit,
// which is done for coordinates too. On failure the text goes to record.noValue for the caller's
// message.
bool SdrParser::readNumber(std::size_t start, std::size_t count, double& value, bool& present, SdrRecord& record) const
{
    const std::string_view text = columns_.trimmed(start, count);
    present = !text.empty();
    if (!present)
        return true;
    const auto number = parseDouble(text);
    if (!number) {
        record.noValue = text;
        return false;
    }
    value = distanceToMetres(*number, distanceUnit_);
    return true;
}

// Converts the text to gon by the header's angle unit. Like readNumber, a blank field is absent
// but accepted, and an unreadable one leaves its text in noValue.
bool SdrParser::readAngle(std::size_t start, std::size_t count, double& value, bool& present, SdrRecord& record) const
{
    const std::string_view text = columns_.trimmed(start, count);
    present = !text.empty();
    if (!present)
        return true;
    bool valid = false;
    value = angleTextToGon(text, angleUnit_, valid);
    if (!valid) {
        record.noValue = text;
        return false;
    }
    return true;
}

// A line under 4 characters stays Skipped with type -1. Longer lines whose characters 1-2 are not
// both digits get type -1 and fall into the default case as NotRead.
SdrRecord SdrParser::parse(std::string_view line, int noteIndex)
{
    using Kind = SdrRecord::Kind;
    SdrRecord record;
    columns_.assign(line);
    if (columns_.length() < 4)
        return record;
    const std::string_view head = columns_.at(1, 2);
    // For example, "09" gives 9 and "13" gives 13.
    record.type = isDigit(head[0]) && isDigit(head[1]) ? (head[0] - '0') * 10 + (head[1] - '0') : -1;
    const std::size_t length = columns_.length();

    switch (record.type) {
    case kHeader: {
        // Only the upper bound is checked. A header that is too long is Invalid and changes
        // neither the version nor the units.
        record.kind = length <= kHeaderLength ? Kind::Header : Kind::Invalid;
        if (record.kind == Kind::Invalid)
            return record;
        const std::string_view versionDigit = columns_.at(kVersionColumn, 1);
        // Any other digit stops both readers: they show message 1435 and return false.
        if (versionDigit != "2" && versionDigit != "3") {
            record.kind = Kind::UnsupportedVersion;
            return record;
        }
        // version_ holds for the rest of the file: 2 selects the short layouts, while 3, and 0
        // before any header, select the long ones.
        version_ = versionDigit[0] - '0';
        readHeader();
        return record;
    }
    case kCoordinates: {
        const bool shortLayout = shortLayoutInUse();
        // A record that is too long is Invalid before any field is read, so it also triggers no
        // missing-units report.
        if (length > coordinatesLength(shortLayout)) {
            record.kind = Kind::Invalid;
            return record;
        }
        record.kind = Kind::Coordinates;
        useUndeclaredUnits();
        const SdrCoordinateLayout& layout = shortLayout ? kShortCoordinates : kLongCoordinates;
        const std::size_t width = layout.valueWidth;
        const std::size_t first = layout.firstValue;
        record.pointId = columns_.trimmed(layout.pointStart, layout.pointWidth);
        double north = 0, east = 0;
        bool hasNorth = false, hasEast = false;
        // These references map the header's field order onto north and east: with eastFirst_, the
        // first field fills east. Whatever the order, a gets east and b gets north.
        double& firstValue = eastFirst_ ? east : north;
        double& secondValue = eastFirst_ ? north : east;
        bool& hasFirst = eastFirst_ ? hasEast : hasNorth;
        bool& hasSecond = eastFirst_ ? hasNorth : hasEast;
        // The || chain stops at the first unreadable field. Later fields keep 0 and their
        // has-flags stay false, and noValue holds the failing text.
        if (!readNumber(first, width, firstValue, hasFirst, record) ||
            !readNumber(first + width, width, secondValue, hasSecond, record) ||
            !readNumber(first + 2 * width, width, record.c, record.hasC, record))
            record.kind = Kind::Invalid;
        record.a = east;
        record.hasA = hasEast;
        record.b = north;
        record.hasB = hasNorth;
        record.code = columns_.trimmed(first + 3 * width, 16);
        return record;
    }
    case kObservation: {
        const bool shortLayout = shortLayoutInUse();
        if (length > observationLength(shortLayout)) {
            record.kind = Kind::Invalid;
            return record;
        }
        record.kind = Kind::Observation;
        useUndeclaredUnits();
        const std::size_t width = shortLayout ? 10 : 16;
        const std::size_t first = shortLayout ? 13 : 37;
        record.pointId = shortLayout ? columns_.trimmed(9, 4) : columns_.trimmed(21, 16);
        if (!readNumber(first, width, record.c, record.hasC, record) ||
            !readAngle(first + width, width, record.b, record.hasB, record) ||
            !readAngle(first + 2 * width, width, record.a, record.hasA, record))
            record.kind = Kind::Invalid;
        // With angles from the horizon, b becomes a zenith angle: 2 gon above the horizon gives 98
        // gon. A blank angle is left as it is.
        if (record.hasB && horizonAngles_)
            record.b = 100.0 - record.b;
        record.code = columns_.trimmed(first + 3 * width, 16);
        return record;
    }
    case kNote:
        // Only a note with "AT" in characters 3-4 is a code note. Any other note is Skipped and
        // leaves the current observation untouched.
        if (columns_.at(3, 2) != "AT") {
            record.kind = Kind::Skipped; // a remark: nothing to read
            return record;
        }
        record.kind = length <= kNoteLength ? Kind::CodeNote : Kind::Invalid;
        // noteIndex chooses the width: notes 0 to 3 take 8 characters from column 25, and the
        // fifth note (index 4) and any later ones take 16.
        record.note = columns_.trimmed(25, noteIndex < kCodeNotes - 1 ? 8 : 16);
        return record;
    default:
        record.kind = Kind::NotRead;
        return record;
    }
}

// ---------------------------------------------------------------------------------------
// Measurements

SdrMeasurementReader::SdrMeasurementReader(LineBuilder& builder, bool gps)
    : builder_(builder), gps_(gps), parser_([&builder](const std::string& line) { builder.addReportLine(line); })
{
}

void SdrMeasurementReader::startRecord(long row)
{
    // Each coordinate or observation record closes the one before it. The notes counted since the
    // last record belong to that record, because notes follow their observation.
    closePending();
    pendingRow_ = row;
    noteCount_ = 0;
    notes_ = {};
    // The new record counts as Other until readLine finds that it suits the mode and is complete.
    pending_ = Pending::Other;
}

bool SdrMeasurementReader::readLine(long row, std::string_view line)
{
    using Kind = SdrRecord::Kind;
    // noteCount_ tells the parser which note width applies.
    const SdrRecord record = parser_.parse(line, noteCount_);
    const bool observationType = record.type == kCoordinates || record.type == kObservation;
    // An Invalid 08 or 09 record starts a record too, so the notes after it are dropped silently
    // with it as Other.
    if (observationType && record.kind != Kind::Skipped)
        startRecord(row);

    switch (record.kind) {
    case Kind::Skipped: return true;
    case Kind::UnsupportedVersion: plainBox(msgText(kMsgVersionNotSupported)); return false;
    case Kind::Header: return true;
    case Kind::NotRead:
        // The summary lists each record type once, but every such line counts as left out.
        notRead_.insert(record.type);
        builder_.countLeftOut(1);
        return true;
    case Kind::Invalid:
        // An empty reason means the record was longer than its layout, not unreadable. A code note
        // that is too long also lands here and is not counted among its observation's notes.
        builder_.logIncompleteRow(row, record.noValue.empty() ? std::string()
                                                              : msgText(kMsgNoNumber) + std::string(record.noValue));
        return true;
    case Kind::CodeNote:
        // firstNoteRow_ is only reported for notes that arrive before any coordinate or
        // observation record, while pending_ is still None.
        if (noteCount_ == 0)
            firstNoteRow_ = row;
        // Notes beyond five are counted but not stored. Their count is then neither 0 nor 5, so
        // closePending leaves the observation out.
        if (noteCount_ < kCodeNotes)
            notes_[static_cast<std::size_t>(noteCount_)] = std::string(record.note);
        ++noteCount_;
        return true;
    case Kind::Coordinates:
    case Kind::Observation: break;
    }

    // A coordinate record in total-station mode, or an observation in GPS mode.
    const bool suits = (record.kind == Kind::Coordinates) == gps_;
    // A record of the other mode is reported as left out. It stays Other, so its notes go with it.
    if (!suits) {
        builder_.reportLeftOut(msgText(kMsgInvalidObservation) + numberText(row));
        return true;
    }
    // GPS points need all three coordinates. Observations need both angles, but the distance may
    // be blank.
    const bool complete = gps_ ? record.hasA && record.hasB && record.hasC : record.hasA && record.hasB;
    if (!complete) {
        builder_.logIncompleteRow(row, msgText(gps_ ? kMsgNoXyz : kMsgNoHzV), record.pointId);
        return true;
    }
    if (!builder_.acceptsPointId(row, record.pointId)) {
        builder_.logIncompleteRow(row, refusedPointIdReason(record.pointId));
        return true;
    }
    pending_ = Pending::Observation;
    pointId_ = std::string(record.pointId);
    // A direction without a distance (a backsight) is an observation with distance 0.
    a_ = record.a;
    b_ = record.b;
    c_ = record.hasC ? record.c : 0.0;
    code_ = std::string(record.code);
    return true;
}

void SdrMeasurementReader::closePending()
{
    // pending_ is reset before anything else, so a second closePending without a new record adds
    // nothing.
    const Pending pending = pending_;
    pending_ = Pending::None;
    if (pending == Pending::Other)
        return; // refused or not an observation in this mode; its notes go with it
    if (pending == Pending::None) {
        if (noteCount_ > 0)
            builder_.addReportLine(msgText(kMsgNotesIncomplete) + numberText(firstNoteRow_));
        return;
    }
    CodeFields codes;
    // Exactly five notes fill the code fields. No notes use the record's own code field as its
    // first code and count toward the summary. One to four notes are an incomplete set, so the
    // observation is left out with message 1437.
    if (noteCount_ == kCodeNotes) {
        codes = notes_;
    } else if (noteCount_ == 0) {
        codes[0] = code_;
        ++withoutNotes_;
    } else {
        builder_.reportLeftOut(msgText(kMsgNotesIncomplete) + numberText(pendingRow_));
        return;
    }
    makeCodesHoldable(codes, pendingRow_, builder_);
    builder_.addMeasurement(pendingRow_, pointId_, codes[0], codes[1], codes[2], codes[3], codes[4], a_, b_, c_, 0.0,
                            0.0);
}

void SdrMeasurementReader::finish()
{
    closePending();
    // noteCount_ is cleared so that a closePending after finish() reports no notes again.
    noteCount_ = 0;
    if (withoutNotes_ > 0)
        builder_.addReportLine(msgText(kMsgWithoutNotes) + numberText(withoutNotes_));
    // Each record type not read is listed once, by notReadLine.
    if (!notRead_.empty())
        builder_.addReportLine(notReadLine(kMsgRecordsNotRead, notRead_));
}

// ---------------------------------------------------------------------------------------
// Coordinates

SdrCoordinateReader::SdrCoordinateReader(CoordinatePoints& points) : points_(points), parser_(points.reporter()) {}

bool SdrCoordinateReader::readLine(long row, std::string_view line)
{
    using Kind = SdrRecord::Kind;
    // Parsing without noteIndex is enough because this reader never reads notes. Headers, notes,
    // observations and other records pass silently here; only coordinate records add or refuse
    // points.
    const SdrRecord record = parser_.parse(line);
    switch (record.kind) {
    case Kind::UnsupportedVersion: plainBox(msgText(kMsgVersionNotSupported)); return false;
    case Kind::Invalid:
        points_.refuse(row, record.noValue.empty() ? std::string() : msgText(kMsgNoNumber) + std::string(record.noValue));
        return true;
    case Kind::Coordinates: break;
    default: return true;
    }
    // x and y are required; a blank height becomes kUnknownHeight.
    if (!record.hasA || !record.hasB)
        points_.refuse(row, msgText(kMsgNoXyz), record.pointId);
    else
        points_.add(row, record.pointId, record.a, record.b, record.hasC ? record.c : kUnknownHeight);
    return true;
}

// ---------------------------------------------------------------------------------------
// Stake-out file

namespace {

// "00NMSDR33 V04-04.02     13-DEC-26 21:45 211111": version 3 (column 8), the date and
// time of writing, gon (2), metres (1), pressure and temperature units (1, 1), north before
// east (1) and zenith angles (1).
std::string sdrHeader()
{
    // Columns 1-40 are the fixed text, the local date and time, and blanks. resize makes them
    // exactly 40 characters, so the six unit digits start at column 41 where readHeader looks for
    // them.
    static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char written[16];
    // The buffer holds the 15 characters of "dd-MMM-yy hh:mm" plus the terminator; the year is
    // written with two digits.
    std::snprintf(written, sizeof written, "%02d-%s-%02d %02d:%02d", local.tm_mday, kMonths[local.tm_mon],
                  local.tm_year % 100, local.tm_hour, local.tm_min);
    std::string header = "00NMSDR33 V04-04.02     ";
    header += written;
    header += ' ';
    header.resize(kUnitsColumn - 1, ' ');
    header += "211111";
    return header;
}

// A value left-aligned in its field; false when its text is wider.
bool appendSdrValue(std::string& line, double value, bool known)
{
    // A value uses 4 decimals, and an unknown value writes 16 blanks. A text wider than 16
    // characters fails, and the whole export stops.
    const std::string text = known ? fixedText(value, 4) : std::string();
    if (text.size() > kLongCoordinates.valueWidth)
        return false;
    line += text;
    line.append(kLongCoordinates.valueWidth - text.size(), ' ');
    return true;
}

bool appendSdrCoordinates(std::string& text, const CCoo& point, const PointIds& ids)
{
    const int width = static_cast<int>(kLongCoordinates.pointWidth);
    const std::string_view id = instrumentPointId(ids, point.puntnr, kLongCoordinates.pointWidth);
    // The instrument's own id is used when the table names the point; otherwise the point number
    // is formatted right-aligned in 16 characters. That formatting can fail, and the point is then
    // refused.
    const auto name = id.empty() ? tryFormatField(point.puntnr, width) : alignRight(id, width);
    if (!name)
        return false;
    text += "08KI";
    text += *name;
    // y is written before x because the header declares north first; x is east, as the reader
    // returns it.
    if (!appendSdrValue(text, point.y, true) || !appendSdrValue(text, point.x, true) ||
        !appendSdrValue(text, point.z, hasHeight(point.z)))
        return false;
    // This pads to 84 characters: 84 - (20 + 48) = 16 blanks for the empty code field.
    text.append(coordinatesLength(false) - (kLongCoordinates.firstValue - 1 + 3 * kLongCoordinates.valueWidth), ' ');
    text += "\r\n";
    return true;
}

} // namespace

bool exportSdr(std::span<const CCoo> records, const std::filesystem::path& path, const PointIds& ids)
{
    // The reserve assumes 84 characters plus CR LF per record.
    std::string text = sdrHeader() + "\r\n";
    text.reserve(text.size() + records.size() * (coordinatesLength(false) + 2));
    for (const CCoo& point : records) {
        // The first point that does not fit stops the export before anything is saved.
        if (!appendSdrCoordinates(text, point, ids)) {
            showValueDoesNotFit(point.puntnr);
            return false;
        }
    }
    return saveCoordinateFile(path, text);
}

// ---------------------------------------------------------------------------------------
// Files

namespace {

// A header, or a coordinate or observation record of either layout.
bool holdsSdrRecords(TextFileReader& file)
{
    // A parser with a silent report; only the record kinds matter here.
    SdrParser parser([](const std::string&) {});
    FixedColumns columns;
    std::string_view line;
    while (file.next(line)) {
        const SdrRecord record = parser.parse(line);
        switch (record.kind) {
        case SdrRecord::Kind::Header:
        // A header of any version decides alone: characters 5-7 must read "SDR". Otherwise the
        // first coordinate or observation record decides. Notes and other records are passed over,
        // and a file with none of these gives false.
        case SdrRecord::Kind::UnsupportedVersion: columns.assign(line); return columns.at(5, 3) == "SDR";
        case SdrRecord::Kind::Coordinates:
        case SdrRecord::Kind::Observation: return true;
        default: break;
        }
    }
    return false;
}

// Another vendor's file given the wrong extension is refused with the unknown-format
// message before anything is asked or written.
bool refuseUnlessSdr(const std::filesystem::path& input)
{
    auto file = TextFileReader::open(input);
    // A file that cannot be opened returns false without message 607.
    if (!file)
        return false;
    if (holdsSdrRecords(*file))
        return true;
    warning(msgText(kMsgUnknownFormat) + input.string());
    return false;
}

} // namespace

bool isSdrFile(const std::filesystem::path& input)
{
    // Both checks let an unreadable file count as SDR, so that its import gets to report why.
    if (!std::ifstream(input))
        return true;
    auto file = TextFileReader::open(input);
    return !file || holdsSdrRecords(*file);
}

bool importSdrMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                           const PointIdNumbering& numbering)
{
    // The check comes before LineBuilder::startImport, so a foreign file asks nothing and writes
    // nothing.
    if (!refuseUnlessSdr(input))
        return false;
    LineBuilder builder(numbering);
    builder.startImport(output, gps, title(input, output));
    SdrMeasurementReader reader(builder, gps);
    return readLinesIntoBuilder(builder, input, reader);
}

bool importSdrCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                          const PointIdNumbering& numbering)
{
    if (!refuseUnlessSdr(input))
        return false;
    ImportReport report(title(input, output));
    // isControlStationFile(output) tells CoordinatePoints whether it writes a control-station
    // file.
    CoordinatePoints points(report.adder(), isControlStationFile(output), numbering);
    SdrCoordinateReader reader(points);
    return readCoordinateFile(input, output, reader, points, report, title(input, output));
}

} // namespace meridan
