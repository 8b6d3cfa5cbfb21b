#pragma once
// The instrument formats behind the import commands. Every reader sits behind one small
// interface; the commands' type lists map their entries onto readers through the tables
// below, and an entry whose reader is not built answers as an unknown format.

#include "core/host.h"
#include "import/linebuilder.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace meridan {

class InstrumentReader {
public:
    virtual ~InstrumentReader() = default;

    // The name meridan-cli's --format takes ("gsi", "sdr", "rec500", "recm5", "text").
    virtual std::string_view name() const = 0;

    // Reads `input` into the measurement file `output` (total-station or GPS layout)
    // through the line builder, numbering point ids as `numbering` says (see
    // import/linebuilder.h). False after a cancel or a failure that was shown.
    virtual bool importMeasurements(const std::filesystem::path& input, const std::filesystem::path& output, bool gps,
                                    const PointIdNumbering& numbering) const = 0;

    // Whether `input` looks like a file of this format (measurements in GPS or total-station
    // layout); silent. Asked before the output is chosen, so that a file of another kind is
    // refused at once. A file that cannot be read counts as one (its import says why).
    virtual bool recognises(const std::filesystem::path& /*input*/, bool /*gps*/) const { return true; }

    // Reads target coordinates into a .coo (or .cfp) file, when the format has them,
    // numbering point ids as for measurements.
    virtual bool readsCoordinates() const { return false; }
    virtual bool importCoordinates(const std::filesystem::path& /*input*/, const std::filesystem::path& /*output*/,
                                   const PointIdNumbering& /*numbering*/) const
    {
        return false;
    }
};

// The reader of that name, or nothing when it is not built.
const InstrumentReader* findInstrumentReader(std::string_view name);

// What an entry of a type list does with the coordinate output type.
enum class CoordinateOutput {
    Reader,          // the reader's coordinate reader
    RefusedWithBox,  // an information box, then the failure message
    RefusedSilently, // the failure message only
};

struct ImportFormatEntry {
    int index;                 // 1-based entry of the type list
    std::string_view reader;   // reader name; empty for the "other formats" entry
    int failureMessage;        // shown as a warning when the import fails
    CoordinateOutput coordinates;
    int refusalMessage = 0;    // the information box of RefusedWithBox
    bool plainFailureBox = false;
};

// The total-station and the GPS type lists (message 1511 resp. 1505, then 1506).
std::span<const ImportFormatEntry> totalStationFormats();
std::span<const ImportFormatEntry> gpsFormats();
// The entry of the "other formats" choice (9 and 5), which shows the open dialog again.
int otherFormatsIndex(bool gps);
const ImportFormatEntry* findImportFormat(bool gps, int index);
const ImportFormatEntry* findImportFormat(std::span<const ImportFormatEntry> formats, int index);

// The open-file dialog of the import commands: title "Import...", the entries of the type
// list whose reader is built and "other formats", the remembered format preselected, and
// the code table of the last import offered again; after "other formats" a word on how to
// ask for another format, and the dialog again. The choice's type is the entry of the full
// type list; its code table is remembered for the next import. Nothing when the user
// cancelled.
std::optional<FileChoice> chooseImportFile(bool gps);

// Remembers the format of an import that worked in the settings store, as the next
// import's preselected type.
void rememberImportFormat(bool gps, int formaat);

// The output types of the save dialog ("Measure (*.mes)", "Coordinates (*.coo)").
enum class ImportOutput { Measurements = 1, Coordinates = 2 };

// Where the import writes its report for an output path and type.
std::filesystem::path importReportPath(const std::filesystem::path& output, ImportOutput type);

// importBestand and importGPSBestand: checks that the file exists (message 599), asks for
// the output file and type, and runs the entry's reader. Gives the written file, which
// the editor then opens, or nothing after a cancel or a failure that was shown.
// `numbering` is the point-id numbering of this import (meridan-cli's --number-ids); when
// it is off, the user is asked at the first id that is no point number.
std::optional<std::filesystem::path> importBestand(const std::filesystem::path& file, int formaat,
                                                   const PointIdNumbering& numbering = {});
std::optional<std::filesystem::path> importGPSBestand(const std::filesystem::path& file, int formaat,
                                                      const PointIdNumbering& numbering = {});
// The same over a type list of the caller's: an entry whose reader is not built answers as
// an unknown format.
std::optional<std::filesystem::path> importWithFormats(std::span<const ImportFormatEntry> formats,
                                                       const std::filesystem::path& file, int formaat, bool gps,
                                                       const PointIdNumbering& numbering = {});

} // namespace meridan
