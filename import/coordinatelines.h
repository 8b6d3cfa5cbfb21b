#pragma once
// The files that the coordinate readers write: a coordinate file (.coo) starts with the
// header line (message 1536) and every line ends in "," (its empty info field); a
// control-station file (.cfp) has no header and ends in "; eof". A line holds the point
// number in 8 characters and x (east), y (north), z in 12 with 4 decimals, in metres.

#include "import/pointidnumbering.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The points of one coordinate import: their lines as the file will hold them, the rows
// refused and the report lines, with the numbering of point ids that are no point numbers
// (import/pointidnumbering.h), as the measurement import numbers them.
class CoordinatePoints {
public:
    // `numbering`: the choice the import command made; when it is off, the user is asked
    // at the first id that is no point number.
    CoordinatePoints(std::function<void(const std::string&)> report, bool controlStations,
                     const PointIdNumbering& numbering = {});

    // The line of a point read at `row` whose id is `pointId`. An id that is no point
    // number gets its number when the file has been read, if this import numbers such ids,
    // and is refused otherwise; a number that does not fit its column is refused too.
    // True when the point was taken.
    bool add(long row, std::string_view pointId, double x, double y, double z);
    // "Incomplete row nr. 12" and, when given, ": " and the reason; counted as refused.
    void refuse(long row, std::string_view reason = {});
    // The same for a row whose point id is known: a point number the id holds stays the
    // file's own (the surveyor may type the row in later), so no other id is given it.
    void refuse(long row, std::string_view reason, std::string_view pointId);
    // Any other report line.
    void report(const std::string& line) const { report_(line); }
    const std::function<void(const std::string&)>& reporter() const { return report_; }

    // After the last line: gives the waiting ids their numbers (the job's table beside
    // `output` first) and refuses the points whose id found none.
    void numberIds(const std::filesystem::path& output);
    // The report lines of the numbers given (PointIdNumberer::reportLines).
    std::vector<std::string> numberedIdLines() const { return numberer_.reportLines(); }
    // Writes the file at `output` through a temporary file, then the job's point-id table
    // beside it. False (message shown) when either could not be written.
    bool save(const std::filesystem::path& output) const;
    // Remembers the counts of this import (lastImportCounts) and gives the report's last
    // line: `failureMessage` when the file was not written, "Import successful." when no
    // row was refused, else the counts.
    std::string finish(const std::filesystem::path& output, bool saved, int failureMessage) const;

    long written() const { return written_; }
    long refused() const { return refused_; }

private:
    std::function<void(const std::string&)> report_;
    bool controlStations_;
    std::string text_; // from the header on, without the closing line
    long written_ = 0;
    long refused_ = 0;
    PointIdNumberer numberer_;
    std::vector<PendingLine> pending_;
};

// A coordinate reader that takes a file line by line, apart from the files.
class CoordinateLineReader {
public:
    virtual ~CoordinateLineReader() = default;
    // `row` counts every line of the file from 1. Hands the points to its CoordinatePoints;
    // false when reading must stop (a message has been shown).
    virtual bool readLine(long row, std::string_view line) = 0;
    // Adds the summary lines to the report, after the last line.
    virtual void finish() {}
};

// Runs a coordinate reader over the input: the file is written (header and closing line
// by its kind, see isControlStationFile) when it has at least one point, and the report
// ends in "Import successful.", the counts of imported and refused rows, or "Error at
// import.", is saved beside the output and shown with `windowTitle`. True when points were
// written and the report saved.
bool readCoordinateFile(const std::filesystem::path& input, const std::filesystem::path& output,
                        CoordinateLineReader& reader, CoordinatePoints& points, ImportReport& report,
                        const std::string& windowTitle);

} // namespace meridan
