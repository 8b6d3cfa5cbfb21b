#pragma once
// Sokkia SDR files, the record layouts of the SDR2x (version 2) and SDR33 data collectors.
// A line is a record: its type in characters 1-2, a derivation code in 3-4, then fixed
// columns counted in characters. The readers take
//   00 header       the version digit (8) and the unit digits (41-46): angle unit, distance
//                   unit, pressure, temperature, coordinate order, vertical-angle reference;
//   08 coordinates  point id and three coordinates in the order the header declares;
//   09 observation  target point id, slope distance, vertical angle, horizontal angle;
//   13 note         with derivation code "AT": the five code notes of an observation.
// Angles are converted to gon (zenith angles), distances to metres, x is always east.

#include "core/pointids.h"
#include "import/codefields.h"
#include "import/coordinatelines.h"
#include "import/fixedcolumns.h"
#include "import/linebuilder.h"
#include "import/units.h"

#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace meridan {

class CCoo;

// Reads an SDR file into a measurement file: total-station mode takes the observations
// (09), GPS mode the coordinates (08) as x, y, z. Shows the project data first; false on
// cancel, for a file without a single SDR record (message 607 shown: another vendor's
// file) or when nothing was imported.
// Whether `input` holds an SDR header or record; silent. A file that cannot be read counts
// as one (its import then says why).
bool isSdrFile(const std::filesystem::path& input);

bool importSdrMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                           const PointIdNumbering& numbering = {});

// Writes the coordinate records (08) into a coordinate file (or a control-station file
// when the output ends in "cfp") with its own report beside it; a blank height is an
// unknown one.
bool importSdrCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                          const PointIdNumbering& numbering = {});

// Writes the points for setting out in the SDR33 layout: a header of version 3 with its
// date and time, angles in gon, distances in metres and the coordinates north before east;
// then one keyed-in coordinate record ("08KI") per point: the point number right-aligned
// in 16 characters, north, east and height left-aligned in 16 with 4 decimals (blank for
// an unknown height), and an empty code field. A value that does not fit its field is
// refused: nothing is written and the message names the point. False then, or when the
// file could not be written.
// A point that an import numbered goes out under the instrument's own id when `ids` names it
// and it fits (instrumentPointId, import/stakeoutfile.h).
bool exportSdr(std::span<const CCoo> records, const std::filesystem::path& path, const PointIds& ids = {});

// One record of the file as the readers use it.
struct SdrRecord {
    enum class Kind {
        Skipped,            // shorter than 4 characters, or a note that is a remark
        Header,
        UnsupportedVersion, // a header of a version other than 2 or 3
        Coordinates,        // 08
        Observation,        // 09
        CodeNote,           // 13 with derivation code "AT"
        Invalid,            // a record of those types that is longer than its layout
        NotRead,            // any other record
    };
    Kind kind = Kind::Skipped;
    int type = -1;           // record type; -1 when characters 1-2 are no number
    std::string_view pointId;
    // Coordinates: x (east), y (north), z in metres. Observation: horizontal angle and
    // zenith angle in gon, slope distance in metres. A blank field gives no value.
    double a = 0, b = 0, c = 0;
    bool hasA = false, hasB = false, hasC = false;
    std::string_view noValue; // the text of a field that holds no number, if any
    std::string_view code;    // the record's own code field
    std::string_view note;    // the text of a code note
};

// Reads records line by line; keeps the header's version and units for the records after it.
class SdrParser {
public:
    // `report` takes report lines about the units (without line end).
    explicit SdrParser(std::function<void(const std::string&)> report);

    // `noteIndex` is the number of code notes already read for the current observation (the
    // fifth note is wider than the first four).
    SdrRecord parse(std::string_view line, int noteIndex = 0);

private:
    void readHeader();
    bool shortLayoutInUse() const { return version_ == 2; }
    void useUndeclaredUnits();
    bool readNumber(std::size_t start, std::size_t count, double& value, bool& present, SdrRecord& record) const;
    bool readAngle(std::size_t start, std::size_t count, double& value, bool& present, SdrRecord& record) const;

    std::function<void(const std::string&)> report_;
    FixedColumns columns_;
    int version_ = 0; // 0 until a header was read
    bool unitsKnown_ = false;
    AngleUnit angleUnit_ = AngleUnit::Gon;
    DistanceUnit distanceUnit_ = DistanceUnit::Metres;
    bool eastFirst_ = false;      // coordinate order east-north (else north-east)
    bool horizonAngles_ = false;  // vertical angles from the horizon (else zenith angles)
};

// The record-by-record work of the measurement reader, apart from the files.
class SdrMeasurementReader {
public:
    SdrMeasurementReader(LineBuilder& builder, bool gps);

    // `row` counts every line of the file from 1. False when reading must stop: a header of
    // an unsupported version (message 1435 has been shown).
    bool readLine(long row, std::string_view line);
    // Closes the last observation and adds the summary lines; call before finishImport.
    void finish();

private:
    enum class Pending { None, Observation, Other };
    void closePending();
    void startRecord(long row);

    LineBuilder& builder_;
    bool gps_;
    SdrParser parser_;
    Pending pending_ = Pending::None;
    long pendingRow_ = 0;
    std::string pointId_; // as written: the line builder makes it a point number
    double a_ = 0, b_ = 0, c_ = 0;
    std::string code_;
    CodeFields notes_;
    int noteCount_ = 0;
    long firstNoteRow_ = 0;
    long withoutNotes_ = 0;
    std::set<int> notRead_;
};

// The record-by-record work of the coordinate reader: every coordinate record appends one
// line (with CR LF) to `text`; report lines go to `report`.
class SdrCoordinateReader final : public CoordinateLineReader {
public:
    explicit SdrCoordinateReader(CoordinatePoints& points);

    // False when reading must stop (unsupported version; message 1435 has been shown).
    bool readLine(long row, std::string_view line) override;

private:
    CoordinatePoints& points_;
    SdrParser parser_;
};

} // namespace meridan
