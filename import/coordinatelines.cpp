#include "import/coordinatelines.h"

#include "core/catalogue.h"
#include "core/formats.h"

namespace meridan {
namespace {

constexpr int kMsgCoordinateHeader = 1536; // ";pointnr,           x, ..."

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

} // namespace meridan
