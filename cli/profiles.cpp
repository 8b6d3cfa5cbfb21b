// meridan-cli profiles: the profile computation of a job, from its calculation (the
// profile checks and the 3D detail computation first) or from a file of computed points.
// Writes the profile point file (.pro) and the report beside it, prints the report's path
// and then the report.

#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/detailjob.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "profiles/profilechecks.h"
#include "profiles/profilerun.h"

#include <iostream>

namespace meridan::cli {
namespace {

int runProfiles(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "profiles", "INPUT.cal|INPUT.cpt [--cfp FILE] [--chp FILE] [-o OUTPUT.pro]",
    "compute the longitudinal and cross profiles (of a calculation: the profile checks and the 3D detail "
    "points first); writes the profile point file (default: INPUT.pro) and its report (OUTPUT + \"log\")",
    {kCfpOption,
     kChpOption,
     {"-o OUTPUT.pro", "the profile point file; default INPUT with .pro"}},
    {"meridan-cli profiles example.cal"},
    runProfiles, true}};

// The detail report lines and the computed points of the input: a calculation goes
// through the profile checks and the 3D detail computation, any other file is read as
// computed points.
struct ComputedInput {
    std::string detailReport;
    std::vector<CCpt> points;
};

std::optional<ComputedInput> computedPoints(const std::filesystem::path& input, DetailJobOptions options)
{
    if (hasExtension(input, ".cal")) {
        options.is3D = true;
        options.codeChecks = [](std::span<const CCal> records) {
            return checkProfileCodes(records) && checkProfileLayers(records);
        };
        std::optional<CliDetailJob> job = runDetailJob(input, options);
        if (!job)
            return std::nullopt;
        return ComputedInput{std::move(job->report), std::move(job->profilePoints)};
    }
    RecordFile<CCpt> file = readCptRecords(input);
    if (!file.ok)
        return std::nullopt;
    return ComputedInput{{}, std::move(file.records)};
}

int runProfiles(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("profiles");
    std::vector<std::string> rest = args;
    DetailJobOptions jobOptions;
    std::string error;
    if (!takeDetailJobOptions(rest, jobOptions, error))
        return usageError(self, error);
    const InputOutputFiles files = parseInputOutput(rest, "no calculation or computed-point file given");
    if (!files.error.empty())
        return usageError(self, files.error);
    std::error_code ec;
    const std::filesystem::path input = std::filesystem::absolute(files.input, ec);
    const std::filesystem::path output = std::filesystem::absolute(
        files.output.empty() ? std::filesystem::path(input).replace_extension(".pro") : files.output, ec);
    if (!outputsAreDistinct(detailJobInputs(input, jobOptions), {output, profileReportPath(output)}))
        return kExitFailure;

    // Margin 9 (the largest offset of a cross-profile point) and backups follow the user's
    // settings.
    loadSettings();
    const auto computed = computedPoints(input, jobOptions);
    if (!computed)
        return kExitFailure;
    const auto report = computeProfiles(computed->points, input, output, computed->detailReport);
    if (!report)
        return kExitFailure;
    printWrittenFiles({profileReportPath(output), output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
