#pragma once
// Topcon FC-6 / GTS-7 files.
//
// Total-station files: one record per line, a keyword in the first 8 characters and its
// data behind it ("SS      100,1.500,12#34#51#7"). Read:
// - SS  a point: id, measure, then either one code (the GTS-7 record of three fields) or
//       tc, lc, rc[, measure], verwijsnr ("#" and "!" count as ","; the text after a
//       back-quote belongs behind the second field);
// - SD  hz, V, slope distance of the SS before it; HV hz, V (no distance);
// - BS  the backsight of a set-up: an SD or HV after it is a backsight reading, which the
//       measurement file cannot hold as such: the report names it with its values;
// - UNITS the distance unit (M metres, F feet) and the angle unit (D degrees as
//       DDD.MMSS, G gon); a file without UNITS is read in gon and metres and the report
//       says so;
// - JOB, NAME, INST, NOTE the project data (description, names, instrument, remarks),
//       shown to the user in the project-data dialog after reading;
// - STN, XYZ, BKB (set-up and coordinate records) are counted in the report; DATE,
//       SCALE, TEMP and the product lines (FC-6A, Topcon, TopSURV) are accepted.
// Any other keyword is reported as an unknown row.
//
// GPS point files (.pnt): lines of five ","-separated fields, point, x, y, z and a code
// read as the codes of an SS record (measure 0); x, y, z in metres.
//
// A file in which no line is of this kind (another Topcon format, another vendor's file)
// is refused with the unknown-format message before anything is asked or written.

#include "import/codefields.h"
#include "import/linebuilder.h"
#include "import/units.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace meridan {

// Reads the file through the line builder, then shows the project data taken from it;
// false on cancel, for a file of another format, or when nothing was imported.
// Whether `input` holds a line of a Topcon job (a known record keyword) or, for GPS, of a
// point file; silent. A file that cannot be read counts as one (its import then says why).
bool isTopconFile(const std::filesystem::path& input, bool gps);

bool importTopcon(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                  const PointIdNumbering& numbering = {});

// The line-by-line work of the reader, apart from the files.
class TopconReader {
public:
    TopconReader(LineBuilder& builder, bool gps) : builder_(builder), gps_(gps) {}

    // `row` counts every line of the file from 1.
    void readLine(long row, std::string_view line);
    // The summary lines of the report; call before finishImport.
    void finish();
    // Whether any line was a record of this format.
    bool recognised() const { return recognised_; }

private:
    enum class Previous { None, Point, Backsight, Other };

    void readPointLine(long row, std::string_view line);
    // False when the record is not valid (reported) or its keyword unknown.
    bool readRecord(long row, std::string_view keyword, std::string_view data);
    bool readPoint(long row, std::string_view data);
    bool readObservation(long row, std::string_view data, bool withDistance);
    void readUnits(std::string_view data);

    LineBuilder& builder_;
    bool gps_;
    bool recognised_ = false;
    AngleUnit angleUnit_ = AngleUnit::Gon;
    DistanceUnit distanceUnit_ = DistanceUnit::Metres;
    bool unitsDeclared_ = false;
    bool unitsReported_ = false;
    Previous previous_ = Previous::None;
    std::string pointId_;
    CodeFields codes_;
    std::string backsightId_;
    long withoutObservation_ = 0;
};

} // namespace meridan
