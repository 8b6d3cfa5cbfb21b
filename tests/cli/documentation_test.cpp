// The command lines that the documentation shows (README, manual pages, the HTML help and
// the help texts of meridan-cli itself), run as written so that the pages cannot drift from
// the program.

#include "core/catalogue.h"
#include "reduction/examplejob.h"
#include "tests/cli/helppages.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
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
    const std::string readme = readBytes(source / "README.md");
    collect("README.md", readme, std::regex("`([^`\n]+)`"), shown);
    collect("README.md", readme, std::regex(R"((?:^|\n)(meridan-cli [^\n]+))"), shown); // in its code blocks
    for (const char* page : {"meridan-cli.1", "meridan.1"}) {
        const std::string text = std::regex_replace(readBytes(source / "packaging" / page), std::regex(R"(\\-)"), "-");
        collect(page, text, std::regex(R"(\n\.B ([^\n]+))"), shown);
    }
    for (const auto& entry : std::filesystem::directory_iterator(source / "data" / "help"))
        if (entry.path().extension() == ".html")
            collect(entry.path().filename().string(), readBytes(entry.path()), std::regex("<code>([^<]+)</code>"),
                    shown);
    // The help texts quote the command lines they show in their text and end with examples,
    // one an indented line.
    const std::regex quoted("\"([^\"\n]+)\"");
    const std::regex example(R"((?:^|\n)  (meridan-cli [^\n]+))");
    std::vector<std::string> helps{"help", "coords help", "overview help"};
    for (const std::string& path : commandPaths())
        helps.push_back(path + " --help");
    for (const std::string& help : helps) {
        const std::string text = runCli(help).out;
        collect("meridan-cli " + help, text, quoted, shown);
        collect("meridan-cli " + help, text, example, shown);
    }
    return shown;
}

// The words of a command line as the shell splits them: a text in double quotes is one word.
std::vector<std::string> shellWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, inQuotes = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            inWord = true;
        } else if (c == ' ' && !inQuotes) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// What a scratch job gives for the words that a page writes in capitals.
const std::map<std::string, std::string> kPlaceholders{
    {"COMMAND", "convert"}, {"TOOL", "arc"}, {"DRAWING", "control"}, {"VALUE", "3"}, {"FILE", "codes.txt"},
};

// A line that the pages show either runs as written, or (naming one option of a command
// whose other arguments the page leaves out) is a usage error of a command that has each
// option it names. The lines run in the order the pages are read, the README first, in one
// folder that holds the worked example: a later line finds what the README's road made there
// (the coordinate tools work on its example.coo).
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
    setLanguage(kEnglish);
    ASSERT_TRUE(writeExampleJob(inScratch.scratch.path()));
    for (const ShownCommand& command : shown) {
        SCOPED_TRACE(command.where + ": " + command.line);
        std::string arguments;
        std::vector<std::string> options;
        for (std::string word : shellWords(command.line.substr(std::string("meridan-cli ").size()))) {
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
