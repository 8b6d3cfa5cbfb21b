// meridan-cli auxiliary: the auxiliary control points of a calculation, as the editor's
// "compute auxiliary control points" does, with the height dialog's choices from the
// options. The result goes through the control-station list (--doubles) into the output.

#include "cli/calculationfile.h"
#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/doublesoption.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/auxiliarypoints.h"

#include <algorithm>
#include <iostream>

namespace meridan::cli {
namespace {

int runAuxiliary(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "auxiliary",
    std::string("INPUT.cal [--without-height] [--heights-in-move] [--cfp FILE] [--chp FILE] [-o OUTPUT.cfp] ") +
        kDoublesUsage,
    "compute the auxiliary control points (rc 48) of a calculation from its stations on the control stations "
    "(default the project's .cfp; heights from the benchmarks, default the project's .chp, unless "
    "--without-height); writes the .caplog beside INPUT and the control stations with the new points to OUTPUT "
    "(default the --cfp file), with the setting movefiles on in a project that is not GPS also the MOVE3 files "
    ".obs, .tco and .prj beside INPUT (--heights-in-move: 3D when every station has a height); prints the "
    "written files, the report first",
    {{"--without-height", "no heights for the new points; default off: heights from the benchmarks"},
     {"--heights-in-move", "the MOVE3 files in 3D when every station has a height; default off"},
     kCfpOption,
     kChpOption,
     {"-o OUTPUT.cfp", "the control stations with the new points; default the --cfp file"},
     kDoublesOption},
    {"meridan-cli auxiliary --without-height --doubles keep-new"},
    runAuxiliary}};

// Parses the arguments by hand, reads the calculation and fills an AuxiliaryPointsJob. It then
// hands the job to calcHulpGrondslag with the command-line host set for the doubles policy and the
// list output.
int runAuxiliary(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("auxiliary");
    const ParsedDoubles doubles = takeDoublesOption(args);
    if (!doubles.error.empty())
        return usageError(self, doubles.error);

    std::filesystem::path input, output, cfp, chp;
    bool withHeight = true, heightsInMove = false;
    const std::vector<std::string>& rest = doubles.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        // Each of these takes the next argument as its file name. Repeating one keeps the last,
        // and -o and --output fill the same target.
        if (arg == "-o" || arg == "--output" || arg == "--cfp" || arg == "--chp") {
            if (i + 1 >= rest.size())
                return usageError(self, arg + " needs a file name");
            (arg == "--cfp" ? cfp : arg == "--chp" ? chp : output) = rest[++i];
        } else if (arg == "--without-height") {
            withHeight = false;
        } else if (arg == "--heights-in-move") {
            heightsInMove = true;
        } else if (const std::string error = takeInputArgument(arg, input); !error.empty()) {
            return usageError(self, error);
        }
    }
    if (input.empty())
        return usageError(self, "no calculation file given");
    // Margins, decimals, backups and movefiles follow the user's settings.
    loadSettings();
    const auto calculation = readCalculationInput(input);
    if (!calculation)
        return kExitFailure;

    std::error_code ec;
    AuxiliaryPointsJob job;
    job.calFile = calculation->file;
    job.records = calculation->records;
    job.project = calculation->project;
    // A given path is made absolute from the working folder. Left empty, it falls back to the
    // project file derived from the calculation's path.
    job.cfpFile = cfp.empty() ? std::filesystem::path(getCfpFile(job.calFile)) : std::filesystem::absolute(cfp, ec);
    job.chpFile = chp.empty() ? std::filesystem::path(getChpFile(job.calFile)) : std::filesystem::absolute(chp, ec);
    job.withHeight = withHeight;
    job.heightsInMove = heightsInMove;
    // askForBenchmarks is off here, so the job gets its benchmark file only from chpFile as set
    // above.
    job.askForBenchmarks = false;

    CliHost& cli = cliHost();
    cli.doubles = doubles.policy;
    // Without -o, controlListOutput is left as the host already holds it.
    if (!output.empty())
        cli.controlListOutput = std::filesystem::absolute(output, ec);
    // exported collects the paths that calcHulpGrondslag hands back through the pointer;
    // printSavedList prints them after the report.
    std::vector<std::filesystem::path> exported;
    if (!calcHulpGrondslag(job, &exported))
        return kExitFailure;
    // The report path is derived from the calculation's full path, so it is printed even when the
    // job wrote it elsewhere by name only.
    printWrittenFiles({auxiliaryReportPath(job.calFile)});
    printSavedList(exported);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
