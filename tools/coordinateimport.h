#pragma once
// Coordinate import: points read from other coordinate files (text files laid out in
// columns, MOVE3 coordinate files) into a coordinate, control-station, calculation or CSV
// file, with a report of every line left out.
//
// Reading checks each record against the layout of the file it goes to, so a number that
// the target cannot hold refuses its line rather than the whole file when it is written.

#include "core/records.h"
#include "import/pointidnumbering.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::tools {

// The file kinds of the open dialog, in its order.
enum class ImportSource { ControlStations = 1, Move3 = 2, Csv = 3, Gsi = 4, Coordinates = 5, Other = 6 };
// The file kinds of the save dialog, in its order.
enum class ImportTarget { Coordinates = 1, ControlStations = 2, Calculation = 3, Csv = 4 };

// The source kind of a file by its extension (".tco" and ".cor" are MOVE3, unknown ones Other).
ImportSource importSourceOf(const std::filesystem::path& path);
// The target kind by extension; nothing for an extension the import does not write.
std::optional<ImportTarget> importTargetOf(const std::filesystem::path& path);

// Why this source cannot go into this target (a MOVE3 or GSI file holds no calculation
// fields, the GSI reader writes no CSV); empty when it can.
std::string unsupportedCombination(ImportSource source, ImportTarget target);

// The column dialog's fields as typed. A column counts from 1; a fixed value stands in for
// an empty column field.
struct ColumnImportFields {
    std::string pointColumn, xColumn, yColumn, zColumn, infoColumn;
    std::string fixedPoint, fixedX, fixedY, fixedZ, fixedInfo;
    std::string separator = ",";
    std::string infoDecimals;
    std::string tcColumn, lcColumn, rcColumn, maatColumn, verwijsColumn;
    std::string fixedTc = "90", fixedLc = "00", fixedRc = "85", fixedMaat = "1.77", fixedVerwijs = "0";
};

// The fields with which the dialog opens for a source kind.
ColumnImportFields columnImportPreset(ImportSource source);

// The first field that OK refuses: its message (1459, 1458, 1457, 1456, 1453, 1455, 1454,
// or 1875 with the calculation field named in `field`); message 0 when all pass.
struct ColumnFieldsProblem {
    int message = 0;
    std::string_view field{};
    std::string text() const; // the message as shown
};
ColumnFieldsProblem columnImportProblem(const ColumnImportFields& fields, ImportTarget target);

// The records read and the report so far (its header and the line reports, each line
// ending in CR LF); finishCoordinateImport ends it.
struct CoordinateImport {
    std::vector<CCoo> points;      // every target but a calculation
    std::vector<CCal> calculation; // a calculation target (GPS layout)
    std::string report;
    std::vector<std::string> numberedIds; // PointIdNumberer::reportLines
    long refused = 0;
    PointIdNumberer numberer; // the ids numbered, for the job's table once the target is written

    std::size_t count() const { return points.size() + calculation.size(); }
};

// Reads a text file laid out in columns with the checked dialog fields.
CoordinateImport importColumns(const std::filesystem::path& source, const std::filesystem::path& target,
                               ImportTarget targetType, const ColumnImportFields& fields);
// Reads a MOVE3 coordinate file (.tco, .cor). Names that are no point numbers are numbered
// as `numbering` says (or as the user answers) or refused; a target that is not a
// calculation is expected.
CoordinateImport importMoveCoordinates(const std::filesystem::path& source, const std::filesystem::path& target,
                                       ImportTarget targetType, const PointIdNumbering& numbering = {});

// Writes the records into a coordinate, calculation or CSV target (a control-station
// target goes through the control-station list instead), keeping a backup copy of an
// existing target when backups are on. False (message shown) when nothing was written.
bool writeImportTarget(const CoordinateImport& import, const std::filesystem::path& target, ImportTarget targetType);

// Ends the report with the shared closing line ("Import successful." when records were
// written and no line refused, else the counts, or "Error at import." when nothing was
// written), saves it at the target's report path (a backup of an old report first for a
// control-station target) and shows it; a written target gets the job's table of the ids
// numbered. False when the report could not be saved.
bool finishCoordinateImport(CoordinateImport& import, const std::filesystem::path& target, ImportTarget targetType,
                            bool written);

} // namespace meridan::tools
