// meridan-cli topo: the topography export of a calculation, the 2D topographic drawing or
// (--3d) the 3D wire model, with every side file of the run and the process report. The
// options are the fields of the drawing settings and the wire-model settings, with the
// dialogs' defaults and checks; prints the report's path, then the drawing's.

#include "cli/calculationfile.h"
#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/detailjob.h"
#include "cli/fileoptions.h"
#include "cli/recordfailurehost.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/settings.h"
#include "drawing/layerconversion.h"
#include "jobs/topographyexport.h"

#include <iostream>
#include <map>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it.
int runTopo(const std::vector<std::string>& args);

// Registered under the name runTopo passes to findCommand; the usage starts with the shared
// detail-job options.
const CommandRegistration registration{Command{
    "topo",
    std::string("INPUT.cal ") + kDetailJobUsage +
        " [-o OUTPUT.dxf] [--scale N] [--heights dm|cm|mm] [--height-decimals none|2|3] [--tangent-shift M] "
        "[--tangent-percent P] [--point-numbers] [--tree-names] [--conversion-list FILE] [--no-square] "
        "[--arcs arc|polyline] [--heights-3d]",
    "export the topographic drawing (the 3D wire model with --3d) of a calculation (default: INPUT with \".dxf\", "
    "\"_3D.dxf\" with --3d); writes the .cpt, .pro, .sor/.sor3D, .blo, the attribute table and the report "
    "(OUTPUT + \"log\")",
    {k3dOption,
     kCfpOption,
     kChpOption,
     {"-o OUTPUT.dxf", "the drawing; default INPUT with .dxf (_3D.dxf with --3d)"},
     {"--scale N", "the drawing scale 1 : N; default 200"},
     {"--heights dm|cm|mm", "the height texts; default cm"},
     {"--height-decimals none|2|3", "with --3d, the height texts' decimals; default none"},
     {"--tangent-shift M", "the largest tangent shift in metres; default settings margin 12"},
     {"--tangent-percent P", "the largest tangent shift in percent; default 25"},
     {"--point-numbers", "write the point numbers; default off"},
     {"--tree-names", "write the tree names; default off"},
     {"--conversion-list FILE", "convert the layers by this list; default none"},
     {"--no-square", "keep the measured corners as they are; default off: rectangles are squared"},
     {"--arcs arc|polyline", "with --3d, arcs as 3D arcs or polylines; default arc"},
     {"--heights-3d", "the height texts at their heights; default off: at height 0"}},
    {"meridan-cli topo example.cal",
     "meridan-cli topo example.cal --3d --point-numbers"},
    runTopo, true}};

// The paths the options give that are no field of either settings struct.
struct TopoOptions {
    std::filesystem::path input;
    std::filesystem::path output;
    std::filesystem::path conversionList;
};

// Options with a value that go straight into a text field of the settings.
const std::map<std::string, std::string TopographySettings::*>& drawingTextOptions()
{
    // Built once on first use; each entry points to the string member of TopographySettings that
    // the option's value is copied into.
    static const std::map<std::string, std::string TopographySettings::*> options{
        {"--heights", &TopographySettings::heightUnit},
        {"--tangent-shift", &TopographySettings::tangentShift},
        {"--tangent-percent", &TopographySettings::tangentPercent},
    };
    return options;
}

// The options into `o`, the drawing settings and the wire-model settings; false with
// `error` for a usage error.
bool parseOptions(const std::vector<std::string>& args, TopoOptions& o, TopographySettings& drawing,
                  WireModelSettings& wire, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--point-numbers") {
            // Set in both structs, so the option takes effect whichever of the 2D or 3D export
            // runs.
            drawing.pointNumbers = wire.pointNumbers = true;
        } else if (arg == "--tree-names") {
            drawing.treeNames = true;
        } else if (arg == "--no-square") {
            drawing.makeRectangular = wire.makeRectangular = false;
        } else if (arg == "--heights-3d") {
            drawing.heightTexts3d = true;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            // The option is checked before its value is taken, so an unknown option is reported
            // instead of taking the next argument as its value.
            const bool known = arg == "-o" || arg == "--output" || arg == "--scale" || arg == "--height-decimals" ||
                               arg == "--arcs" || arg == "--conversion-list" || drawingTextOptions().contains(arg);
            if (!known) {
                error = unknownOption(arg);
                return false;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            const std::string& value = args[++i];
            if (arg == "-o" || arg == "--output") {
                o.output = value;
            } else if (arg == "--scale") {
                // Kept as text in both structs; whether it is a usable scale is judged later by
                // the refusal checks in runTopo.
                drawing.scale = wire.scale = value;
            } else if (arg == "--conversion-list") {
                o.conversionList = value;
                // Setting the flag in both structs tells either export to use the list read in
                // runTopo.
                drawing.useConversionList = wire.useConversionList = true;
            } else if (arg == "--height-decimals") {
                if (value != "none" && value != "2" && value != "3") {
                    error = "--height-decimals takes none, 2 or 3";
                    return false;
                }
                // "none" gives 0 decimals, "2" gives 2 and "3" gives 3.
                wire.heightDecimals = value == "none" ? 0 : value == "2" ? 2 : 3;
            } else if (arg == "--arcs") {
                if (value != "arc" && value != "polyline") {
                    error = "--arcs takes arc or polyline";
                    return false;
                }
                wire.arcs = value == "arc" ? WireModelArcs::as3dArc : WireModelArcs::polyline;
            } else {
                // Only the map's own keys reach this branch, because the known test above includes
                // them, so at() finds the entry; the value is written through the member pointer.
                drawing.*drawingTextOptions().at(arg) = value;
            }
        } else if (o.input.empty()) {
            o.input = arg;
        } else {
            error = "more than one input file";
            return false;
        }
    }
    if (o.input.empty()) {
        error = "no calculation file given";
        return false;
    }
    return true;
}

int runTopo(const std::vector<std::string>& arguments)
{
    const Command& self = *findCommand("topo");
    // A copy that can be changed, because takeDetailJobOptions takes the arguments by non-const
    // reference and parseOptions then reads the same vector.
    std::vector<std::string> args = arguments;
    TopographyRun run;
    std::string error;
    if (!takeDetailJobOptions(args, run.detail, error))
        return usageError(self, error);
    run.is3D = run.detail.is3D;

    // The settings give the block settings, the tangent-shift margin and the tree names.
    loadSettings();
    CliHost& cli = cliHost();
    // The drawing settings start from the user's stored ones, while the wire-model settings start
    // from their defaults every run.
    cli.topographySettings = topographySettings();
    cli.wireModelSettings = WireModelSettings();
    TopoOptions o;
    // Parsed straight into the host's settings, so the host's edit step below works on the
    // options' values.
    if (!parseOptions(args, o, cli.topographySettings, cli.wireModelSettings, error))
        return usageError(self, error);
    // Only the settings of the chosen export are checked; a nonzero refusal is a message number,
    // and its text becomes the usage error.
    const int refusal = run.is3D ? wireModelSettingsRefusal(cli.wireModelSettings)
                                 : topographySettingsRefusal(cli.topographySettings);
    if (refusal)
        return usageError(self, msgText(refusal));

    std::error_code ec;
    run.calFile = std::filesystem::absolute(o.input, ec);
    // By default the drawing sits beside the calculation, with ".cal" replaced: job.cal gives
    // job.dxf, or job_3D.dxf with --3d.
    run.dxfFile = o.output.empty() ? sideFilePath(run.calFile, ".cal", run.is3D ? "_3D.dxf" : ".dxf") : o.output;
    run.dxfFile = std::filesystem::absolute(run.dxfFile, ec);
    // Refuses a drawing path that equals any file the run reads.
    if (!outputsAreDistinct(detailJobInputs(run.calFile, run.detail), {run.dxfFile}))
        return kExitFailure;
    // The dialog's step: the settings as the options gave them. The wire model takes the
    // tree-name option of the drawing settings as they stand.
    if (run.is3D)
        run.drawing = cli.topographySettings;
    // The host's edit step fills the settings for the chosen export, with the wire model as
    // run.wireModel and the drawing as run.drawing; a false return ends the run with nothing
    // exported.
    if (!(run.is3D ? host().editWireModelSettings(run.wireModel) : host().editTopographySettings(run.drawing)))
        return kExitFailure;
    if (!o.conversionList.empty()) {
        // Read only when --conversion-list names a file; an unreadable list stops the run before
        // the calculation is read.
        run.conversion = readConversionList(o.conversionList);
        if (!run.conversion)
            return kExitFailure;
    }

    CProjectSettings project;
    // Only the calculation's enabled records are read; the project settings are filled by the same
    // call.
    const auto records = readEnabledCalRecords(run.calFile, project);
    if (!records)
        return kExitFailure;
    stopOnMissingControlFiles(run.detail);
    RecordFailureHost failures;
    // The failure-recording host is handed to a scope that lasts until runTopo returns, so it
    // covers the export below.
    ScopedHost scope(failures);
    // Any outcome but written counts as failure, and nothing is printed.
    if (exportTopography(*records, project, run) != TopographyOutcome::written)
        return kExitFailure;
    // Report first, then the drawing, as the help text promises scripts.
    printWrittenFiles({topographyReportPath(run.dxfFile), run.dxfFile});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
