// meridan-cli stake-out: the points of a coordinate file as a file that a total station or
// data collector loads for setting out, as the editor's "Export setting out data" writes it.

#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/pointids.h"
#include "core/recordfiles.h"
#include "core/records.h"
#include "reduction/stakeout.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it as the command's entry point.
int runStakeOut(const std::vector<std::string>& args);

// Built during static initialisation; the name "stake-out" must stay equal to the one findCommand
// looks up in runStakeOut.
const CommandRegistration registration{Command{
    "stake-out",
    "INPUT.coo [--format gsi8|gsi16|sdr|rec500|geodimeter|text] [--decimals 1-4] [-o OUTPUT]",
    "write the switched-on points of a coordinate file for setting out (default: gsi16; --decimals for text; "
    "default output: INPUT with .gsi, .sdr, .dat, .are or .txt)",
    {{"--format gsi8|gsi16|sdr|rec500|geodimeter|text", "the instrument's format; default gsi16"},
     {"--decimals 1-4", "the decimals of the text format; default: asked, --yes takes the proposed number"},
     {"-o OUTPUT", "the file written; default INPUT with .gsi, .sdr, .dat, .are or .txt"}},
    {"meridan-cli stake-out example.coo -o stakeout.gsi"},
    runStakeOut}};

int runStakeOut(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("stake-out");
    OptionValues options(args);
    const std::optional<std::string> formatName = options.value("--format");
    const std::optional<std::string> decimalsText = options.value("--decimals");
    // Checked only after both options are read, so an error from either reading is reported.
    if (!options.error().empty())
        return usageError(self, options.error());
    // Without --format the lookup gets "gsi16"; a null result ends the run with the name given.
    const StakeoutFormatName* format = findStakeoutFormat(formatName.value_or("gsi16"));
    if (!format)
        return usageError(self, "unknown format \"" + *formatName + "\"");
    std::optional<int> decimals;
    if (decimalsText) {
        // Exactly one character from '1' to '4': "3" gives 3, while "0", "5" and "03" are refused.
        if (decimalsText->size() != 1 || (*decimalsText)[0] < '1' || (*decimalsText)[0] > '4')
            return usageError(self, "--decimals takes 1 to 4");
        decimals = (*decimalsText)[0] - '0';
    }
    // The other formats accept --decimals but do not need it; only the text format refuses to run
    // without it.
    if (format->format == StakeoutFormat::Text && !decimals)
        return usageError(self, "--format text needs --decimals 1-4");
    const InputOutputFiles paths = parseInputOutput(options.rest(), "no coordinate file given");
    if (!paths.error.empty())
        return usageError(self, paths.error);
    std::filesystem::path output = paths.output;
    // The input's extension is swapped for the format's: example.coo with a format whose extension
    // is .gsi becomes example.gsi.
    if (output.empty())
        output = std::filesystem::path(paths.input).replace_extension(format->extension);
    // Stops here, before anything is read, when the output would be the input itself, e.g. -o
    // example.coo.
    if (!outputsAreDistinct({paths.input}, {output}))
        return kExitFailure;

    const RecordFile<CCoo> points = readCooRecords(paths.input);
    if (!points.ok)
        return kExitFailure;
    // The answer of the decimals dialog that a text file asks.
    cliHost().decimals = decimals;
    // For a text file this takes the decimals set on the host just above; an empty result ends the
    // run before exportSettingOut is called, so this command writes no file.
    const std::optional<int> fileDecimals = settingOutDecimals(format->format);
    if (!fileDecimals || !exportSettingOut(points.records, output, format->format, *fileDecimals, pointIdsBeside(paths.input)))
        return kExitFailure;
    // Reached only when the export succeeded, so a script sees the path only for a file that was
    // written.
    printWrittenFiles({output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
