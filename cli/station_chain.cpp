// meridan-cli station-chain: the chained free-station network of a calculation, as the
// control-network dialog's "Cardanisch" computes it, without any known control station.

#include "cli/calculationfile.h"
#include "cli/command.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/projectdata.h"
#include "core/settings.h"
#include "reduction/stationchain.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it.
int runStationChain(const std::vector<std::string>& args);

// Built during static initialisation under the name that runStationChain passes to findCommand.
const CommandRegistration registration{Command{
    "station-chain",
    "INPUT.cal [--closed] [--face I|II] [-o OUTPUT.coo]",
    "chain the set-ups of a calculation without known points: each set-up in a local system of its own, "
    "fitted onto its neighbour through their common points (at least three), in the system of the first "
    "station (at the origin, its first direction on +x); an open chain by default, --closed ties the last "
    "set-up to the first and spreads the misclosure. Writes the working files and the result (default "
    "PROJECTdef.coo, job01.cal giving jobdef.coo) and the chain report INPUT.chainlog; prints the report, "
    "then the result",
    {{"--closed", "tie the last set-up to the first and spread the misclosure; default off: an open chain"},
     {"--face I|II", "the face of the directions; default I"},
     {"-o OUTPUT.coo", "the result; default PROJECTdef.coo"}},
    {"meridan-cli station-chain --closed -o chain.coo"},
    runStationChain}};

int runStationChain(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("station-chain");
    std::filesystem::path input;
    std::filesystem::path output;
    // The job keeps its own defaults for every choice no option sets: an open chain unless
    // --closed, and the face unless --face.
    StationChainJob job;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i past the value it returns, so the loop does not read that value again as an
        // argument; nullopt when the option is the last argument.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == "-o" || arg == "--output") {
            const auto file = value();
            if (!file)
                return usageError(self, arg + " needs a file name");
            output = *file;
        } else if (arg == "--closed") {
            job.kind = ChainedNetwork::Loop;
        } else if (arg == "--face") {
            const auto text = value();
            if (!text || (*text != "I" && *text != "II"))
                return usageError(self, "--face needs I or II");
            // "II" gives 2 and "I" gives 1; any other text is refused above.
            job.face = *text == "II" ? 2 : 1;
        } else if (const std::string error = takeInputArgument(arg, input); !error.empty()) {
            return usageError(self, error);
        }
    }
    if (input.empty())
        return usageError(self, "no calculation file given");
    // Settings are loaded only after the arguments parse, so a usage error returns without
    // touching them.
    loadSettings();
    const auto calculation = readCalculationInput(input);
    if (!calculation)
        return kExitFailure;
    job.calFile = calculation->file;
    job.records = calculation->records;
    // The project's lijnvergroting becomes the scale applied to measured lines.
    job.lineScale = lineScale(calculation->project.lijnvergroting);
    std::error_code ec;
    // Made absolute only when -o is given, and the error code is not checked; otherwise resultFile
    // keeps the job's default, which the help text gives as PROJECTdef.coo.
    if (!output.empty())
        job.resultFile = std::filesystem::absolute(output, ec);

    const StationChainResult result = computeStationChain(job);
    // The report is printed even when the chain fails, because it holds the reason; an empty
    // report path is skipped.
    printWrittenFiles({result.report});
    // An empty result path is how the computation reports that no result file was written.
    if (result.result.empty())
        return kExitFailure;
    printWrittenFiles({result.result});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
