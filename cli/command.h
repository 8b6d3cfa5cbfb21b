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
    // A command whose run can ask a question takes the answer options (kAnswerUsage) before
    // `run` sees its arguments.
    bool asks = false;
    // A group of subcommands answers "--help" and "help COMMAND [SUBCOMMAND]" itself: its run
    // gets "help" and what follows it.
    bool answersHelp = false;
};

// The answers of a command that can ask: --yes takes each question's default button,
// --confirm answers Yes (also where the default is No). A question left without an answer
// fails the command.
inline constexpr const char* kAnswerUsage = "[--yes] [--confirm]";

// Takes --yes and --confirm out of `args` into the command line's host.
void takeAnswerOptions(std::vector<std::string>& args);

const std::vector<Command>& commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

// The arguments after the name, the answer options included.
std::string fullUsage(const Command& command);
// Writes "meridan-cli: <text>" and the usage of `command` to stderr; returns kExitUsage.
int usageError(const Command& command, const std::string& text);
const Command* findCommand(const std::string& name);

} // namespace meridan::cli
