/*
 * Builds the whole text of a coordinate or control-station file in memory and writes it once, at
 * the end. add formats one line per point. An id that is no number gets a provisional number and a
 * PendingLine holding where its line starts; numberIds later writes the real numbers there and
 * refuses the ids that found none. readCoordinateFile keeps the order: every line through the
 * reader, reader.finish, numberIds, save only when a point was written, then the report. The
 * written and refused counts feed the closing line.
 */
#include "import/coordinatelines.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/textfile.h"
#include "import/importreport.h"
#include "import/linebuilder.h"
#include "import/pointid.h"

namespace meridan {
namespace {

constexpr int kMsgIncompleteRow = 250;      // "Incomplete row nr."
constexpr int kMsgImportFailed = 586;       // "Error at import."
constexpr int kMsgCoordinateHeader = 1536;  // ";pointnr,           x, ..."
constexpr int kMsgInvalidColumn = 1875;     // "Invalid column: "

} // namespace

bool isControlStationFile(const std::filesystem::path& output)
{
    const std::string name = output.string();
    // The match is case-sensitive and needs no dot, so a path ending in "CFP" gives a coordinate
    // file.
    return name.size() >= 3 && name.compare(name.size() - 3, 3, "cfp") == 0;
}

std::string coordinateFileStart(bool controlStations)
{
    return controlStations ? std::string() : msgText(kMsgCoordinateHeader) + kCrLf;
}

std::string coordinateFileEnd(bool controlStations)
{
    return controlStations ? std::string("; eof") + kCrLf : std::string();
}

bool saveCoordinateFile(const std::filesystem::path& output, const std::string& text)
{
    auto out = SaveFile::open(output);
    if (!out)
        return false;
    out->stream().write(text.data(), static_cast<std::streamsize>(text.size()));
    return out->commit();
}

std::string_view appendCoordinateLine(std::string& text, long puntnr, double x, double y, double z,
                                      bool controlStations)
{
    // All four fields are formatted before anything is appended, so a field that does not fit
    // leaves no partial line in `text`. The first field that fails is named, in the order puntnr,
    // x, y, z.
    const auto number = tryFormatField(puntnr, 8);
    const auto east = tryFormatField(x, 12, 4);
    const auto north = tryFormatField(y, 12, 4);
    const auto height = tryFormatField(z, 12, 4);
    // Written wider, the line would no longer read back as this point.
    if (!number)
        return "puntnr";
    if (!east)
        return "x";
    if (!north)
        return "y";
    if (!height)
        return "z";
    text += *number;
    text += ',';
    text += *east;
    text += ',';
    text += *north;
    text += ',';
    text += *height;
    if (!controlStations)
        text += ','; // the empty info field of a coordinate line
    text += kCrLf;
    return {};
}

CoordinatePoints::CoordinatePoints(std::function<void(const std::string&)> report, bool controlStations,
                                   const PointIdNumbering& numbering)
    : report_(std::move(report)), controlStations_(controlStations), text_(coordinateFileStart(controlStations)),
      numberer_(numbering)
{
}

bool CoordinatePoints::add(long row, std::string_view pointId, double x, double y, double z)
{
    const std::string_view id = trimView(pointId);
    const auto number = numericPointId(id);
    // A numeric id reserves its number, so the numberer never gives that number to another id.
    if (number)
        numberer_.useNumber(*number);
    else if (id.empty() || !numberer_.numbers(row, id)) { // a blank id is no id to number
        refuse(row, refusedPointIdReason(id));
        return false;
    }
    // This offset is where fillNumbers later overwrites the provisional number.
    const std::size_t lineStart = text_.size();
    const std::string_view overflow =
        appendCoordinateLine(text_, number ? *number : PendingLine::kProvisionalNumber, x, y, z, controlStations_);
    if (!overflow.empty()) {
        refuse(row, msgText(kMsgInvalidColumn) + std::string(overflow));
        return false;
    }
    if (!number)
        pending_.push_back({lineStart, numberer_.add(id), row});
    // Pending points count as written too. numberIds takes back those that get no number.
    ++written_;
    return true;
}

void CoordinatePoints::refuse(long row, std::string_view reason)
{
    ++refused_;
    std::string line = msgText(kMsgIncompleteRow) + numberText(row);
    if (!reason.empty()) {
        line += ": ";
        line += reason;
    }
    report_(line);
}

void CoordinatePoints::refuse(long row, std::string_view reason, std::string_view pointId)
{
    // The number is reserved even when the row is refused, as the header explains.
    if (const auto number = numericPointId(trimView(pointId)))
        numberer_.useNumber(*number);
    refuse(row, reason);
}

void CoordinatePoints::numberIds(const std::filesystem::path& output)
{
    numberer_.numberIds(importSidePath(output, ".ids"));
    // written_ drops by the count that fillNumbers returns. Each line it hands to the callback is
    // refused with the numberer's reason.
    written_ -= static_cast<long>(numberer_.fillNumbers(
        text_, pending_, [this](const PendingLine& line) { refuse(line.row, numberer_.noNumberReason(line.id)); }));
    // Clearing the list means a second call has no lines left to fill.
    pending_.clear();
}

bool CoordinatePoints::save(const std::filesystem::path& output) const
{
    // Because && stops at the first failure, the id table is not written when the coordinate file
    // could not be saved.
    return saveCoordinateFile(output, text_ + coordinateFileEnd(controlStations_)) &&
           numberer_.writeTable(importSidePath(output, ".ids"));
}

std::string CoordinatePoints::finish(const std::filesystem::path& output, bool saved, int failureMessage) const
{
    // When the file was not saved, no rows count as imported.
    const ImportCounts counts{output, saved ? written_ : 0, refused_};
    rememberImportCounts(counts);
    return importClosingLine(counts, saved, failureMessage);
}

bool readCoordinateFile(const std::filesystem::path& input, const std::filesystem::path& output,
                        CoordinateLineReader& reader, CoordinatePoints& points, ImportReport& report,
                        const std::string& windowTitle)
{
    auto file = TextFileReader::open(input);
    if (!file)
        return false;
    std::string_view line;
    while (file->next(line))
        if (!reader.readLine(file->lineNumber(), line))
            return false;
    reader.finish();
    points.numberIds(output);

    // A file without a single point leaves no empty coordinate file behind.
    const bool success = points.written() > 0 && points.save(output);
    // A report that cannot be finished makes the import fail, even when the file itself was saved.
    if (!report.finish(points.numberedIdLines(), points.finish(output, success, kMsgImportFailed),
                       coordinateReportPath(output), windowTitle))
        return false;
    return success;
}

} // namespace meridan
