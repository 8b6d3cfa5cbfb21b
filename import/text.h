#pragma once
// Comma-separated text files: one observation per line, nine fields: point number, tc,
// lc, rc, maat, verwijsnr, then the horizontal angle, zenith angle and slope distance (gon,
// metres) or x, y, z (metres) in GPS mode. Further fields are ignored.

#include "core/pointids.h"
#include "import/linebuilder.h"

#include <filesystem>
#include <span>
#include <string_view>

namespace meridan {

class CCoo;

// Shows the project data first; false on cancel or when nothing could be imported. When
// any line had fewer than nine fields, says so in a box after the report.
bool importText(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                const PointIdNumbering& numbering = {});

// Writes the points for setting out as a text file, one line per point: the point number,
// x, y and z separated by ",", the coordinates with `decimals` decimals (1 to 4) and "." as
// the decimal point; the last field empty for an unknown height. False when the file could
// not be written.
// A point that an import numbered goes out under the instrument's own id when `ids` names it
// and it fits (instrumentPointId, import/stakeoutfile.h).
bool exportText(std::span<const CCoo> records, const std::filesystem::path& path, int decimals,
                const PointIds& ids = {});

// The line-by-line work of the text reader, apart from the files.
class TextMeasurementReader {
public:
    explicit TextMeasurementReader(LineBuilder& builder) : builder_(builder) {}

    // `row` counts every line of the file from 1.
    void readLine(long row, std::string_view line);
    bool hadShortLine() const { return hadShortLine_; }

private:
    LineBuilder& builder_;
    bool hadShortLine_ = false;
};

} // namespace meridan
