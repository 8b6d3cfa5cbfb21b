// The command lines that the documentation shows (README, manual pages, the HTML help and
// the help texts of meridan-cli itself), run as written so that the pages cannot drift from
// the program.

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

struct ShownCommand {
    std::string where;
    std::string line; // "meridan-cli ..." as the page shows it
};

// Every match of `pattern`'s first group that starts with "meridan-cli ".
void collect(const std::string& where, const std::string& text, const std::regex& pattern,
             std::vector<ShownCommand>& shown)
{
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        const std::string line = (*it)[1].str();
        if (line.starts_with("meridan-cli "))
            shown.push_back({where, line});
    }
}

std::vector<ShownCommand> shownCommands()
{
    const std::filesystem::path source = dataDir().parent_path();
    std::vector<ShownCommand> shown;
    collect("README.md", readBytes(source / "README.md"), std::regex("`([^`\n]+)`"), shown);
    for (const char* page : {"meridan-cli.1", "meridan.1"}) {
        const std::string text = std::regex_replace(readBytes(source / "packaging" / page), std::regex(R"(\\-)"), "-");
        collect(page, text, std::regex(R"(\n\.B ([^\n]+))"), shown);
    }
    for (const auto& entry : std::filesystem::directory_iterator(source / "data" / "help"))
        if (entry.path().extension() == ".html")
            collect(entry.path().filename().string(), readBytes(entry.path()), std::regex("<code>([^<]+)</code>"),
                    shown);
    // The help texts quote the command lines they show.
    const std::regex quoted("\"([^\"\n]+)\"");
    std::vector<std::string> helps{"help", "coords help", "overview help"};
    std::istringstream lines(runCli("help").out);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 2 && line.starts_with("  ") && line[2] >= 'a' && line[2] <= 'z' && line != "  help")
            helps.push_back(line.substr(2, line.find(' ', 2) - 2) + " --help");
    for (const std::string& help : helps)
        collect("meridan-cli " + help, runCli(help).out, quoted, shown);
    return shown;
}

// What a scratch job gives for the words that a page writes in capitals.
const std::map<std::string, std::string> kPlaceholders{
    {"COMMAND", "convert"}, {"TOOL", "arc"}, {"DRAWING", "control"}, {"VALUE", "3"}, {"FILE", "codes.txt"},
};

// A line that the pages show either runs as written, or (naming one option of a command
// whose other arguments the page leaves out) is a usage error of a command that has each
// option it names.
TEST(CliDocumentation, EveryCommandLineShownRunsOrNamesOptionsTheCommandHas)
{
    const std::vector<ShownCommand> shown = shownCommands();
    ASSERT_GT(shown.size(), 6u);
    // Run from a scratch folder: what a line writes lands there.
    struct InScratchFolder {
        TempDir scratch;
        std::filesystem::path started = std::filesystem::current_path();
        InScratchFolder() { std::filesystem::current_path(scratch.path()); }
        ~InScratchFolder() { std::filesystem::current_path(started); }
    } inScratch;
    for (const ShownCommand& command : shown) {
        SCOPED_TRACE(command.where + ": " + command.line);
        std::istringstream words(command.line.substr(std::string("meridan-cli ").size()));
        std::string arguments;
        std::vector<std::string> options;
        for (std::string word; words >> word;) {
            if (std::regex_match(word, std::regex("[A-Z][A-Z_0-9]*"))) {
                const auto value = kPlaceholders.find(word);
                if (value == kPlaceholders.end()) {
                    ADD_FAILURE() << "no value for " << word;
                    continue;
                }
                word = value->second;
            } else if (word.starts_with("--")) {
                options.push_back(word);
            }
            arguments += " '" + word + "'";
        }
        const CliResult result = runCli(arguments);
        const std::size_t usage = result.err.find("usage: meridan-cli ");
        if (result.exitCode == 2 && usage != std::string::npos && !options.empty()) {
            const std::string usageLine = result.err.substr(usage, result.err.find('\n', usage) - usage);
            for (const std::string& option : options)
                EXPECT_NE(usageLine.find(option), std::string::npos) << option << " in " << usageLine;
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
    }
}

} // namespace
} // namespace meridan::testing
