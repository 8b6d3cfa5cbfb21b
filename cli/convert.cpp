// meridan-cli convert: a measurement file into a calculation file, as the editor's
// "convert to calculation" does, with the project data from the options.

#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/fileoptions.h"
#include "cli/projectoptions.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/calconversion.h"

#include <iostream>

namespace meridan::cli {
namespace {

int runConvert(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "convert",
    std::string("INPUT.mes [-o OUTPUT.cal] ") + kProjectDataUsage,
    "convert a measurement file into a calculation file (default output: INPUT.cal) and write its report (.callog); "
    "prints the paths of the report and the calculation",
    withShared({{"-o OUTPUT.cal", "the calculation written; default INPUT with .cal"}}, kProjectDataOptions),
    {"meridan-cli convert example.mes",
     "meridan-cli convert example.mes -o street.cal --job 12"},
    runConvert}};

int runConvert(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("convert");
    const ParsedProjectData parsed = parseProjectDataOptions(args);
    if (!parsed.error.empty())
        return usageError(self, parsed.error);

    const InputOutputFiles files = parseInputOutput(parsed.rest, "no measurement file given");
    if (!files.error.empty())
        return usageError(self, files.error);
    // Without -o the calculation is named after the measurement file; a name that already ends
    // in .cal would give "NAME.cal.cal" beside a file that looks like a calculation.
    if (files.output.empty() && hasExtension(files.input, ".cal"))
        return usageError(self, files.input.string() + " is named as a calculation: convert reads a measurement file "
                                                       "(.mes); give the calculation's name with -o");
    // The report and the header name the files by their full paths, as the editor does.
    std::error_code ec;
    const std::filesystem::path input = std::filesystem::absolute(files.input, ec);
    const std::filesystem::path output =
        std::filesystem::absolute(files.output.empty() ? proposedCalculationPath(input) : files.output, ec);
    if (!outputsAreDistinct({input}, {output, conversionReportPath(output)}))
        return kExitFailure;

    // The decimals and the letters in line codes follow the user's settings.
    loadSettings();
    // The header first; the measurements are then read as they are converted.
    CProjectSettings project;
    if (!project.readFromFile(input))
        return kExitFailure;
    applyProjectDataOptions(parsed.options, project);

    switch (MesCalConversie(input, project, output)) {
    case FileConversion::Converted:
        break;
    case FileConversion::Unreadable:
        return kExitFailure;
    case FileConversion::Failed:
        warning(msgText(507));
        return kExitFailure;
    }
    printWrittenFiles({conversionReportPath(output), output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
