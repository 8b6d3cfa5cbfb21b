#pragma once
// Leica GSI files, GSI8 and GSI16: the measurement reader (one measurement record per
// measurement block, through the line builder) and the coordinate reader (one coordinate
// line per measurement block with target coordinates, into a .coo or .cfp file).

#include "core/pointids.h"
#include "import/coordinatelines.h"
#include "import/gsiword.h"
#include "import/linebuilder.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace meridan {

class CCoo;

// Reads a GSI file into a measurement file: total-station mode takes horizontal angle,
// zenith angle and slope distance (words 21, 22, 31), GPS mode x, y, z (81, 82, 83).
// Shows the project data first; false on cancel or when nothing could be imported.
bool importGsiMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                           const PointIdNumbering& numbering = {});

// Whether `input` holds a GSI block of measurements or codes (type 11 or 41); silent. A file
// that cannot be read counts as one (its import then says why).
bool isGsiFile(const std::filesystem::path& input);

// Reads the target coordinates of a GSI file into a coordinate file, or a control-station
// file when the output ends in "cfp", numbering point ids as `numbering` says (see
// import/pointidnumbering.h). Writes and shows its own report beside the output.
bool importGsiCoordinates(const std::filesystem::path& input, const std::filesystem::path& output,
                          const PointIdNumbering& numbering = {});

// Writes the points for setting out, one measurement block per point: "11", the block
// number (the running number of the point, four digits, 0000 following 9999), "+" and
// the point number; then x (word 81), y (82) and, for a known height, z (83) in
// millimetres (information "..10"), each with its sign; every word zero-padded to 8
// digits, or 16 with `gsi16` (those lines start with "*"); a trailing blank and CR LF.
// A point whose number or coordinate needs more digits than a word holds (a coordinate of
// 100 km or more in GSI8) is refused: nothing is written and the message names the point.
// False then, or when the file could not be written. A point that an import numbered goes
// out under the instrument's own id when `ids` names it and it fits (instrumentPointId).
bool exportGsi(std::span<const CCoo> records, const std::filesystem::path& path, bool gsi16, const PointIds& ids = {});

// The block-by-block work of the measurement reader, apart from the files, so that tests
// and the fuzzer can feed it lines.
class GsiMeasurementReader {
public:
    GsiMeasurementReader(LineBuilder& builder, bool gps);

    void readLine(std::string_view line);
    // The report line of word indices that were met but not read; call before finishImport.
    void finish();

    const GsiParser& parser() const { return parser_; }

private:
    void readCodeBlock(std::string_view block);
    void readMeasurementBlock(std::string_view block);

    LineBuilder& builder_;
    bool gps_;
    GsiParser parser_;
    bool codeBlock_ = false;  // a code block was read (codes carry over from then on)
    int codeBlockCount_ = 0;  // code blocks since the last measurement block
};

// The block-by-block work of the coordinate reader: each measurement block with x and y
// is one point.
class GsiCoordinateReader final : public CoordinateLineReader {
public:
    explicit GsiCoordinateReader(CoordinatePoints& points);

    // `row` is not used: a GSI block carries its own row number.
    bool readLine(long row, std::string_view line) override;

private:
    CoordinatePoints& points_;
    GsiParser parser_;
};

} // namespace meridan
