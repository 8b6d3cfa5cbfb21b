// meridan-cli convert: a measurement file into a calculation file, as the editor's
// "convert to calculation" does, with the project data from the options.

#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/projectoptions.h"
#include "core/catalogue.h"
#include "core/host.h"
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
    "convert a measurement file into a calculation file (default output: INPUT.cal) and write its report (.callog)",
    runConvert}};

int runConvert(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("convert");
    const ParsedProjectData parsed = parseProjectDataOptions(args);
    if (!parsed.error.empty())
        return usageError(self, parsed.error);

    std::filesystem::path input;
    std::filesystem::path output;
    for (std::size_t i = 0; i < parsed.rest.size(); ++i) {
        const std::string& arg = parsed.rest[i];
        if (arg == "-o" || arg == "--output") {
            if (i + 1 >= parsed.rest.size())
                return usageError(self, arg + " needs a file name");
            output = parsed.rest[++i];
        } else if (arg.size() > 1 && arg.front() == '-') {
            return usageError(self, "unknown option \"" + arg + "\"");
        } else if (input.empty()) {
            input = arg;
        } else {
            return usageError(self, "more than one input file");
        }
    }
    if (input.empty())
        return usageError(self, "no measurement file given");
    // The report and the header name the files by their full paths, as the editor does.
    std::error_code ec;
    input = std::filesystem::absolute(input, ec);
    if (output.empty())
        output = proposedCalculationPath(input);
    output = std::filesystem::absolute(output, ec);

    // The decimals and the letters in line codes follow the user's settings.
    loadSettings();
    CProjectSettings project;
    const RecordFile<CMes> file = readMesRecords(input, project);
    if (!file.ok)
        return kExitFailure;
    applyProjectDataOptions(parsed.options, project);

    if (!MesCalConversie(file.records, project, input, output)) {
        warning(msgText(507));
        return kExitFailure;
    }
    std::cout << conversionReportPath(output).string() << "\n";
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
