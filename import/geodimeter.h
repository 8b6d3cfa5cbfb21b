#pragma once
// Geodimeter job files: one "label=value" per line. Labels read:
//   2 station (closes the observation before it), 5 point id (opens an observation and
//   closes the one before it), 7 or 17 horizontal angle (face I), 24 horizontal angle of
//   face II, 8 zenith angle, 9 slope distance (closes the observation), 11 horizontal
//   distance, 20 prism constant in mm and 30 ppm (both kept until changed), 23 units,
//   90-94 the codes tc, lc, rc, maat and verwijsnr, 37, 38, 39 the coordinates (below).
// Units (label 23, four digits): the first the angle unit (1 gon, 2 degrees-minutes-
// seconds, 3 decimal degrees, 4 mil), the second the distance unit (1 metres, 2 feet).
// A file without label 23 is read in gon and metres, and the report says so. The report
// lists the other labels met (the set-up's instrument height 3 and backsight bearing 21
// among them), which the measurement file does not hold.

#include "core/pointids.h"
#include "import/codefields.h"
#include "import/coordinatelines.h"
#include "import/linebuilder.h"
#include "import/units.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace meridan {

class CCoo;

// The coordinate labels of the instrument's label list: north (our y) first, then east
// (our x) and the height. The readers and the writer of this file take them from here.
inline constexpr int kGeodiNorthLabel = 37;
inline constexpr int kGeodiEastLabel = 38;
inline constexpr int kGeodiHeightLabel = 39;

// Reads the observations of a job file into a measurement file through the line builder.
// Shows the project data first; false on cancel or when nothing was imported.
bool importGeodiMeasurements(const std::filesystem::path& input, const std::filesystem::path& output,
                             const PointIdNumbering& numbering = {});

// Writes the points of labels 37, 38, 39 into a coordinate (or control-station) file,
// numbering point ids as `numbering` says (see import/pointidnumbering.h). A point ends
// at its height; a point with north and east but no height ends at the next point id (or
// the end of the file) with its height unknown.
bool importGeodiCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                            const PointIdNumbering& numbering = {});

// Writes the points for setting out as an area file: per point the lines "5=" point
// number, "37=" north, "38=" east and, for a known height, "39=" height, in metres with 3
// decimals. False when the file could not be written.
// A point that an import numbered goes out under the instrument's own id when `ids` names it
// and it fits (instrumentPointId, import/stakeoutfile.h).
bool exportGeodimeter(std::span<const CCoo> records, const std::filesystem::path& path, const PointIds& ids = {});

// One line split into label and value; `valid` is false for a line without "=" or with
// a ",".
struct GeodiLine {
    bool valid = false;
    int label = -1;
    std::string_view value;
};
GeodiLine parseGeodiLine(std::string_view line);

// The code of label 90 as the instrument pads it: "001234" gives "1234", "0012" "12".
std::string geodiTargetCode(std::string_view value);

// The units of the file as label 23 declares them.
struct GeodiUnits {
    AngleUnit angle = AngleUnit::Gon;
    DistanceUnit distance = DistanceUnit::Metres;
    bool declared = false;
};

// The line-by-line work of the measurement reader, apart from the files.
class GeodiMeasurementReader {
public:
    explicit GeodiMeasurementReader(LineBuilder& builder) : builder_(builder) {}

    // `row` counts every line of the file from 1.
    void readLine(long row, std::string_view line);
    // Writes the last observation and the summary lines; call before finishImport.
    void finish();

private:
    void readUnits(std::string_view value);
    bool readAngle(long row, std::string_view value, double& angle);
    bool readDistance(long row, std::string_view value, double& distance);
    void close();
    void reset();

    LineBuilder& builder_;
    GeodiUnits units_;
    bool unitsReported_ = false;
    // The observation being read.
    bool open_ = false;
    long row_ = 0;
    std::string pointId_;
    CodeFields codes_;
    double hz_ = 0, hzFaceTwo_ = 0, V_ = 0, sd_ = 0, hd_ = 0;
    bool hasHz_ = false, hasHzFaceTwo_ = false, hasV_ = false, hasSd_ = false, hasHd_ = false;
    bool incomplete_ = false;
    double ppm_ = 0, mm_ = 0;
    long withoutObservation_ = 0;
    long fromHorizontalDistance_ = 0;
    std::set<int> notRead_; // labels met that carry nothing for the measurement file
};

// The line-by-line work of the coordinate reader.
class GeodiCoordinateReader final : public CoordinateLineReader {
public:
    explicit GeodiCoordinateReader(CoordinatePoints& points) : points_(points) {}

    bool readLine(long row, std::string_view line) override;
    // The last point when it has no height.
    void finish() override;

private:
    void closeWithoutHeight();

    CoordinatePoints& points_;
    GeodiUnits units_;
    long pointRow_ = 0; // where the point's id was read
    std::string pointId_;
    double x_ = 0, y_ = 0;
    bool hasX_ = false, hasY_ = false;
};

} // namespace meridan
