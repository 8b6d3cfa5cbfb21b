// meridan-cli constructions: the detail points of a calculation, then the construction
// pass; writes the sorted coordinate file (.sor, or .sor3D for the wire model) and its
// report (the output path with "log" appended).

#include "cli/command.h"
#include "cli/detailjob.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "drawing/constructions.h"

#include <iostream>

namespace meridan::cli {
namespace {

int runConstructions(const std::vector<std::string>& args);

// Registered during static initialisation; the trailing true marks the command as asking, so --yes
// and --confirm join its usage and options.
const CommandRegistration registration{Command{
    "constructions",
    std::string("INPUT.cal ") + kDetailJobUsage +
        " [--no-square] [--tangent-shift PERCENT] [--polylines] [-o OUTPUT.sor]",
    "compute the detail points and the drawing list (rectangles, arcs, tangent shift); writes the .sor "
    "(.sor3D with --3d, arcs as polylines with --polylines) and its report (OUTPUT + \"log\")",
    {k3dOption,
     kCfpOption,
     kChpOption,
     {"--no-square", "keep the measured corners as they are; default off: rectangles are squared"},
     {"--tangent-shift PERCENT", "the largest tangent shift, above 0 and below 100 percent; default 25"},
     {"--polylines", "arcs as polylines; default off: arcs"},
     {"-o OUTPUT.sor", "the drawing list; default INPUT with .sor (.sor3D with --3d)"}},
    {"meridan-cli constructions example.cal"},
    runConstructions, true}};

int runConstructions(const std::vector<std::string>& arguments)
{
    // The name matches the registration above, so the lookup finds this command.
    const Command& self = *findCommand("constructions");
    std::vector<std::string> args = arguments;
    DetailJobOptions jobOptions;
    std::string error;
    // The detail-job options are taken out of args first, leaving only this command's own options
    // and the input.
    if (!takeDetailJobOptions(args, jobOptions, error))
        return usageError(self, error);

    // The settings give the tangent-shift margin, the chord ratio and the letters in codes.
    loadSettings();
    ConstructionOptions options = constructionOptionsFromSettings();
    std::filesystem::path input;
    std::filesystem::path output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-square") {
            options.square = false;
        } else if (arg == "--polylines") {
            options.arcsAsPolylines = true;
        } else if (arg == "--tangent-shift" || arg == "-o" || arg == "--output") {
            if (i + 1 >= args.size())
                return usageError(self, arg + " needs a value");
            const std::string& value = args[++i];
            if (arg != "--tangent-shift") {
                output = value;
                continue;
            }
            // The bounds are exclusive and the negated test also refuses NaN: 0 and 100 are usage
            // errors, 99.5 is taken.
            const auto percent = isReal(value) ? parseDouble(value) : std::nullopt;
            if (!percent || !(*percent > 0 && *percent < 100))
                return usageError(self, "--tangent-shift takes a percentage above 0 and below 100");
            options.maxTangentPercent = *percent;
        } else if (const std::string error = takeInputArgument(arg, input); !error.empty()) {
            return usageError(self, error);
        }
    }
    if (input.empty())
        return usageError(self, "no calculation file given");
    std::error_code ec;
    input = std::filesystem::absolute(input, ec);
    if (output.empty())
        output = sideFilePath(input, ".cal", jobOptions.is3D ? ".sor3D" : ".sor");
    output = std::filesystem::absolute(output, ec);
    std::filesystem::path reportPath = output;
    // path's += appends to the last component, e.g. job.sor gives the report job.sorlog.
    reportPath += "log";
    // Checked before any computation, so neither the drawing list nor the report can land on one
    // of the job's inputs.
    if (!outputsAreDistinct(detailJobInputs(input, jobOptions), {output, reportPath}))
        return kExitFailure;

    const std::optional<CliDetailJob> job = runDetailJob(input, jobOptions);
    if (!job)
        return kExitFailure;
    const DrawingList list = jobOptions.is3D ? buildDrawingList3D(job->detailPoints, options)
                                             : buildDrawingList2D(job->detailPoints, options);
    // An empty list fails only in 3D; in 2D it warns only when there are no profile points either,
    // and an empty file is still written.
    if (list.points.empty()) {
        if (jobOptions.is3D) {
            warning(msgText(709));
            return kExitFailure;
        }
        if (job->profilePoints.empty())
            warning(msgText(720));
    }
    if (!writeSortedFile(output, input, list.points, jobOptions.is3D))
        return kExitFailure;

    // The report is a header naming the output, then the detail job's report, then the
    // construction pass's.
    const std::string report = reportHeader(msgText(1182) + output.string()) + job->report + list.report;
    if (!saveLog(report, reportPath))
        return kExitFailure;
    // Listed only once both files are written.
    printWrittenFiles({reportPath, output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
