#pragma once
// The topography export: the enabled records of a calculation through the code checks, the
// detail computation, the construction pass and the DXF writers, with every side file of
// the run and the process report. One driver for the 2D topographic drawing and the 3D wire
// model; the editor's commands and `meridan-cli topo` call it.
//
//     TopographyRun run;
//     run.calFile = calPath;  run.dxfFile = chosenDxf;  run.is3D = false;
//     run.drawing = drawingSettings;       // as left in CAL_Draw (tree names count in 3D too)
//     run.wireModel = wireModelSettings;   // as left in UTL_Scale
//     run.conversion = confirmedList;      // only when the conversion list was confirmed
//     run.detail.missing = MissingControlFile::offerToCompute;
//     run.progress = [&](TopographyStage stage) { ... };
//     exportTopography(enabledRecords, projectData, run);
//
// Side files (extensions replaced without regard to case): job.cal gives job.cpt, job.pro,
// job.sor (2D) or job.sor3D (3D), job.blo (the name without its one or two trailing digits)
// and reads job.attr; the drawing plan.dxf gives plan_attr.csv and the report plan.dxflog.

#include "core/records.h"
#include "drawing/layerconversion.h"
#include "drawing/topographysettings.h"
#include "jobs/detailjob.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace meridan {

// The stages of a run, in order, for a progress indication; `done` comes once everything is
// written, before the report is shown.
enum class TopographyStage { detailPoints, sideFiles, constructions, attributes, drawing, report, done };

// The options that travel with one run.
struct TopographyRun {
    std::filesystem::path calFile; // the calculation; the side files go beside it
    std::filesystem::path dxfFile; // the drawing
    bool is3D = false;             // the wire model instead of the topographic drawing
    TopographySettings drawing;    // 2D options; its tree-name option counts for 3D too
    WireModelSettings wireModel;   // 3D options
    // The conversion list when the user confirmed it for this run (`conversionActive`);
    // nothing: layer codes as they are.
    std::optional<LayerConversionList> conversion;
    // The control files and how a missing one is handled.
    DetailJobOptions detail;
    // Called as each stage begins.
    std::function<void(TopographyStage)> progress;
};

enum class TopographyOutcome {
    stopped, // a message has been shown; the side files written so far stay
    written, // the drawing was written whole, the report saved and shown
};

// `records`: the enabled calculation records in document order; `project`: the document's
// project data. Shows the report with "Openen in CAD" only for a drawing written whole.
TopographyOutcome exportTopography(std::span<const CCal> records, const CProjectSettings& project,
                                   const TopographyRun& run);

// The report file of a drawing: the DXF path with "log" appended (plan.dxf gives plan.dxflog).
std::filesystem::path topographyReportPath(const std::filesystem::path& dxfFile);

} // namespace meridan
