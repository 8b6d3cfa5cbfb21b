#include "cli/command.h"

#include "cli/cli_host.h"

#include <algorithm>

#include <iostream>

namespace meridan::cli {
namespace {

std::vector<Command>& registry()
{
    static std::vector<Command> all;
    return all;
}

} // namespace

const std::vector<Command>& commands() { return registry(); }

CommandRegistration::CommandRegistration(Command command) { registry().push_back(std::move(command)); }

const Command* findCommand(const std::string& name)
{
    for (const auto& command : registry())
        if (command.name == name)
            return &command;
    return nullptr;
}

void takeAnswerOptions(std::vector<std::string>& args)
{
    CliHost& cli = cliHost();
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
    if (command.asks)
        usage += (usage.empty() ? "" : " ") + std::string(kAnswerUsage);
    return usage;
}

int usageError(const Command& command, const std::string& text)
{
    const std::string usage = fullUsage(command);
    std::cerr << "meridan-cli: " << text << "\n"
              << "usage: meridan-cli " << command.name << (usage.empty() ? "" : " ") << usage << "\n";
    return kExitUsage;
}

} // namespace meridan::cli
