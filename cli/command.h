#pragma once
// meridan-cli subcommands. A command file defines its function and registers it with
// a file-level `const CommandRegistration`; main.cpp dispatches by name.

#include <functional>
#include <string>
#include <vector>

namespace meridan::cli {

// Exit codes of meridan-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a failure the program reported
inline constexpr int kExitUsage = 2;

struct Command {
    std::string name;
    std::string usage;   // one line: arguments after the name
    std::string summary; // one line: what it does
    std::function<int(const std::vector<std::string>& args)> run;
};

const std::vector<Command>& commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

// Writes "meridan-cli: <text>" and the usage of `command` to stderr; returns kExitUsage.
int usageError(const Command& command, const std::string& text);
const Command* findCommand(const std::string& name);

} // namespace meridan::cli
