/*
 * Reads points from column text files and MOVE3 coordinate files into records for a coordinate,
 * control-station, calculation or CSV target, then writes the target and finishes the import
 * report. An ImportRun owns the CoordinateImport being built: it checks each record against the
 * target, counts refused lines and collects report lines. ColumnReader turns one column-file line
 * at a time into a CCoo or CCal using the field layout of ColumnImportFields.
 * importMoveCoordinates reads the data block of a MOVE3 file and gives non-numeric point ids their
 * numbers only after all lines are read. Callers check the fields with columnImportProblem,
 * import, and then call writeImportTarget and finishCoordinateImport with whether the write
 * succeeded.
 */
#include "tools/coordinateimport.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "import/importreport.h"
#include "import/linebuilder.h"
#include "import/pointid.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace meridan::tools {
namespace {

constexpr int kMsgTo = 750;                 // " to "
constexpr int kMsgIncompleteData = 755;     // "Incomplete data on line nr."
constexpr int kMsgImportFailed = 586;       // "Error at import."
constexpr int kMsgInvalidPointNumber = 1000; // "invalid point number."
constexpr int kMsgReportTitle = 1224;       // "Report of coordinates import of "
constexpr int kMsgInvalidColumn = 1875;     // "Invalid column: "
constexpr int kMsgCoordinateHeader = 1536;
constexpr int kMsgInfoShortened = 5600;     // "Info shortened on line nr."
constexpr int kMsgSwitchedOffLeftOut = 5601; // "Switched-off point left out on line nr."
constexpr int kMsgMoveIntoCalculation = 5602;
constexpr int kMsgGsiIntoCalculationOrCsv = 5603;

// The largest column number accepted; with at most three digits it cannot overflow an int.
constexpr int kMaxColumn = 999;
constexpr std::size_t kInfoLength = 20;            // what a coordinate line keeps
constexpr std::size_t kCalculationInfoLength = 8;  // what a calculation line keeps
constexpr const char* kUnknownHeightText = "9999.9999";

// A column number of 1 to 999 (a larger one is surely a typing error, and would overflow).
std::optional<int> columnNumber(std::string_view text)
{
    // The trimmed text may have at most three characters, so "0012" is refused although its value
    // is 12; " 7 " gives 7 and "1000" gives nothing.
    if (!isUnsignedInteger(text) || trimView(text).size() > 3)
        return std::nullopt;
    const auto value = integerValue(text);
    if (!value || *value < 1 || *value > kMaxColumn)
        return std::nullopt;
    return value;
}

// An empty column is accepted here because the info column is optional.
bool isColumnOrEmpty(std::string_view text) { return trimView(text).empty() || columnNumber(text).has_value(); }

// A column, or else a fixed value that `fixedOk` accepts.
template <typename Check>
bool columnOr(std::string_view column, std::string_view fixed, Check fixedOk)
{
    // A filled column must be valid and the fixed value is then ignored; an empty column falls
    // back to checking the fixed value.
    if (!trimView(column).empty())
        return columnNumber(column).has_value();
    return fixedOk(trimView(fixed));
}

std::string incompleteLine(long row, std::string_view detail = {})
{
    // The detail, when given, follows the row number after a colon.
    std::string line = msgText(kMsgIncompleteData) + numberText(row);
    if (!detail.empty()) {
        line += ": ";
        line += detail;
    }
    return line;
}

std::string reportStart(const std::filesystem::path& source, const std::filesystem::path& target)
{
    return reportHeader(msgText(kMsgReportTitle) + source.string() + msgText(kMsgTo) + target.string());
}

// The first `count` characters (UTF-8 code points) of a text.
std::string_view firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    // Each step takes one lead byte and then every continuation byte (10xxxxxx), so a character of
    // several bytes is never cut. Worked: "été" with count 2 keeps the two bytes of é and the t.
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

// The import of one file: records, report lines and the refused count.
class ImportRun {
public:
    ImportRun(const std::filesystem::path& source, const std::filesystem::path& target, ImportTarget targetType)
        : targetType_(targetType)
    {
        // The report starts with a header naming source and target, so even a run whose file
        // cannot be opened returns that header.
        result_.report = reportStart(source, target);
    }

    void report(const std::string& line)
    {
        result_.report += line;
        result_.report += kCrLf;
    }
    void refuse(long row, std::string_view detail = {})
    {
        // Every refusal is counted and reported with its line number.
        ++result_.refused;
        report(incompleteLine(row, detail));
    }

    // Takes a filled record when the target can hold its numbers; else refuses its line.
    bool add(long row, CCoo&& point)
    {
        // For a station target, the overflow check runs on the CChp the point converts to;
        // otherwise it runs on the CCoo. The first field that does not fit is named in the
        // refusal.
        std::string_view overflow;
        if (targetType_ == ImportTarget::ControlStations) {
            CChp station;
            station.copyCoo(point);
            overflow = station.overflowingField(4);
        } else {
            overflow = point.overflowingField();
        }
        if (!overflow.empty()) {
            refuse(row, msgText(kMsgInvalidColumn) + std::string(overflow));
            return false;
        }
        if (targetType_ == ImportTarget::ControlStations && !point.enabled) {
            // A station file has no switched-off lines.
            ++result_.refused;
            report(msgText(kMsgSwitchedOffLeftOut) + numberText(row));
            return false;
        }
        // Only accepted records are appended, so a record's index equals the number of records
        // accepted before it; importMoveCoordinates relies on this for its pending list.
        result_.points.push_back(std::move(point));
        return true;
    }
    bool add(long row, CCal&& record)
    {
        // Calculation records are checked with their own overflow rule and are never refused for
        // being switched off.
        const std::string_view overflow = record.overflowingField(true);
        if (!overflow.empty()) {
            refuse(row, msgText(kMsgInvalidColumn) + std::string(overflow));
            return false;
        }
        result_.calculation.push_back(std::move(record));
        return true;
    }

    // The info of a record: its first characters, with a report line when it is cut.
    std::string info(long row, std::string_view text)
    {
        // Calculation lines keep 8 characters of info and every other target keeps 20, measured
        // after trimming. Worked: a 25-character info for a coordinate file keeps its first 20
        // characters, trims trailing blanks from that cut and reports the kept text.
        const std::size_t room =
            targetType_ == ImportTarget::Calculation ? kCalculationInfoLength : kInfoLength;
        const std::string_view trimmed = trimView(text);
        if (characterCount(trimmed) <= room)
            return std::string(trimmed);
        const std::string kept = trimText(firstCharacters(trimmed, room));
        report(msgText(kMsgInfoShortened) + numberText(row) + ": " + kept);
        return kept;
    }

    CoordinateImport& result() { return result_; }

private:
    ImportTarget targetType_;
    CoordinateImport result_;
};

// ---------------------------------------------------------------------------------------
// Column files

struct Columns {
    int point = 0, x = 0, y = 0, z = 0, info = 0; // field index + 1; 0 for a fixed value
    int tc = 0, lc = 0, rc = 0, maat = 0, verwijs = 0;
    // -1 keeps the info column as typed; 0 to 4 reformats a numeric info with that many decimals.
    int decimals = -1;
    // The fewest fields a line must have: the largest column used, and at least 1.
    std::size_t required = 1;
};

// Text that is not a valid column gives 0, the same as a fixed value.
int columnIndex(std::string_view text) { return columnNumber(text).value_or(0); }

Columns columnsOf(const ColumnImportFields& f, bool calculation)
{
    Columns c{columnIndex(f.pointColumn), columnIndex(f.xColumn), columnIndex(f.yColumn), columnIndex(f.zColumn),
              columnIndex(f.infoColumn)};
    // The calculation columns are read only for a calculation target; for other targets they stay
    // 0 and do not raise required.
    if (calculation) {
        c.tc = columnIndex(f.tcColumn);
        c.lc = columnIndex(f.lcColumn);
        c.rc = columnIndex(f.rcColumn);
        c.maat = columnIndex(f.maatColumn);
        c.verwijs = columnIndex(f.verwijsColumn);
    }
    if (!trimView(f.infoDecimals).empty())
        c.decimals = integerValue(f.infoDecimals).value_or(-1);
    // Worked: point 1, x 2, y 3, z 4 and info 7 give required = 7, so a line with six fields is
    // refused.
    for (const int column : {c.point, c.x, c.y, c.z, c.info, c.tc, c.lc, c.rc, c.maat, c.verwijs})
        c.required = std::max(c.required, static_cast<std::size_t>(column));
    return c;
}

// Splits at every separator; one blank as separator splits at every run of blanks and
// tabs, as text files laid out in aligned columns are. Fields are trimmed.
std::vector<std::string_view> splitFields(std::string_view line, std::string_view separator)
{
    std::vector<std::string_view> fields;
    // Worked: "  12  3.5\t7 " gives "12", "3.5" and "7". A line of blanks gives one empty field,
    // so the field count is 1 and the line is judged like any short line.
    if (separator == " ") {
        std::size_t at = 0;
        while (true) {
            at = line.find_first_not_of(" \t", at);
            if (at == std::string_view::npos)
                break;
            const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
            fields.push_back(line.substr(at, end - at));
            at = end;
        }
        if (fields.empty())
            fields.emplace_back();
        return fields;
    }
    // Other separators keep empty fields: "1;;3;" gives "1", "", "3" and "", so column positions
    // never shift.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(trimView(line.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + separator.size();
    }
    return fields;
}

class ColumnReader {
public:
    // Any separator other than a comma lets a lone decimal comma in a number column be read as a
    // point.
    ColumnReader(ImportRun& run, const ColumnImportFields& fields, bool calculation)
        : run_(run), fields_(fields), columns_(columnsOf(fields, calculation)), calculation_(calculation),
          decimalComma_(fields.separator != ",")
    {
    }

    void readLine(long row, std::string_view line)
    {
        bool enabled = true;
        // ";*" marks a switched-off line, read like any other but stored disabled; any other line
        // starting with ";" is skipped without a report.
        if (line.starts_with(";*")) {
            line.remove_prefix(2);
            enabled = false;
        } else if (line.starts_with(';')) {
            return;
        }
        const std::vector<std::string_view> f = splitFields(line, fields_.separator);
        if (row == firstDataRow_ && enabled && isHeaderLine(f))
            return;
        firstDataRow_ = 0;
        // Short lines are refused before any field is indexed, which keeps every f[column - 1]
        // below in range.
        if (f.size() < columns_.required) {
            run_.refuse(row);
            return;
        }
        std::string number;
        if (columns_.point) {
            const std::string_view text = f[columns_.point - 1];
            // The number must be an integer of 0 or more and is rewritten by to_string, so "007"
            // becomes "7".
            const auto value = isInteger(text) ? integerValue(text) : std::nullopt;
            if (!value || *value < 0) {
                run_.refuse(row, msgText(kMsgInvalidPointNumber));
                return;
            }
            number = std::to_string(*value);
        } else {
            // Without a point column every line gets the fixed number, or 0 when it does not
            // parse.
            number = std::to_string(integerValue(fields_.fixedPoint).value_or(0));
        }
        const std::string x = real(f, columns_.x, fields_.fixedX);
        const std::string y = real(f, columns_.y, fields_.fixedY);
        const std::string z = real(f, columns_.z, fields_.fixedZ);
        const bool coordinatesOk = isReal(x) && isReal(y) && isReal(z);
        std::string info;
        if (!columns_.info) {
            info = fields_.fixedInfo;
        } else {
            const std::string_view text = f[columns_.info - 1];
            // Worked: with decimals 3 and separator ";", info "12,5" becomes 12.5 and is written
            // as "  12.500" in 8 characters; info that is not a number is kept as typed, comma and
            // all.
            const std::string value = decimalComma_ ? decimalPoint(text) : std::string(text);
            if (columns_.decimals >= 0 && isReal(value))
                info = formatField(realValue(value).value_or(0), 8, columns_.decimals);
            else
                info = std::string(text);
        }

        if (calculation_) {
            CCal record;
            // The number and all coordinates must be valid, and each setter refuses a value the
            // record cannot hold.
            bool ok = coordinatesOk && record.set_puntnr(number) && record.set_x(x) && record.set_y(y) &&
                      record.set_z(z);
            const std::string rc = field(f, columns_.rc, fields_.fixedRc);
            const std::string maat = real(f, columns_.maat, fields_.fixedMaat);
            ok = ok && (!columns_.rc || isInteger(rc)) && (!columns_.maat || isReal(maat));
            // Each setter comes before && ok, so every field is still set after an earlier
            // failure; the line is refused as a whole when any check failed.
            ok = record.set_tc(field(f, columns_.tc, fields_.fixedTc)) && ok;
            ok = record.set_rc(rc) && ok;
            ok = record.set_lc(field(f, columns_.lc, fields_.fixedLc)) && ok;
            ok = record.set_maat(maat) && ok;
            ok = record.set_verwijsnr(field(f, columns_.verwijs, fields_.fixedVerwijs)) && ok;
            if (!ok) {
                run_.refuse(row);
                return;
            }
            record.enabled = enabled;
            // The info goes through run_.info, which may shorten it and add a report line.
            record.set_info(run_.info(row, info));
            record.linenr = static_cast<std::int32_t>(row);
            run_.add(row, std::move(record));
            return;
        }
        CCoo point;
        // For the other targets the number and coordinate checks decide here; overflows and
        // switched-off stations are judged in run_.add.
        if (!(coordinatesOk && point.set_puntnr(number) && point.set_x(x) && point.set_y(y) && point.set_z(z))) {
            run_.refuse(row);
            return;
        }
        point.enabled = enabled;
        point.set_info(run_.info(row, info));
        point.linenr = static_cast<std::int32_t>(row);
        run_.add(row, std::move(point));
    }

private:
    // "155000,123" read as a number where the comma is no separator.
    static std::string decimalPoint(std::string_view text)
    {
        std::string value(text);
        // Worked: "155000,123" becomes "155000.123"; "1,234.5" and "1,2,3" are left alone, since
        // they hold a point or more than one comma.
        if (std::count(value.begin(), value.end(), ',') == 1 && value.find('.') == std::string::npos)
            value[value.find(',')] = '.';
        return value;
    }
    static std::string field(const std::vector<std::string_view>& f, int column, std::string_view fixed)
    {
        // Column values were already trimmed by splitFields; fixed values are trimmed here.
        return column ? std::string(f[column - 1]) : trimText(fixed);
    }
    std::string real(const std::vector<std::string_view>& f, int column, std::string_view fixed) const
    {
        const std::string text = field(f, column, fixed);
        // Fixed values are never converted from a decimal comma; only values read from a column
        // are.
        return column && decimalComma_ ? decimalPoint(text) : text;
    }
    // A first line that names its columns ("Point;X;Y;Z") rather than holding a point.
    bool isHeaderLine(const std::vector<std::string_view>& f) const
    {
        // A line without a point column, or too short to have one, is never a header.
        if (!columns_.point || f.size() < static_cast<std::size_t>(columns_.point))
            return false;
        const std::string_view point = f[columns_.point - 1];
        // Worked: "Point" or "Nr." is a header; "12" is not.
        return !point.empty() && !isInteger(point) &&
               std::any_of(point.begin(), point.end(), [](unsigned char c) { return std::isalpha(c); });
    }

    ImportRun& run_;
    const ColumnImportFields& fields_;
    Columns columns_;
    bool calculation_;
    bool decimalComma_;
    // Starts at 1, so only the file's first line is tested for a header; it is set to 0 after
    // that.
    long firstDataRow_ = 1;
};

// ---------------------------------------------------------------------------------------
// MOVE3 coordinate files

// Strips one trailing marker of MOVE3 ("^" fixed, "*" or "#" other states).
std::string_view withoutMarker(std::string_view value)
{
    // Worked: "155000.123^" gives "155000.123"; only one marker is removed.
    if (!value.empty() && (value.back() == '^' || value.back() == '*' || value.back() == '#'))
        value.remove_suffix(1);
    return value;
}

// A MOVE3 record whose id is not numeric: its index in the result's points, the numberer's handle
// for the id, and the line number for a later refusal.
struct PendingPoint {
    std::size_t record;
    std::size_t id;
    long row;
};

} // namespace

ImportSource importSourceOf(const std::filesystem::path& path)
{
    // The extension tests decide the source in this order; .tco and .cor both count as MOVE3, and
    // anything else is Other.
    if (hasExtension(path, ".cfp"))
        return ImportSource::ControlStations;
    if (hasExtension(path, ".tco") || hasExtension(path, ".cor"))
        return ImportSource::Move3;
    if (hasExtension(path, ".csv"))
        return ImportSource::Csv;
    if (hasExtension(path, ".gsi"))
        return ImportSource::Gsi;
    if (hasExtension(path, ".coo"))
        return ImportSource::Coordinates;
    return ImportSource::Other;
}

// An unsupported target extension gives nothing.
std::optional<ImportTarget> importTargetOf(const std::filesystem::path& path)
{
    if (hasExtension(path, ".coo"))
        return ImportTarget::Coordinates;
    if (hasExtension(path, ".cfp"))
        return ImportTarget::ControlStations;
    if (hasExtension(path, ".cal"))
        return ImportTarget::Calculation;
    if (hasExtension(path, ".csv"))
        return ImportTarget::Csv;
    return std::nullopt;
}

// An empty text means the combination is supported.
std::string unsupportedCombination(ImportSource source, ImportTarget target)
{
    if (source == ImportSource::Move3 && target == ImportTarget::Calculation)
        return msgText(kMsgMoveIntoCalculation);
    if (source == ImportSource::Gsi && (target == ImportTarget::Calculation || target == ImportTarget::Csv))
        return msgText(kMsgGsiIntoCalculationOrCsv);
    return {};
}

ColumnImportFields columnImportPreset(ImportSource source)
{
    // Station and CSV sources get point, x, y and z in columns 1 to 4; CSV also gets info in
    // column 5 and ";" as separator. Other sources keep the defaults of ColumnImportFields.
    ColumnImportFields fields;
    if (source == ImportSource::ControlStations || source == ImportSource::Csv) {
        fields.pointColumn = "1";
        fields.xColumn = "2";
        fields.yColumn = "3";
        fields.zColumn = "4";
    }
    if (source == ImportSource::Csv) {
        fields.infoColumn = "5";
        fields.separator = ";";
    }
    return fields;
}

std::string ColumnFieldsProblem::text() const { return msgText(message) + std::string(field); }

ColumnFieldsProblem columnImportProblem(const ColumnImportFields& f, ImportTarget target)
{
    // The checks run in a fixed order and return the first problem; the calculation fields are
    // checked only for a calculation target.
    const auto positive = [](std::string_view text) {
        const auto value = isInteger(text) ? integerValue(text) : std::nullopt;
        return value && *value > 0;
    };
    const auto real = [](std::string_view text) { return isReal(text); };
    if (!columnOr(f.pointColumn, f.fixedPoint, positive))
        return {1459};
    if (!columnOr(f.xColumn, f.fixedX, real))
        return {1458};
    if (!columnOr(f.yColumn, f.fixedY, real))
        return {1457};
    if (!columnOr(f.zColumn, f.fixedZ, real))
        return {1456};
    if (!isColumnOrEmpty(f.infoColumn))
        return {1453};
    // Info decimals, when given, must be one digit from 0 to 4.
    if (const std::string_view decimals = trimView(f.infoDecimals);
        !decimals.empty() && !(decimals.size() == 1 && decimals[0] >= '0' && decimals[0] <= '4'))
        return {1455};
    if (f.separator.empty())
        return {1454};
    if (target != ImportTarget::Calculation)
        return {};
    // Builds a check that the text is from least to most characters long, counted as characters,
    // not bytes.
    const auto lengthFrom = [](std::size_t least, std::size_t most) {
        return [least, most](std::string_view text) {
            const std::size_t n = characterCount(text);
            return n >= least && n <= most;
        };
    };
    if (!columnOr(f.tcColumn, f.fixedTc, lengthFrom(1, 2)))
        return {kMsgInvalidColumn, "tekencode"};
    if (!columnOr(f.rcColumn, f.fixedRc, positive))
        return {kMsgInvalidColumn, "rekencode"};
    if (!columnOr(f.lcColumn, f.fixedLc, [](std::string_view text) { return isValidLayerCode(text, true); }))
        return {kMsgInvalidColumn, "laagcode"};
    if (!columnOr(f.maatColumn, f.fixedMaat, real))
        return {kMsgInvalidColumn, "maat"};
    if (!columnOr(f.verwijsColumn, f.fixedVerwijs, lengthFrom(1, 16)))
        return {kMsgInvalidColumn, "verwijs"};
    return {};
}

CoordinateImport importColumns(const std::filesystem::path& source, const std::filesystem::path& target,
                               ImportTarget targetType, const ColumnImportFields& fields)
{
    ImportRun run(source, target, targetType);
    auto file = TextFileReader::open(source);
    // A source that cannot be opened gives a result holding only its report header and no records.
    if (!file)
        return std::move(run.result());
    ColumnReader reader(run, fields, targetType == ImportTarget::Calculation);
    std::string_view line;
    // Lines are handed over with their file line numbers, which the refusal and shortening report
    // lines use.
    while (file->next(line))
        reader.readLine(file->lineNumber(), line);
    return std::move(run.result());
}

CoordinateImport importMoveCoordinates(const std::filesystem::path& source, const std::filesystem::path& target,
                                       ImportTarget targetType, const PointIdNumbering& numbering)
{
    ImportRun run(source, target, targetType);
    auto file = TextFileReader::open(source);
    std::string_view line;
    // The first line must start with "MOVE"; otherwise the result holds only its header.
    if (!file || !file->next(line) || !line.starts_with("MOVE"))
        return std::move(run.result());

    // The numberer lives in the result, so finishCoordinateImport can later write its table.
    PointIdNumberer& numberer = run.result().numberer;
    numberer = PointIdNumberer(numbering);
    std::vector<PendingPoint> pending;
    int dollarLines = 0;
    while (file->next(line)) {
        const long row = file->lineNumber();
        // Lines up to and including the third "$" line are skipped; the data runs from there to
        // the next "$" line.
        if (dollarLines < 3) {
            dollarLines += line.starts_with('$') ? 1 : 0;
            continue;
        }
        if (line.starts_with('$'))
            break;
        // A "#" line is skipped without refusal; a leading "*" is dropped and the rest is read as
        // a normal line.
        if (line.starts_with('#'))
            continue;
        if (line.starts_with('*'))
            line.remove_prefix(1);
        const std::vector<std::string_view> f = splitFields(line, " ");
        // At least id, x and y are needed; a missing height gets kUnknownHeightText.
        if (f.size() < 3 || f[0].empty()) {
            run.refuse(row);
            continue;
        }
        const std::string_view id = f[0];
        const auto number = numericPointId(id);
        // A numeric id becomes the point number and is passed to useNumber; any other id must pass
        // numbers(row, id), or the line is refused with the numberer's reason.
        if (number) {
            numberer.useNumber(*number);
        } else if (!numberer.numbers(row, id)) {
            run.refuse(row, refusedPointIdReason(id));
            continue;
        }
        const std::string_view x = withoutMarker(f[1]);
        const std::string_view y = withoutMarker(f[2]);
        const std::string_view z = f.size() > 3 ? withoutMarker(f[3]) : std::string_view(kUnknownHeightText);
        CCoo point;
        // A record with a non-numeric id is stored with PendingLine::kProvisionalNumber until real
        // numbers are given after the loop.
        if (!(isReal(x) && isReal(y) && isReal(z) &&
              point.set_puntnr(std::to_string(number ? *number : PendingLine::kProvisionalNumber)) &&
              point.set_x(x) && point.set_y(y) && point.set_z(z))) {
            run.refuse(row);
            continue;
        }
        point.linenr = static_cast<std::int32_t>(row);
        // The index is taken before add, so it points at the record add appends; a refused record
        // leaves no pending entry.
        const std::size_t index = run.result().points.size();
        if (run.add(row, std::move(point)) && !number)
            pending.push_back({index, numberer.add(id), row});
    }

    CoordinateImport& result = run.result();
    if (!pending.empty()) {
        // Numbers are given once, after the whole file is read, when every numeric id in it has
        // already gone through useNumber; the .ids path beside the target is passed along.
        numberer.numberIds(importSidePath(target, ".ids"));
        std::vector<bool> keep(result.points.size(), true);
        for (const PendingPoint& p : pending) {
            const std::int64_t given = numberer.numberOf(p.id);
            // A given number of 0 means the id got none: its record is marked for removal and its
            // line is refused with the numberer's reason.
            if (given == 0) {
                keep[p.record] = false;
                run.refuse(p.row, numberer.noNumberReason(p.id));
            } else {
                result.points[p.record].puntnr = static_cast<std::int32_t>(given);
            }
        }
        // The compaction keeps the kept records in order and moves each at most once.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < result.points.size(); ++i)
            if (keep[i])
                result.points[kept++] = std::move(result.points[i]);
        result.points.resize(kept);
        // The numbered ids are kept for the report only when some id needed numbering.
        result.numberedIds = numberer.reportLines();
    }
    return std::move(result);
}

bool writeImportTarget(const CoordinateImport& import, const std::filesystem::path& target, ImportTarget targetType)
{
    // With nothing imported no file is touched, not even for a backup.
    if (import.count() == 0)
        return false;
    std::error_code ec;
    // A backup is made only when the setting asks for one and the target already exists; the
    // error-code overload keeps exists from throwing.
    if (settings().backup && std::filesystem::exists(target, ec))
        makeBackup(target); // a failed copy has been shown; the import goes on
    switch (targetType) {
    case ImportTarget::Coordinates:
        return writeCooRecords(target, import.points, msgText(kMsgCoordinateHeader));
    case ImportTarget::ControlStations:
        return false; // saved by the control-station list (startControlList), never here
    case ImportTarget::Calculation: {
        // Fresh project data: the import never takes the open document's header.
        CProjectSettings project;
        // reset gives default project data, and GPS is switched on before the file is written.
        project.reset();
        project.GPS = true;
        return writeCalRecords(target, import.calculation, project);
    }
    case ImportTarget::Csv:
        return writeCooCsv(target, import.points);
    }
    return false;
}

bool finishCoordinateImport(CoordinateImport& import, const std::filesystem::path& target, ImportTarget targetType,
                            bool written)
{
    // The report goes to the path coordinateReportPath gives for the target.
    const std::filesystem::path reportPath = coordinateReportPath(target);
    std::error_code ec;
    // Only a station target backs up an existing report here, and only with backups on.
    if (targetType == ImportTarget::ControlStations && settings().backup && std::filesystem::exists(reportPath, ec))
        makeBackup(reportPath);
    // The ids table is written only when the target was written, so it never covers points that
    // were not saved.
    if (written)
        import.numberer.writeTable(importSidePath(target, ".ids")); // a failure has been shown
    // A failed write reports 0 imported lines but keeps the refused count.
    const ImportCounts counts{target, written ? static_cast<long>(import.count()) : 0, import.refused};
    rememberImportCounts(counts);
    // A failed import passes an empty title.
    const std::string title = written ? msgText(kMsgReportTitle) + target.string() : std::string();
    const bool saved = finishImportReport(import.report, import.numberedIds,
                                          importClosingLine(counts, written, kMsgImportFailed), reportPath, title);
    // The warning comes after the report is saved, so the report holds its closing line even when
    // writing failed. The return value says whether the report was saved, not whether the import
    // was written.
    if (!written)
        warning(msgText(kMsgImportFailed));
    return saved;
}

} // namespace meridan::tools
