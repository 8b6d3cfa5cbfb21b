// meridan-cli profiles: the profile computation of a job, from its calculation (the code
// checks and the 3D detail computation first) or from a file of computed points. Writes
// the profile point file (.pro) and the report beside it, prints the report's path and
// then the report.

#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/fileoptions.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "profiles/profilerun.h"

#include <iostream>

namespace meridan::cli {
namespace {

int runProfiles(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "profiles", "INPUT.cal|INPUT.cpt [-o OUTPUT.pro]",
    "compute the longitudinal and cross profiles; writes the profile point file (default: INPUT.pro) and its report "
    "(.prolog)",
    runProfiles}};

// The computed points of the input: a calculation goes through the detail computation,
// any other file is read as computed points.
std::optional<std::vector<CCpt>> computedPoints(const std::filesystem::path& input)
{
    if (hasExtension(input, ".cal")) {
        std::cerr << "meridan-cli: profiles of a calculation need the detail computation, which this build lacks\n";
        return std::nullopt;
    }
    RecordFile<CCpt> file = readCptRecords(input);
    if (!file.ok)
        return std::nullopt;
    return std::move(file.records);
}

int runProfiles(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("profiles");
    const InputOutputFiles files = parseInputOutput(args, "no calculation or computed-point file given");
    if (!files.error.empty())
        return usageError(self, files.error);
    std::error_code ec;
    const std::filesystem::path input = std::filesystem::absolute(files.input, ec);
    const std::filesystem::path output = std::filesystem::absolute(
        files.output.empty() ? std::filesystem::path(input).replace_extension(".pro") : files.output, ec);

    // Margin 9 (the largest offset of a cross-profile point), backups and the block list
    // follow the user's settings.
    loadSettings();
    const auto computed = computedPoints(input);
    if (!computed)
        return kExitFailure;
    const auto report = computeProfiles(*computed, input, output);
    if (!report)
        return kExitFailure;
    std::cout << profileReportPath(output).string() << "\n" << terminalText(*report);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
