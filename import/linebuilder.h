#pragma once
// The line builder that every instrument reader shares: it takes one decoded observation
// at a time, validates it into a measurement record, collects attribute records, keeps the
// import report, and at the end writes the measurement file (.mes), the attribute side
// file (.attr) and the report (.meslog) and shows the report.
//
// One import runs at a time: a reader creates a LineBuilder, calls startImport, feeds it,
// and ends with finishImport; clearImport (also run by the destructor) empties it on every
// way out. Angles in gon, distances and coordinates in metres.

#include "core/recordfiles.h"
#include "core/records.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

class LineBuilder {
public:
    LineBuilder() = default;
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

    // One observation: a, b, c are the horizontal angle, the zenith angle and the slope
    // distance, or x, y, z in GPS mode; ppm (rounded half to even) and mm (millimetres)
    // are ignored in GPS mode. A refused observation becomes a report line.
    void addMeasurement(long row, long puntnr, std::string_view tc, std::string_view lc, std::string_view rc,
                        std::string_view maat, std::string_view verwijsnr, double a, double b, double c, double ppm,
                        double mm);

    // "Incomplete row nr. 12" and, when given, ": " and the reason.
    void logIncompleteRow(long row, std::string_view reason);
    // Any other line of the report (without line end).
    void addReportLine(std::string_view line);

    // An attribute record whose point number the caller has set.
    void addAttributes(CAttr attributes);

    // Writes the measurement file (when any observation was accepted), then the attribute
    // file, then the report file, and shows the report. True when the measurement file
    // (and the attribute file, when there are attributes) and the report were written.
    bool finishImport();

    // Empties both lists and the report.
    void clearImport();

    const std::string& report() const { return report_; }
    const std::vector<CMes>& measurements() const { return measurements_; }
    const CProjectSettings& projectData() const { return project_; }
    bool gps() const { return gps_; }

private:
    std::filesystem::path outputPath_;
    bool gps_ = false;
    std::string windowTitle_;
    std::string report_;
    std::vector<CMes> measurements_;
    std::vector<CAttr> attributes_;
    CProjectSettings project_;
};

// The report title of the instrument readers: "Report of gsi-import of ", the input path,
// " to ", the output path.
std::string importReportTitle(const std::filesystem::path& input, const std::filesystem::path& output);

// A side file of an import output: the output path with its extension ".mes" (or, for a
// coordinate output, ".coo" / ".cfp") replaced by `extension`; a path without such an
// extension gets `extension` appended.
std::filesystem::path importSidePath(const std::filesystem::path& output, std::string_view extension);

// The report of a coordinate import: the output path with "log" after its extension
// (job.coo gives job.coolog, job.cfp job.cfplog).
std::filesystem::path coordinateReportPath(const std::filesystem::path& output);

} // namespace meridan
