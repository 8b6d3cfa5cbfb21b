#include "cli/command.h"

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

int usageError(const Command& command, const std::string& text)
{
    std::cerr << "meridan-cli: " << text << "\n"
              << "usage: meridan-cli " << command.name << (command.usage.empty() ? "" : " ") << command.usage << "\n";
    return kExitUsage;
}

} // namespace meridan::cli
