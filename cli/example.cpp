// meridan-cli example: writes the worked example (the instrument file a surveyor brings home,
// its measurement and calculation, and the project's known points) into a folder, as the
// editor's Help > Open worked example does.

#include "cli/command.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "reduction/examplejob.h"

#include <filesystem>
#include <string>
#include <vector>

namespace meridan::cli {
namespace {

int runExample(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "example",
    "FOLDER",
    "writes the worked example into FOLDER (made when missing): the Leica GSI16 file example.gsi, the measurement "
    "example.mes, the calculation example.cal with its report, the attributes example.attr and the known points "
    "example.cfp and example.chp; an example already in FOLDER is replaced only with --confirm; prints the written "
    "files, the instrument file first",
    {},
    {"meridan-cli example corner", "meridan-cli example corner --confirm"},
    runExample,
    true}};

int runExample(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("example");
    std::filesystem::path folder;
    for (const std::string& arg : args)
        if (const std::string error = takeInputArgument(arg, folder); !error.empty())
            return usageError(self, error);
    if (folder.empty())
        return usageError(self, "no folder given");
    std::error_code ec;
    folder = std::filesystem::absolute(folder, ec);
    if (!offerToWriteExampleJob(folder))
        return kExitFailure;
    printWrittenFiles(exampleJobFiles(folder));
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
