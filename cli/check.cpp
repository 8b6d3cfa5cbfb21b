// meridan-cli check FILE...: reads native files with the program's own readers and tells,
// per file, how many records it holds and in which layout, or why it cannot be read.

#include "cli/command.h"
#include "cli/fileoptions.h"
#include "core/catalogue.h"
#include "core/recordfiles.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

namespace meridan::cli {
namespace {

struct CheckResult {
    bool ok = false;
    std::size_t records = 0;
    std::optional<bool> gps; // the layout, for measurement and calculation files
};

template <typename Record>
CheckResult counted(const RecordFile<Record>& file)
{
    return CheckResult{file.ok, file.records.size(), std::nullopt};
}

// Nothing when the extension is not one of the native file kinds.
std::optional<CheckResult> checkFile(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    CProjectSettings settings;
    if (extension == ".mes") {
        CheckResult result = counted(readMesRecords(path, settings));
        result.gps = settings.GPS;
        return result;
    }
    if (extension == ".cal") {
        CheckResult result = counted(readCalRecords(path, settings));
        result.gps = settings.GPS;
        return result;
    }
    if (extension == ".coo")
        return counted(readCooRecords(path));
    if (extension == ".cfp" || extension == ".chp")
        return counted(readChpRecords(path));
    if (extension == ".cpt" || extension == ".sor" || extension == ".sor3d")
        return counted(readCptRecords(path));
    if (extension == ".pro")
        return counted(readProRecords(path));
    if (extension == ".attr") {
        if (!std::filesystem::exists(path)) { // the reader takes a missing file as empty
            std::cerr << "meridan-cli: check: " << path.string() << ": no such file\n";
            return CheckResult{};
        }
        return counted(readAttrRecords(path));
    }
    return std::nullopt;
}

int runCheck(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("check");
    if (args.empty())
        return usageError(self, "no file given");
    for (const std::string& arg : args)
        if (arg.size() > 1 && arg.front() == '-')
            return usageError(self, unknownOption(arg));
    bool allRead = true;
    for (const std::string& name : args) {
        const auto result = checkFile(name);
        if (!result) {
            std::cerr << "meridan-cli: check: " << name
                      << ": not a native file (.mes .cal .coo .cfp .chp .cpt .sor .sor3D .pro .attr)\n";
            allRead = false;
            continue;
        }
        if (!result->ok) {
            allRead = false; // the reader's message is on stderr
            continue;
        }
        std::cout << name << ": " << result->records << (result->records == 1 ? " record" : " records");
        if (result->gps)
            std::cout << ", " << msgText(*result->gps ? 1544 : 1543);
        std::cout << "\n";
    }
    return allRead ? kExitOk : kExitFailure;
}

const CommandRegistration registration{Command{
    "check", "FILE...",
    "read native files (.mes .cal .coo .cfp .chp .cpt .sor .sor3D .pro .attr) as the program reads them; prints a "
    "line per file, \"FILE: N records\" and the layout (GPS or total station) where the file has one; a file that "
    "cannot be read gets its message on standard error and exit 1",
    {},
    {"meridan-cli check example.mes example.cal example.cfp"},
    runCheck}};

} // namespace
} // namespace meridan::cli
