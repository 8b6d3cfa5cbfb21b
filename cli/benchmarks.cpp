// meridan-cli benchmarks: the height benchmarks of a calculation's level tracks (or a
// continuous levelling run), as the editor's Benchmarks menu computes them, with the known
// heights from the benchmark file or the options instead of the known-heights dialog.

#include "cli/calculationfile.h"
#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/doublesoption.h"
#include "cli/fileoptions.h"
#include "cli/recordfailurehost.h"
#include "cli/writtenfiles.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/projectdata.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/benchmarks.h"

#include <iostream>

namespace meridan::cli {
namespace {

int runBenchmarks(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "benchmarks",
    std::string("INPUT.cal [--levelling [--coo-export]] [--face I|II] [--height NUMBER=Z|NUMBER=?]... [--cfp FILE] "
                "[--chp FILE] [-o OUTPUT.chp] ") +
        kDoublesUsage,
    "compute the height benchmarks of the level tracks (or, with --levelling, a continuous levelling run); known "
    "heights from the benchmark file (default the project's .chp) unless --height gives them; writes the report "
    "beside INPUT and the list to OUTPUT (default the project's .chp); prints the written files",
    {{"--levelling", "a continuous levelling run instead of level tracks; default off"},
     {"--coo-export", "with --levelling, also the heights as a coordinate file; default off"},
     {"--face I|II", "the face of the level tracks; default the face the job proposes"},
     {"--height NUMBER=Z|NUMBER=?", "the known height of a benchmark, or ? for none; repeatable; default the "
                                   "benchmark file's height"},
     kCfpOption,
     kChpOption,
     {"-o OUTPUT.chp", "the benchmark list written; default the project's .chp"},
     kDoublesOption},
    {"meridan-cli benchmarks example.cal --doubles keep-old"},
    runBenchmarks, true}};

// "501=10.003" or "501=?": the benchmark number as the known-heights rows show it.
std::optional<std::pair<std::string, std::string>> parseHeight(const std::string& text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    // The number is parsed and printed back with std::to_string, so the key is the integer as that
    // prints it. Text that does not parse as an integer refuses the whole option.
    const auto number = parseInt(text.substr(0, equals));
    // The height is trimmed before knownHeightValue judges it, so "501= 10.003 " gives {"501",
    // "10.003"}.
    const std::string z = trimText(text.substr(equals + 1));
    if (!number || !knownHeightValue(z))
        return std::nullopt;
    return std::pair{std::to_string(*number), z};
}

// Puts the options into the host's known heights and into local paths, then reads the calculation.
// It runs calcHoogtemerken with a RecordFailureHost in scope and prints the report before judging
// the outcome.
int runBenchmarks(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("benchmarks");
    const ParsedDoubles doubles = takeDoublesOption(args);
    if (!doubles.error.empty())
        return usageError(self, doubles.error);

    CliHost& cli = cliHost();
    std::filesystem::path input, cfp, chp, output;
    bool levelling = false;
    const std::vector<std::string>& rest = doubles.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        // Takes the next argument into target and moves i past it; gives false when the option is
        // the last argument.
        const auto value = [&](auto& target) {
            if (i + 1 >= rest.size())
                return false;
            target = rest[++i];
            return true;
        };
        std::string text;
        if (arg == "-o" || arg == "--output" || arg == "--cfp" || arg == "--chp") {
            if (!value(text))
                return usageError(self, arg + " needs a file name");
            (arg == "--cfp" ? cfp : arg == "--chp" ? chp : output) = text;
        } else if (arg == "--levelling") {
            levelling = true;
        } else if (arg == "--coo-export") {
            // This is written into the host straight away, and the check that it needs --levelling
            // comes after the loop, so the two options may come in either order.
            cli.knownHeights.cooExport = true;
        } else if (arg == "--face") {
            if (!value(text) || (text != "I" && text != "II"))
                return usageError(self, "--face needs I or II");
            cli.knownHeights.face = text == "II" ? 2 : 1;
        } else if (arg == "--height") {
            const auto height = value(text) ? parseHeight(text) : std::nullopt;
            if (!height)
                return usageError(self, "--height needs NUMBER=Z or NUMBER=?");
            // Repeating --height for the same number keeps the last value.
            cli.knownHeights.heights[height->first] = height->second;
        } else if (const std::string error = takeInputArgument(arg, input); !error.empty()) {
            return usageError(self, error);
        }
    }
    if (input.empty())
        return usageError(self, "no calculation file given");
    if (cli.knownHeights.cooExport && !levelling)
        return usageError(self, "--coo-export belongs to --levelling");
    // Margins, decimals and the backup option come from the user's settings.
    loadSettings();
    // The reports name the calculation by its full path, as the editor does.
    const auto calculation = readCalculationInput(input);
    if (!calculation)
        return kExitFailure;
    const std::filesystem::path& calFile = calculation->file;
    BenchmarkRun run;
    run.calFile = calFile;
    // --cfp and --chp are used as typed here, not made absolute.
    run.controlStationFile = cfp.empty() ? std::filesystem::path(getCfpFile(calFile)) : cfp;
    run.benchmarkFile = chp.empty() ? std::filesystem::path(getChpFile(calFile)) : chp;
    run.lineScale = lineScale(calculation->project.lijnvergroting);
    run.levelling = levelling;
    run.askForControlStations = false;
    cli.doubles = doubles.policy;
    // Without -o the list goes to the project's .chp derived from the calculation, even when --chp
    // names another file.
    cli.controlListOutput = output.empty() ? std::filesystem::path(getChpFile(calFile)) : output;
    // The list goes back into the benchmark file it was read from unless -o names another.
    if (!outputsAreDistinct({calFile, run.controlStationFile}, {*cli.controlListOutput}))
        return kExitFailure;

    RecordFailureHost failures;
    ScopedHost scope(failures);
    std::filesystem::path report;
    // calcHoogtemerken fills report with the report's path through the pointer.
    const bool computed = calcHoogtemerken(calculation->records, run, &report);
    // The report stands even when the list was not saved (doubles refused).
    printWrittenFiles({report});
    if (!computed)
        return kExitFailure;
    // The list path is printed only for level tracks; a levelling run prints just the report here.
    if (!levelling)
        printWrittenFiles({*cli.controlListOutput});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
