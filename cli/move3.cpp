// meridan-cli move3: the MOVE3 files of a calculation's control network, as the editor
// writes them after a control computation and a saved station list: the observations of
// the set-ups (.obs), the control stations (.tco) and the adjustment's project file (.prj).

#include "cli/calculationfile.h"
#include "cli/command.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/networkexport.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so the registration below can name it as the command's entry point.
int runMove3(const std::vector<std::string>& args);

// Built at namespace scope; runMove3 fetches this Command again by name to print its usage with
// every usage error.
const CommandRegistration registration{Command{
    "move3",
    "INPUT.cal [--face I|II] [--auxiliary] [--heights] [--cfp FILE]",
    "write the network adjustment files of MOVE3 beside INPUT: the directions of the chosen face (--auxiliary: "
    "the auxiliary computation's directions 45, 46, 48 and 49, each target once per set-up in face I) as "
    "INPUT.obs, the control stations (--cfp, default the project's .cfp) as INPUT.tco and the project file "
    "INPUT.prj; --heights is the box \"Hoogtes in MOVE\" (3D when every station has a height); prints the "
    "written files, the .obs first",
    {{"--face I|II", "the face whose directions are written; default I"},
     {"--auxiliary", "the auxiliary computation's directions; default off"},
     {"--heights", "3D when every station has a height; default off"},
     kCfpOption},
    {"meridan-cli move3 example.cal"},
    runMove3}};

int runMove3(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("move3");
    std::filesystem::path input;
    std::filesystem::path cfp;
    NetworkExportOptions options;
    // An option with a value consumes it by advancing i; any other argument goes to
    // takeInputArgument, whose non-empty result ends the run as a usage error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Checked before args[i + 1] is read, so an option given as the last argument is reported
        // rather than read past the end.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--cfp") {
            if (!hasValue)
                return usageError(self, "--cfp needs a file name");
            cfp = args[++i];
        } else if (arg == "--face") {
            // The value is checked before it is consumed: "--face III", or "--face" at the end, is
            // a usage error.
            if (!hasValue || (args[i + 1] != "I" && args[i + 1] != "II"))
                return usageError(self, "--face needs I or II");
            // The face is kept as a number: 2 for "II", otherwise 1.
            options.face = args[++i] == "II" ? 2 : 1;
        } else if (arg == "--auxiliary") {
            options.auxiliary = true;
        } else if (arg == "--heights") {
            options.heightsInMove = true;
        } else if (const std::string error = takeInputArgument(arg, input); !error.empty()) {
            return usageError(self, error);
        }
    }
    // Checked only after the loop, because the input may stand anywhere among the options.
    if (input.empty())
        return usageError(self, "no calculation file given");
    // The settings are loaded first, so the forced movefiles below is not overwritten by the
    // stored value.
    loadSettings();
    // The setting decides whether a computation writes these files by the way; asked for
    // by name, they are written.
    settings().movefiles = true;
    const auto calculation = readCalculationInput(input);
    if (!calculation)
        return kExitFailure;
    std::error_code ec;
    // Without --cfp the control-station file is derived from the calculation file; a given name is
    // made absolute.
    const std::filesystem::path cfpFile =
        cfp.empty() ? std::filesystem::path(getCfpFile(calculation->file)) : std::filesystem::absolute(cfp, ec);

    // writeMOVE yields the written .obs path, or nothing on failure; the same control-station file
    // then feeds the .tco.
    const auto observations = writeMOVE(calculation->file, calculation->records, cfpFile, options);
    if (!observations)
        return kExitFailure;
    const RecordFile<CChp> stations = readChpRecords(cfpFile);
    if (!stations.ok)
        return kExitFailure;
    // An empty list of written files stands for failure.
    const auto written = writeMoveStationFiles(calculation->file, stations.records, options.heightsInMove);
    if (written.empty())
        return kExitFailure;
    // The .obs is printed apart and first, ahead of the station and project files.
    printWrittenFiles({*observations});
    printWrittenFiles(written);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
