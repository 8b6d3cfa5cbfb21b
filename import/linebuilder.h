#pragma once
// The line builder that every instrument reader shares: it takes one decoded observation
// at a time, validates it into a measurement record, collects attribute records, keeps the
// import report, and at the end writes the measurement file (.mes), the attribute side
// file (.attr) and the report (.meslog) and shows the report.
//
// One import runs at a time: a reader creates a LineBuilder, calls startImport, feeds it,
// and ends with finishImport; clearImport (also run by the destructor) empties it on every
// way out. Angles in gon, distances and coordinates in metres.
//
// Point ids. A reader hands the id of an observation as the instrument wrote it to the
// addMeasurement that takes a text, and attributes of that observation to
// addAttributesOfLastMeasurement; the builder turns the id into a point number. An id
// that is a whole number of at most 8 digits is that number. Any other id (letters, or a
// longer number) is refused as an incomplete row, unless the import numbers such ids
// (the PointIdNumbering the builder is made with): then each such id gets a free point
// number, counting up from the option's first number and skipping every number the file's own ids use, the same
// number for the same id throughout the file. When the option is off, the builder asks
// the user once per import, at the first such id (Host::editPointIdNumbering, with the
// choice remembered in the settings). The numbers are given when the import finishes
// (only then are all the file's numbers known). The table of ids and numbers goes into
// the report and into the job's .ids file beside the measurement (core/pointids.h). A
// new reader needs nothing more than to hand the id as text.
//
// Memory. Accepted observations are kept as the lines of the measurement file and go to
// a temporary file beside the output in blocks as they come, so that an import of any size
// holds little more than one block; finishImport renames it over the output. Once an id
// waits for a number the lines from there on stay in memory until the numbers are given.

#include "core/recordfiles.h"
#include "core/records.h"
#include "core/textfile.h"
#include "import/codefields.h"
#include "import/codetable.h"
#include "import/importreport.h"
#include "import/pointidnumbering.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

class LineBuilder {
public:
    // `numbering`: the choice the import command made for this import (meridan-cli's
    // --number-ids); when it is off, the user is asked at the first such id.
    explicit LineBuilder(const PointIdNumbering& numbering = {}) : numberer_(numbering) { cancelled_ = false; }
    ~LineBuilder() { clearImport(); }
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;

    // Opens the import: the report starts with the title, the date and time, the program
    // and its version and an empty line; the project data are those of a new document
    // for `outputPath` in the given layout. The report window shows `windowTitle`, or the
    // title when none is given.
    void startImport(const std::filesystem::path& outputPath, bool gps, const std::string& title,
                     const std::string& windowTitle = {});

    // Shows the project data for the user to complete (the project-data dialog). False
    // when the user cancelled: the reader then reads nothing and fails.
    bool askProjectData();
    // Whether the user cancelled the project data of the latest import. Imports run one
    // at a time, so the import command can tell a cancel (no message) from a failure.
    static bool lastImportCancelled() { return cancelled_; }

    // One observation: a, b, c are the horizontal angle, the zenith angle and the slope
    // distance, or x, y, z in GPS mode; ppm (rounded half to even) and mm (millimetres)
    // are ignored in GPS mode. A refused observation becomes a report line.
    // True when the observation was accepted.
    bool addMeasurement(long row, long puntnr, std::string_view tc, std::string_view lc, std::string_view rc,
                        std::string_view maat, std::string_view verwijsnr, double a, double b, double c, double ppm,
                        double mm);
    // The same with the point id as the instrument wrote it (see Point ids above).
    bool addMeasurement(long row, std::string_view pointId, std::string_view tc, std::string_view lc,
                        std::string_view rc, std::string_view maat, std::string_view verwijsnr, double a, double b,
                        double c, double ppm, double mm);
    // Whether the id will become a point number: a number of at most 8 digits, or any id
    // when this import numbers ids (the user may be asked here). For a reader that holds an
    // observation before handing it on and wants to refuse it at once (with
    // refusedPointIdReason, import/pointid.h).
    bool acceptsPointId(long row, std::string_view pointId);

    // "Incomplete row nr. 12" and, when given, ": " and the reason.
    void logIncompleteRow(long row, std::string_view reason);
    // The same for a row whose point id is known: a point number the id holds stays the
    // file's own (the surveyor may type the row in later), so no other id is given it.
    void logIncompleteRow(long row, std::string_view reason, std::string_view pointId);
    // Any other line of the report (without line end).
    void addReportLine(std::string_view line);
    // A line naming readings or records that were read but are not imported: the report
    // then ends with the counts, not "Import successful.". `count` of them, one line.
    void reportLeftOut(std::string_view line, long count = 1);
    // Left out without a line of their own (a reader names them in one line at the end).
    void countLeftOut(long count) { leftOut_ += count; }

    // Codes as the instrument wrote them (import/codefields.h makeCodesHoldable): the
    // import's code table, when it runs with one, codes the row from its description.
    void applyCodeTable(CodeFields& codes)
    {
        if (codeTableUse_)
            codeTableUse_->apply(codes);
    }
    // Texts of a row's codes that the row cannot hold (none: the row's codes all fit): they
    // become attribute values of the point of the next observation accepted (after the
    // attributes the file gives it). A refused observation drops them.
    void keepDroppedCodes(std::vector<std::string> texts) { droppedCodes_ = std::move(texts); }
    // The job's attribute file that finishImport writes.
    std::filesystem::path attributeFile() const;

    // An attribute record whose point number the caller has set.
    void addAttributes(CAttr attributes);
    // An attribute record of the last accepted observation: it gets that point number.
    void addAttributesOfLastMeasurement(CAttr attributes);

    // Writes the measurement file (when any observation was accepted), then the attribute
    // file, then the report file, and shows the report. True when the measurement file
    // (and the attribute file, when there are attributes) and the report were written.
    // The report ends in "Import successful." only when no row was refused; otherwise it
    // says how many rows were imported and how many refused (lastImportCounts). Numbered
    // point ids are listed in the report and the job's .ids file is brought up to date.
    bool finishImport();

    // Empties the lists and the report and drops an unfinished measurement file.
    void clearImport();

    const std::string& report() const { return report_; }
    // Observations accepted so far, and the latest of them.
    long acceptedCount() const { return accepted_; }
    const CMes& lastMeasurement() const { return observations_[lastSlot_]; }
    const CProjectSettings& projectData() const { return project_; }
    // For a reader that finds project data in the file (a job name, an instrument): it
    // fills them in here after startImport, and askProjectData shows them to the user.
    CProjectSettings& projectData() { return project_; }
    bool gps() const { return gps_; }

private:
    bool acceptMeasurement(long row, long puntnr, std::string_view tc, std::string_view lc, std::string_view rc,
                           std::string_view maat, std::string_view verwijsnr, double a, double b, double c,
                           double ppm, double mm);
    void keepDroppedCodesOfLast();
    void numberPointIds();
    void writeRecordBlock();
    bool validCodes(std::string_view tc, std::string_view lc, std::string_view rc, std::string_view maat,
                    std::string_view verwijsnr);

    std::filesystem::path outputPath_;
    bool gps_ = false;
    std::string windowTitle_;
    std::string report_;
    // The latest accepted observation and the one being validated, which takes the other
    // slot: accepting it is a change of slot, not a copy.
    std::array<CMes, 2> observations_;
    std::size_t lastSlot_ = 0;
    // The code texts (tc, lc, rc, maat, verwijsnr) last validated, their fields in
    // `codeFields_` and whether they were accepted: files repeat them from one observation
    // to the next, so the same texts are neither validated nor formatted again.
    std::array<std::string, 5> codeTexts_;
    CMes codeFields_;
    CMesCodeFields codeFieldsText_; // as the measurement lines write them
    bool codesAccepted_ = false;
    bool codesValidated_ = false;
    long accepted_ = 0;
    std::string records_;  // measurement lines (CR LF) not yet in the file
    std::size_t lastLineStart_ = 0; // of the latest accepted observation in records_
    std::optional<TextFileWriter> file_; // opened with the first block
    bool fileFailed_ = false;
    std::vector<CAttr> attributes_;
    CProjectSettings project_;

    PointIdNumberer numberer_;
    long refused_ = 0;
    long leftOut_ = 0;
    std::vector<PendingLine> pendingMeasurements_; // offsets in records_
    bool lastPending_ = false; // the latest accepted observation waits for a number
    // (index in attributes_, index in numberer_) waiting for a number
    std::vector<std::pair<std::size_t, std::size_t>> pendingAttributes_;
    std::vector<std::string> droppedCodes_; // of the row being read
    bool lastHasDroppedCodes_ = false;      // attributes_.back() holds them for the latest observation
    std::optional<CodeTableUse> codeTableUse_;
    static inline bool cancelled_ = false;
};

// The report title of an instrument reader: its own title message ("Report of gsi-import
// of ", message 854, unless the reader names itself otherwise), the input path, " to ",
// the output path.
std::string importReportTitle(const std::filesystem::path& input, const std::filesystem::path& output,
                              int titleMessage = 854);

// A side file of an import output: the output path with its extension ".mes" (or, for a
// coordinate output, ".coo" / ".cfp") replaced by `extension`; a path without such an
// extension gets `extension` appended.
std::filesystem::path importSidePath(const std::filesystem::path& output, std::string_view extension);

// The report of a coordinate import: the output path with "log" after its extension
// (job.coo gives job.coolog, job.cfp job.cfplog).
std::filesystem::path coordinateReportPath(const std::filesystem::path& output);

} // namespace meridan
