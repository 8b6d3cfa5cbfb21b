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
constexpr int kMsgImportSuccessful = 758;   // "Import successful."
constexpr int kMsgCoordinateHeader = 1536;  // ";pointnr,           x, ..."
constexpr int kMsgInvalidColumn = 1875;     // "Invalid column: "

} // namespace

bool isControlStationFile(const std::filesystem::path& output)
{
    const std::string name = output.string();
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

bool appendCoordinatePoint(std::string& text, const std::function<void(const std::string&)>& report, long row,
                           std::string_view pointId, double x, double y, double z, bool controlStations)
{
    const std::string incomplete = msgText(kMsgIncompleteRow) + numberText(row) + ": ";
    const auto puntnr = numericPointId(pointId);
    if (!puntnr) {
        report(incomplete + refusedPointIdReason(pointId));
        return false;
    }
    const std::string_view overflow = appendCoordinateLine(text, *puntnr, x, y, z, controlStations);
    if (!overflow.empty()) {
        report(incomplete + msgText(kMsgInvalidColumn) + std::string(overflow));
        return false;
    }
    return true;
}

bool readCoordinateFile(const std::filesystem::path& input, const std::filesystem::path& output,
                        CoordinateLineReader& reader, ImportReport& report, const std::string& windowTitle)
{
    auto file = TextFileReader::open(input);
    if (!file)
        return false;
    const bool controlStations = isControlStationFile(output);
    std::string text = coordinateFileStart(controlStations);
    std::string_view line;
    while (file->next(line))
        if (!reader.readLine(file->lineNumber(), line, text))
            return false;
    reader.finish();
    text += coordinateFileEnd(controlStations);

    // A file without a single point leaves no empty coordinate file behind.
    const bool success = reader.written() > 0 && saveCoordinateFile(output, text);
    if (!report.finish(success ? kMsgImportSuccessful : kMsgImportFailed, coordinateReportPath(output), windowTitle))
        return false;
    return success;
}

} // namespace meridan
