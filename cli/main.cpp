/*
 * Entry point of meridan-cli: it sets English and the command-line host, then dispatches on the
 * first argument. Version and general help are answered before any command lookup. Otherwise the
 * command is found, its name (and "help") removed, and help requests answered; only then is the
 * log started, the answer options taken, and the command run. printHelp builds the general help
 * from the registered commands.
 */
#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/manualreference.h"
#include "core/catalogue.h"
#include "core/programlog.h"
#include "core/version.h"

#include <algorithm>
#include <iostream>

using namespace meridan;
using namespace meridan::cli;

namespace {

int printHelp()
{
    std::cout << "meridan-cli " << programVersion() << ": survey computations without a window.\n\n"
              << "usage: meridan-cli COMMAND [ARGUMENTS]\n\n"
              << "commands:\n";
    for (const auto& command : commands()) {
        const std::string usage = fullUsage(command);
        std::cout << "  " << command.name << (usage.empty() ? "" : " ") << usage << "\n      " << command.summary
                  << "\n";
    }
    std::cout << "  help\n      this text\n  --version\n      the version\n\n"
              << "A command that can ask a question takes --yes (each question's default answer) and --confirm\n"
              << "(Yes, also where the default is No); a question without an answer fails the command.\n\n"
              << "What a command wrote goes to standard output, one absolute path a line, its report first;\n"
              << "its messages go to standard error, each beginning with \"meridan-cli: \".\n\n"
              << "Exit codes: 0 success, 1 a failure the program reported, 2 a usage error.\n";
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    setLanguage(kEnglish);
    // The host is set before any command code runs, so the computations' messages and questions go
    // to the command-line host.
    setHost(&cliHost());

    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "meridan-cli: no command given; see meridan-cli help\n";
        return kExitUsage;
    }
    const std::string name = args.front();
    if (name == "--version" || name == "version") {
        std::cout << kProgramName << " " << programVersion() << "\n";
        return kExitOk;
    }
    const bool helpFor = name == "help" || name == "--help" || name == "-h";
    // Bare "help" prints the general help, and "help --troff" prints the manual's command
    // reference; any other "help X" looks up X.
    if (helpFor && args.size() == 1)
        return printHelp();
    if (helpFor && args.size() == 2 && args[1] == "--troff") {
        printManualReference(std::cout);
        return kExitOk;
    }
    // With help, the name is the second argument; args holds at least two here, because the
    // one-argument case returned above.
    const std::string commandName = helpFor ? args[1] : name;
    const Command* command = findCommand(commandName);
    if (!command) {
        std::cerr << "meridan-cli: unknown command \"" << commandName << "\"; see meridan-cli help\n";
        return kExitUsage;
    }
    // Removes "help" and the name, or just the name, so both "help import" and "import ..." leave
    // only the command's own arguments.
    args.erase(args.begin(), args.begin() + (helpFor ? 2 : 1));
    // "help COMMAND" and "COMMAND --help" print the command's usage; a group of subcommands
    // answers for itself and each of its members ("help coords TOOL", "coords TOOL --help").
    if (command->answersHelp) {
        // A group gets "help" back as its first argument, so it can answer for itself or for the
        // tool named next.
        if (helpFor)
            args.insert(args.begin(), "help");
    } else if (helpFor || std::find(args.begin(), args.end(), "--help") != args.end() ||
               std::find(args.begin(), args.end(), "-h") != args.end()) {
        printCommandHelp(command->name, *command, std::cout);
        return kExitOk;
    }
    // The log is started only for a command that really runs, never for help, version or usage
    // errors.
    startCommandLog();
    // --yes and --confirm are taken only by commands that can ask a question.
    if (command->asks)
        takeAnswerOptions(args);
    return command->run(args);
}
