#pragma once
// TDS raw files (.rw5): records of ","-separated items, each a two-letter label and its
// value, and a description behind "--". Read:
// - MO (also written as a note "--MO,..."): the units, UN distance (0 feet, 1 metres,
//   2 US survey feet) and AU angle (0 degrees-minutes-seconds, 1 gon);
// - BK: the backsight of the set-up, BS its azimuth, or BC its circle reading when BS has
//   no value;
// - SS side shots and the face I / face II sets BD, BR (backsight) and FD, FR (foresight):
//   the point FP (or BP), the horizontal angle as an azimuth AZ or as an angle right AR
//   from the backsight, the zenith angle ZE and the slope distance SD. The description
//   holds tc+lc+rc+maat+verwijsnr.
// The scale factor SF of the mode record is not applied: the distances stay as measured,
// and a factor other than 1 is named in the report. Other records and notes are not read. A file without MO is read in gon and metres,
// and the report says so.

#include "import/codefields.h"
#include "import/linebuilder.h"
#include "import/units.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace meridan {

// Reads the observations of a raw file into a measurement file through the line builder.
// Shows the project data first; false on cancel or when nothing was imported.
bool importTds(const std::filesystem::path& input, const std::filesystem::path& output,
               const PointIdNumbering& numbering = {});

// The line-by-line work of the reader, apart from the files.
class TdsReader {
public:
    explicit TdsReader(LineBuilder& builder) : builder_(builder) {}

    // `row` counts every line of the file from 1.
    void readLine(long row, std::string_view line);
    // The summary lines of the report; call before finishImport.
    void finish();

private:
    void readUnits(std::string_view record);
    void readBacksight(long row, std::string_view record);
    void readObservation(long row, std::string_view line);

    LineBuilder& builder_;
    AngleUnit angleUnit_ = AngleUnit::Gon;
    DistanceUnit distanceUnit_ = DistanceUnit::Metres;
    bool unitsDeclared_ = false;
    bool unitsReported_ = false;
    bool hasBacksight_ = false;
    double backAzimuth_ = 0; // gon
};

} // namespace meridan
