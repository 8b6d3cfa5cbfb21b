// meridan-cli detail-points: the detail points of a calculation as the topographic export
// computes them (offset warnings, both code checks, the level tracks, station set-ups,
// heights, every positioning code), written to the computed-point file (.cpt) with its
// report beside it. The control stations and benchmarks come from the project's files; a
// file that the job needs and that is missing is a failure, never a question.

#include "cli/command.h"
#include "cli/detailjob.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "drawing/detailfile.h"

#include <iostream>

namespace meridan::cli {
namespace {

int runDetailPoints(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "detail-points", std::string("INPUT.cal ") + kDetailJobUsage + " [-o OUTPUT.cpt]",
    "compute the detail points of a calculation (default output: INPUT.cpt) and write the report (OUTPUT + \"log\")",
    {k3dOption,
     kCfpOption,
     kChpOption,
     {"-o OUTPUT.cpt", "the detail points; default INPUT with .cpt"}},
    {"meridan-cli detail-points example.cal",
     "meridan-cli detail-points example.cal --3d -o example3d.cpt"},
    runDetailPoints, true}};

int runDetailPoints(const std::vector<std::string>& arguments)
{
    const Command& self = *findCommand("detail-points");
    std::vector<std::string> args = arguments;
    DetailJobOptions jobOptions;
    std::string error;
    if (!takeDetailJobOptions(args, jobOptions, error))
        return usageError(self, error);
    const InputOutputFiles files = parseInputOutput(args, "no calculation file given");
    if (!files.error.empty())
        return usageError(self, files.error);
    std::error_code ec;
    const std::filesystem::path input = std::filesystem::absolute(files.input, ec);
    const std::filesystem::path output =
        std::filesystem::absolute(files.output.empty() ? sideFilePath(input, ".cal", ".cpt") : files.output, ec);
    std::filesystem::path reportPath = output;
    reportPath += "log";
    if (!outputsAreDistinct(detailJobInputs(input, jobOptions), {output, reportPath}))
        return kExitFailure;

    // The checks read the alphanumeric-code setting and the block list; the offset
    // warning its margin.
    loadSettings();
    const std::optional<CliDetailJob> job = runDetailJob(input, jobOptions);
    if (!job || !writeDetailPointFile(output, input, job->detailPoints))
        return kExitFailure;

    const std::string report = reportHeader(msgText(1182) + output.string()) + msgText(1183) +
                               job->project.lijnvergroting + kCrLf + kCrLf + job->report;
    if (!saveLog(report, reportPath))
        return kExitFailure;
    printWrittenFiles({reportPath, output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
