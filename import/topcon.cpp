/*
 * Reads Topcon text files in two forms: keyword records, an 8-character keyword followed by data,
 * for total-station observations, and in GPS mode five-field point lines of id, x, y, z and code.
 * TopconReader keeps state between lines: the units, the last SS point with its codes, the
 * backsight id and the kind of record just before, because an SD or HV line belongs to the SS or
 * BS line directly before it. importTopcon reads the whole file first and refuses it when no line
 * was recognised; it then adds the summary, asks for the project data and finishes the import.
 */
#include "import/topcon.h"

#include "core/catalogue.h"
#include "core/delimitedvalues.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textfile.h"
#include "import/readlines.h"

#include <algorithm>
#include <array>
#include <optional>

namespace meridan {
namespace {

constexpr int kMsgUnknownFormat = 607;        // "Error: Unknown file format: "
constexpr int kMsgWarningRow = 845;           // "Warning: Row nr."
constexpr int kMsgUnknownRow = 860;           // "Unknown row identification "
constexpr int kMsgAtRow = 861;                // " at row nr."
constexpr int kMsgReportTitle = 1501;         // "Report of Topcon-import of "
constexpr int kMsgNoUnits = 3700;             // "No units declared in the file: ..."
constexpr int kMsgUnknownAngleUnit = 3701;    // "Unknown angle unit in the header, read in gon: "
constexpr int kMsgUnknownDistanceUnit = 3702; // "Unknown distance unit in the header, read in metres: "
constexpr int kMsgNoNumber = 3706;            // "value is not a number: "
constexpr int kMsgWithoutObservation = 3710;  // "Lines without an observation (text, set-up, coordinates): "
constexpr int kMsgBacksightReading = 4600;    // ": backsight reading not imported, ...: point "
constexpr int kMsgWithoutPoint = 4601;        // "observation without a point record (SS) before it"
constexpr int kMsgFieldCount = 4602;          // "unexpected number of fields: "

// Keywords occupy at most this many characters at the start of a line.
constexpr std::size_t kKeywordWidth = 8;
// A line holding only this byte is ignored instead of being logged as too short.
constexpr char kEndOfTransmission = '\x04';
constexpr std::size_t kPointFileFields = 5;

// Records that carry nothing for the measurement file.
constexpr std::array<std::string_view, 7> kAccepted{"DATE", "FC-6A", "SCALE", "TEMP", "Topcon", "TopSURV", "UNITS"};
// Set-up and coordinate records: counted in the report.
constexpr std::array<std::string_view, 3> kSetUp{"STN", "XYZ", "BKB"};

template <std::size_t N>
bool isOneOf(std::string_view keyword, const std::array<std::string_view, N>& list)
{
    return std::find(list.begin(), list.end(), keyword) != list.end();
}

bool isKnownKeyword(std::string_view keyword)
{
    // Records the reader handles itself; together with the two lists above they make up every
    // keyword that readRecord takes without complaint.
    static constexpr std::array<std::string_view, 8> kRecords{"SS", "SD", "HV", "BS", "JOB", "NAME", "INST", "NOTE"};
    return isOneOf(keyword, kRecords) || isOneOf(keyword, kAccepted) || isOneOf(keyword, kSetUp);
}

// The bytes of the first `count` characters of a UTF-8 text.
std::size_t characterBytes(std::string_view text, std::size_t count)
{
    // Each character is one lead byte plus the continuation bytes after it; a text with fewer
    // characters gives its whole size. Example: "ÄB" with count 1 gives 2 bytes.
    std::size_t bytes = 0;
    for (std::size_t characters = 0; bytes < text.size() && characters < count; ++characters) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            ++bytes;
    }
    return bytes;
}

// The keyword: the first 8 characters up to the first blank. A writer that separates it
// from the data with one blank instead of padding it to 8 characters is read the same.
std::string_view keywordOf(std::string_view line)
{
    const std::string_view head = line.substr(0, characterBytes(line, kKeywordWidth));
    std::size_t end = 0;
    // Stops at the first byte of value 32 or less. Example: "SS 12,0,A" and "UNITS   M,D" give
    // "SS" and "UNITS".
    while (end < head.size() && static_cast<unsigned char>(head[end]) > ' ')
        ++end;
    return head.substr(0, end);
}

std::string firstField(std::string_view data) { return trimText(data.substr(0, data.find(','))); }

// A point record "id,measure,code" or "id,measure,tc,lc,rc[,measure],verwijsnr".
struct PointRecord {
    std::string id;
    CodeFields codes; // tc, lc, rc, maat, verwijsnr, not yet cleaned
};

std::optional<PointRecord> parsePointRecord(std::string_view data, std::size_t& fieldCount)
{
    std::string text(data);
    // The text after the last backquote is moved to just behind the second comma, or to the end
    // when there are fewer than two. Example: "12,0,A`B" becomes "12,0,BA".
    if (const std::size_t quote = text.rfind('`'); quote != std::string::npos) {
        const std::string tail = text.substr(quote + 1);
        text.erase(quote);
        const std::size_t first = text.find(',');
        const std::size_t second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
        text.insert(second == std::string::npos ? text.size() : second + 1, tail);
    }
    // "#" and "!" separate fields just like ",".
    std::replace(text.begin(), text.end(), '#', ',');
    std::replace(text.begin(), text.end(), '!', ',');
    const std::vector<std::string> fields = splitAt(text, ',');
    // The count is returned even when the record is refused, so the caller can report it.
    fieldCount = fields.size();
    PointRecord point;
    point.id = trimText(fields[0]);
    // Example: "12,1.5,A#B#C#9" splits into six fields and gives tc "A", lc "B", rc "C", maat
    // "1.5" and verwijsnr "9".
    switch (fields.size()) {
    case 3: point.codes = {fields[2], "", "", fields[1], ""}; break;
    case 6: point.codes = {fields[2], fields[3], fields[4], fields[1], fields[5]}; break;
    case 7:
        // A blank sixth field falls back to the measure in the second field.
        point.codes = {fields[2], fields[3], fields[4], trimView(fields[5]).empty() ? fields[1] : fields[5], fields[6]};
        break;
    // Any other field count refuses the record.
    default: return std::nullopt;
    }
    return point;
}

} // namespace

void TopconReader::readUnits(std::string_view data)
{
    // Set even when both units turn out unknown, so the no-units line is then not written.
    unitsDeclared_ = true;
    const std::vector<std::string> fields = splitAt(data, ',');
    const std::string distance = trimText(fields[0]);
    const std::string angle = fields.size() > 1 ? trimText(fields[1]) : std::string();
    if (distance == "M")
        distanceUnit_ = DistanceUnit::Metres;
    else if (distance == "F")
        distanceUnit_ = DistanceUnit::Feet;
    else {
        // An unknown distance unit falls back to metres, not to the unit of an earlier UNITS
        // record.
        distanceUnit_ = DistanceUnit::Metres;
        builder_.addReportLine(msgText(kMsgUnknownDistanceUnit) + "UNITS " + std::string(data));
    }
    if (angle == "D")
        angleUnit_ = AngleUnit::DegreesMinutesSeconds;
    else if (angle == "G")
        angleUnit_ = AngleUnit::Gon;
    else {
        // An unknown angle unit likewise falls back to gon.
        angleUnit_ = AngleUnit::Gon;
        builder_.addReportLine(msgText(kMsgUnknownAngleUnit) + "UNITS " + std::string(data));
    }
}

// Only stores the point and its cleaned codes; the measurement is written when the SD or HV line
// after it is read.
bool TopconReader::readPoint(long row, std::string_view data)
{
    std::size_t fieldCount = 0;
    auto point = parsePointRecord(data, fieldCount);
    if (!point) {
        builder_.logIncompleteRow(row, msgText(kMsgFieldCount) + std::to_string(fieldCount));
        return false;
    }
    makeCodesHoldable(point->codes, row, builder_);
    pointId_ = std::move(point->id);
    codes_ = std::move(point->codes);
    return true;
}

bool TopconReader::readObservation(long row, std::string_view data, bool withDistance)
{
    // A refused observation of a point keeps the point's number the file's own.
    const std::string_view observedId = previous_ == Previous::Point ? std::string_view(pointId_) : std::string_view();
    const std::vector<std::string> fields = splitAt(data, ',');
    // SD needs hz, V and a distance; HV needs only the two angles, and its distance stays 0.
    if (fields.size() != (withDistance ? 3u : 2u)) {
        builder_.logIncompleteRow(row, msgText(kMsgFieldCount) + std::to_string(fields.size()), observedId);
        return false;
    }
    double values[3] = {}; // hz and V in gon, the distance in metres
    for (std::size_t i = 0; i < fields.size(); ++i) {
        bool valid = false;
        if (i < 2) {
            values[i] = angleTextToGon(fields[i], angleUnit_, valid);
        } else if (const auto number = parseDouble(fields[i])) {
            values[i] = distanceToMetres(*number, distanceUnit_);
            valid = true;
        }
        if (!valid) {
            builder_.logIncompleteRow(row, msgText(kMsgNoNumber) + trimText(fields[i]), observedId);
            return false;
        }
    }
    double hz = values[0];
    const double zenith = values[1];
    const double distance = values[2];
    // A slightly negative hz down to -0.00001 gon becomes 0; any other negative value is brought
    // into the circle by adding 400. Example: -10 gon gives 390 gon.
    if (hz < 0)
        hz = hz > -0.00001 ? 0.0 : hz + 400.0;

    // An observation directly after BS is a backsight reading: it goes to the report as left out
    // and counts as accepted, so readLine moves previous_ to Other.
    if (previous_ == Previous::Backsight) {
        std::string line = msgText(kMsgWarningRow) + numberText(row) + msgText(kMsgBacksightReading) + backsightId_ +
                           ", hz " + fixedText(hz, 4) + ", V " + fixedText(zenith, 4);
        if (withDistance)
            line += ", sd " + fixedText(distance, 3);
        builder_.reportLeftOut(line);
        return true;
    }
    // Only an SS directly before gives the observation its point; after any other record,
    // including a second observation of the same point, it is refused.
    if (previous_ != Previous::Point) {
        builder_.logIncompleteRow(row, msgText(kMsgWithoutPoint));
        return false;
    }
    // Reported once per file, at the first imported observation.
    if (!unitsDeclared_ && !unitsReported_) {
        builder_.addReportLine(msgText(kMsgNoUnits));
        unitsReported_ = true;
    }
    builder_.addMeasurement(row, pointId_, codes_[0], codes_[1], codes_[2], codes_[3], codes_[4], hz, zenith, distance,
                            0.0, 0.0);
    return true;
}

bool TopconReader::readRecord(long row, std::string_view keyword, std::string_view data)
{
    CProjectSettings& project = builder_.projectData();
    if (keyword == "SS")
        return readPoint(row, data);
    if (keyword == "SD" || keyword == "HV")
        return readObservation(row, data, keyword == "SD");
    // An empty field leaves what the project data already hold (from the series or the
    // settings).
    const auto fill = [](std::string& field, std::string value) {
        if (!value.empty())
            field = std::move(value);
    };
    // Kept only to name the point when a backsight reading is left out.
    if (keyword == "BS")
        backsightId_ = firstField(data);
    else if (keyword == "JOB")
        fill(project.projectomschrijving, firstField(data));
    else if (keyword == "NAME")
        fill(project.namen, firstField(data));
    else if (keyword == "INST")
        fill(project.instrument, trimText(data));
    else if (keyword == "NOTE") {
        // Notes are joined with ", " after any comment the project data already hold.
        const std::string note = trimText(data);
        if (!note.empty())
            project.commentaar += (project.commentaar.empty() ? "" : ", ") + note;
    } else if (keyword == "UNITS")
        readUnits(data);
    else if (isOneOf(keyword, kSetUp))
        ++withoutObservation_;
    else if (!isOneOf(keyword, kAccepted)) {
        // An unknown keyword is reported and logged, and returning false makes readLine clear
        // previous_.
        builder_.addReportLine(msgText(kMsgUnknownRow) + std::string(keyword) + msgText(kMsgAtRow) + numberText(row));
        builder_.logIncompleteRow(row, {});
        return false;
    }
    return true;
}

void TopconReader::readPointLine(long row, std::string_view line)
{
    if (trimView(line).empty())
        return;
    const std::vector<std::string> fields = splitAt(line, ',');
    // A point line needs exactly id, x, y, z and code.
    if (fields.size() != kPointFileFields) {
        builder_.logIncompleteRow(row, msgText(kMsgFieldCount) + std::to_string(fields.size()));
        return;
    }
    // Any five-field line marks the file as recognised, even when its numbers then fail to parse.
    recognised_ = true;
    double xyz[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto number = parseDouble(fields[i + 1]);
        if (!number) {
            builder_.logIncompleteRow(row, msgText(kMsgNoNumber) + trimText(fields[i + 1]), fields[0]);
            return;
        }
        xyz[i] = *number;
    }
    std::size_t fieldCount = 0;
    // Reuses the point-record parsing by building "id,0,code", so a code holding "#" or "!" parts
    // fills lc, rc and verwijsnr, and maat is "0" unless seven fields carry one.
    auto point = parsePointRecord(fields[0] + ",0," + fields[4], fieldCount);
    if (!point) {
        builder_.logIncompleteRow(row, msgText(kMsgFieldCount) + std::to_string(fieldCount));
        return;
    }
    makeCodesHoldable(point->codes, row, builder_);
    // x, y and z are passed in the places of the angles and the distance.
    builder_.addMeasurement(row, point->id, point->codes[0], point->codes[1], point->codes[2], point->codes[3],
                            point->codes[4], xyz[0], xyz[1], xyz[2], 0.0, 0.0);
}

void TopconReader::readLine(long row, std::string_view line)
{
    // In GPS mode every line is read as a point line.
    if (gps_) {
        readPointLine(row, line);
        return;
    }
    if (trimView(line).empty())
        return;
    const std::string_view keyword = keywordOf(line);
    // A known keyword marks the file as recognised even if its line is refused below.
    if (isKnownKeyword(keyword))
        recognised_ = true;
    // Lines shorter than the keyword width are refused and break the SS-observation chain; a lone
    // end-of-transmission byte is skipped and leaves previous_ as it was.
    if (characterCount(line) < kKeywordWidth) {
        if (line.size() != 1 || line[0] != kEndOfTransmission) {
            builder_.logIncompleteRow(row, {});
            previous_ = Previous::None;
        }
        return;
    }
    // The data start right after the keyword's bytes, with the padding blanks trimmed.
    const std::string_view data = trimView(line.substr(keyword.size()));
    if (!readRecord(row, keyword, data)) {
        previous_ = Previous::None;
        return;
    }
    // Remembers the kind of accepted record, which decides how the next SD or HV line is treated.
    previous_ = keyword == "SS" ? Previous::Point : keyword == "BS" ? Previous::Backsight : Previous::Other;
}

void TopconReader::finish()
{
    // Nothing is written when no set-up records were counted.
    if (withoutObservation_ > 0)
        builder_.addReportLine(msgText(kMsgWithoutObservation) + numberText(withoutObservation_));
}

bool isTopconFile(const std::filesystem::path& input, bool gps)
{
    return anyLineMatches(input, [gps](std::string_view line) {
        // In GPS mode any line with five comma-separated fields counts; otherwise any line that
        // starts with a known keyword.
        return gps ? splitAt(line, ',').size() == kPointFileFields : isKnownKeyword(keywordOf(line));
    });
}

bool importTopcon(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                  const PointIdNumbering& numbering)
{
    // The file is opened before the builder is started, so nothing is started when it cannot be
    // read.
    auto file = TextFileReader::open(input);
    if (!file)
        return false;
    LineBuilder builder(numbering);
    builder.startImport(output, gps, importReportTitle(input, output, kMsgReportTitle));
    TopconReader reader(builder, gps);
    std::string_view line;
    while (file->next(line))
        reader.readLine(file->lineNumber(), line);
    // An unrecognised file is refused after reading, without asking for the project data or
    // finishing the import.
    if (!reader.recognised()) {
        warning(msgText(kMsgUnknownFormat) + input.string());
        return false;
    }
    reader.finish();
    // Asked only after reading, so the values that JOB, NAME, INST and NOTE wrote into the project
    // data are already in place.
    if (!builder.askProjectData())
        return false;
    return builder.finishImport();
}

} // namespace meridan
