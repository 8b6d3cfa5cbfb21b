#pragma once
// The files that the coordinate readers write: a coordinate file (.coo) starts with the
// header line (message 1536) and every line ends in "," (its empty info field); a
// control-station file (.cfp) has no header and ends in "; eof". A line holds the point
// number in 8 characters and x (east), y (north), z in 12 with 4 decimals, in metres.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace meridan {

class ImportReport;

// A control-station file when the output path ends in "cfp", else a coordinate file.
bool isControlStationFile(const std::filesystem::path& output);

// The text before the first and after the last point line (with their CR LF).
std::string coordinateFileStart(bool controlStations);
std::string coordinateFileEnd(bool controlStations);

// Writes the whole text at `output` through a temporary file beside it; false (message
// shown) when it could not be written, and the file then is as it was.
bool saveCoordinateFile(const std::filesystem::path& output, const std::string& text);

// Appends one point line with CR LF. When a number does not fit its column nothing is
// appended and the name of the field is returned ("puntnr", "x", "y", "z"); else empty.
std::string_view appendCoordinateLine(std::string& text, long puntnr, double x, double y, double z,
                                      bool controlStations);

// Appends the line of a point read at `row` whose id is `pointId`: an id that is no point
// number or a number that does not fit its column becomes an "Incomplete row nr." line of
// `report` instead. True when the line was written.
bool appendCoordinatePoint(std::string& text, const std::function<void(const std::string&)>& report, long row,
                           std::string_view pointId, double x, double y, double z, bool controlStations);

// A coordinate reader that takes a file line by line, apart from the files.
class CoordinateLineReader {
public:
    virtual ~CoordinateLineReader() = default;
    // `row` counts every line of the file from 1. Appends the point lines (with CR LF) to
    // `text`; false when reading must stop (a message has been shown).
    virtual bool readLine(long row, std::string_view line, std::string& text) = 0;
    // Adds the summary lines to the report, after the last line.
    virtual void finish() {}
    virtual long written() const = 0;
};

// Runs a coordinate reader over the input: the file is written (header and closing line
// by its kind, see isControlStationFile) when it has at least one point, and the report
// ends in "Import successful." or "Error at import.", is saved beside the output and
// shown with `windowTitle`. True when points were written and the report saved.
bool readCoordinateFile(const std::filesystem::path& input, const std::filesystem::path& output,
                        CoordinateLineReader& reader, ImportReport& report, const std::string& windowTitle);

} // namespace meridan
