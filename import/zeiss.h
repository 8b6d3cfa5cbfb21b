#pragma once
// Zeiss recorder files, line by line in two layouts:
// - Rec500: the address (1-7), the point identification (9-35), then three value blocks,
//   each a label and a value: label (37, 2) value (39, 12), label (52, 2) value (54, 13),
//   label (68, 2) value (70, 9). No units are written: gon and metres.
// - RecM5, lines beginning "For M5": the point identification (22, 27), then three blocks
//   of a label (50 + 23i, 2), a value (53 + 23i, 14) and a unit (68 + 23i, 4), i = 0, 1, 2.
// Labels read: "SD" or "D" slope distance, "Hz" horizontal angle, "V1" zenith angle, and the
// coordinates "Y" (east), "X" (north) and "Z"; other blocks (set-up values, orientation) are
// not read. The point number is the first word of the point identification when it is a
// number of at most 8 digits; the rest of the identification is the object code. Angles
// are converted to gon (from degrees, degrees-minutes-seconds or mil by the M5 unit),
// distances to metres (from feet).

#include "core/pointids.h"
#include "import/codefields.h"
#include "import/coordinatelines.h"
#include "import/fixedcolumns.h"
#include "import/linebuilder.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace meridan {

class CCoo;

// Reads the observations of a Rec500 or RecM5 file into a measurement file (total-station
// layout). Shows the project data first; false on cancel, for a file without a single
// line of either layout (message 607 shown: another vendor's file) or when nothing was
// imported.
// Whether `input` holds a line of a Zeiss format; silent. A file that cannot be read counts
// as one (its import then says why).
bool isZeissFile(const std::filesystem::path& input);

bool importRecMeasurements(const std::filesystem::path& input, const std::filesystem::path& output,
                           const PointIdNumbering& numbering = {});

// Writes the coordinate lines (X, Y, Z) into a coordinate file (or a control-station file
// when the output ends in "cfp") with its own report beside it; a line without Z is a
// point of unknown height.
bool importRecCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                          const PointIdNumbering& numbering = {});

// Writes the points for setting out as Rec500 coordinate lines, as the recorder writes
// them: the address (the running line number, at least four digits, right-aligned in 7), the point
// number right-aligned in (19, 17), then the blocks "X" north (37: label, 39: value of 12),
// "Y" east (52, 54: 13) and "Z" height (68, 70: 9), with 3 decimals; no Z block for an
// unknown height. A value that does not fit its field is refused: nothing is written and
// the message names the point. False then, or when the file could not be written.
// A point that an import numbered goes out under the instrument's own id when `ids` names it
// and it fits (instrumentPointId, import/stakeoutfile.h).
bool exportRec500(std::span<const CCoo> records, const std::filesystem::path& path, const PointIds& ids = {});

// One line of either layout as the readers use it.
struct ZeissLine {
    enum class Kind {
        Skipped,  // a blank or too short line, or the closing "END"
        Values,   // a line of either layout; see the marks below
        Invalid,  // longer than its layout, no address, or a value that is no number
    };
    Kind kind = Kind::Skipped;
    bool m5 = false;
    std::string_view pointId; // first word of the point identification
    std::string_view code;    // the rest of it
    // Angles in gon, distances and coordinates in metres; x east, y north.
    double hz = 0, V = 0, sd = 0, x = 0, y = 0, z = 0;
    bool hasHz = false, hasV = false, hasSd = false, hasX = false, hasY = false, hasZ = false;
    bool unitsDeclared = true; // false for a value without a unit (every Rec500 value)
    std::string reason;        // why an Invalid line is refused, when there is more to say

    bool isObservation() const { return hasHz || hasV || hasSd; }
    bool isCoordinates() const { return hasX || hasY || hasZ; }
};

// Recognises and reads one line.
class ZeissParser {
public:
    ZeissLine parse(std::string_view line);
    // Whether the line is one of either layout (a Rec500 line with its address, or "For M5").
    static bool isZeissLine(std::string_view line);

private:
    void readBlock(std::string_view label, std::string_view value, std::string_view unit, ZeissLine& result) const;

    FixedColumns columns_;
};

// The line-by-line work of the measurement reader, apart from the files.
class ZeissMeasurementReader {
public:
    explicit ZeissMeasurementReader(LineBuilder& builder) : builder_(builder) {}

    // `row` counts every line of the file from 1.
    void readLine(long row, std::string_view line);
    // The summary lines of the report; call before finishImport.
    void finish();

private:
    LineBuilder& builder_;
    ZeissParser parser_;
    bool undeclaredUnitsReported_ = false;
    long withoutObservation_ = 0;
};

// The line-by-line work of the coordinate reader: every line with coordinates appends one
// line (with CR LF) to `text`; report lines go to `report`.
class ZeissCoordinateReader final : public CoordinateLineReader {
public:
    explicit ZeissCoordinateReader(CoordinatePoints& points) : points_(points) {}

    bool readLine(long row, std::string_view line) override;
    void finish() override;

private:
    CoordinatePoints& points_;
    ZeissParser parser_;
    bool undeclaredUnitsReported_ = false;
    long withoutCoordinates_ = 0;
};

} // namespace meridan
