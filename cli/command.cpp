/*
 * Keeps the registry of meridan-cli subcommands and builds their usage and help text. Each command
 * file's static CommandRegistration appends its Command to one shared vector during static
 * initialisation, and findCommand walks that vector by name. For a command marked as asking, the
 * shared answer options are appended to its usage and option list, and takeAnswerOptions moves
 * --yes and --confirm from the arguments onto the host before the command runs.
 */
#include "cli/command.h"

#include "cli/cli_host.h"

#include <algorithm>

#include <iostream>

namespace meridan::cli {
namespace {

std::vector<Command>& registry()
{
    // Built on first use, so registrations from other files' static initialisers never meet an
    // unconstructed vector.
    static std::vector<Command> all;
    return all;
}

} // namespace

const std::vector<Command>& commands() { return registry(); }

CommandRegistration::CommandRegistration(Command command) { registry().push_back(std::move(command)); }

const Command* findCommand(const std::string& name)
{
    // Linear search; with duplicate names the first registered wins. A later registration can
    // reallocate the vector and leave an earlier pointer dangling.
    for (const auto& command : registry())
        if (command.name == name)
            return &command;
    return nullptr;
}

void takeAnswerOptions(std::vector<std::string>& args)
{
    CliHost& cli = cliHost();
    // Every occurrence is removed and sets its flag; the assignment yields true, which is what
    // makes erase_if drop the argument.
    std::erase_if(args, [&](const std::string& arg) {
        if (arg == "--yes")
            return cli.assumeDefault = true;
        if (arg == "--confirm")
            return cli.answerYes = true;
        return false;
    });
}

std::string fullUsage(const Command& command)
{
    std::string usage = command.usage;
    // The answer options follow the command's own usage after one space, or stand alone when that
    // usage is empty.
    if (command.asks)
        usage += (usage.empty() ? "" : " ") + std::string(kAnswerUsage);
    return usage;
}

std::vector<OptionHelp> withShared(std::vector<OptionHelp> options, const std::vector<OptionHelp>& shared)
{
    options.insert(options.end(), shared.begin(), shared.end());
    return options;
}

std::vector<OptionHelp> fullOptions(const Command& command)
{
    return command.asks ? withShared(command.options, {kYesOption, kConfirmOption}) : command.options;
}

void printCommandHelp(const std::string& path, const Command& command, std::ostream& out)
{
    const std::string usage = fullUsage(command);
    out << "usage: meridan-cli " << path << (usage.empty() ? "" : " ") << usage << "\n\n" << command.summary << "\n";
    const std::vector<OptionHelp> options = fullOptions(command);
    if (!options.empty())
        out << "\noptions:\n";
    for (const OptionHelp& option : options)
        out << "  " << option.option << "\n      " << option.text << "\n";
    out << "\nExit codes: 0 success, 1 a failure the program reported, 2 a usage error.\n";
    if (!command.examples.empty())
        out << "\nexamples:\n";
    printExamples(command, out);
}

void printExamples(const Command& command, std::ostream& out)
{
    for (const std::string& example : command.examples)
        out << "  " << example << "\n";
}

int usageError(const Command& command, const std::string& text)
{
    const std::string usage = fullUsage(command);
    // Unlike printCommandHelp, the usage line names the command by its registered name, not a
    // longer path.
    std::cerr << "meridan-cli: " << text << "\n"
              << "usage: meridan-cli " << command.name << (usage.empty() ? "" : " ") << usage << "\n";
    return kExitUsage;
}

} // namespace meridan::cli
