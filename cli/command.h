#pragma once
// meridan-cli subcommands. A command file defines its function and registers it with
// a file-level `const CommandRegistration`; main.cpp dispatches by name.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace meridan::cli {

// Exit codes of meridan-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a failure the program reported
inline constexpr int kExitUsage = 2;

// An option of a usage and what it does, with its default, or saying that it is required
// or has none ("--face I|II", "the face of the directions; default I").
struct OptionHelp {
    std::string option; // as the usage writes it
    std::string text;
};

struct Command {
    std::string name;
    std::string usage;   // one line: arguments after the name
    std::string summary; // one line: what it does
    std::vector<OptionHelp> options; // each option of the usage
    // Whole command lines on the worked example's files, each one running as written in its
    // folder once the road of the README has been walked there.
    std::vector<std::string> examples;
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

inline const OptionHelp kYesOption{"--yes", "answer each question with its default button; default: a question "
                                            "fails the command"};
inline const OptionHelp kConfirmOption{"--confirm", "answer each question Yes, also where the default is No; default: "
                                                    "a question fails the command"};

// Takes --yes and --confirm out of `args` into the command line's host.
void takeAnswerOptions(std::vector<std::string>& args);

const std::vector<Command>& commands();

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

// The arguments after the name, the answer options included.
std::string fullUsage(const Command& command);
// The project's control-station and benchmark files, which many commands read.
inline const OptionHelp kCfpOption{"--cfp FILE", "the control-station file; default the project's .cfp (INPUT "
                                                 "without .cal and its file index)"};
inline const OptionHelp kChpOption{"--chp FILE", "the benchmark file; default the project's .chp"};

// `options` followed by a group of options that several commands share.
std::vector<OptionHelp> withShared(std::vector<OptionHelp> options, const std::vector<OptionHelp>& shared);
// The options of the full usage, the answer options included.
std::vector<OptionHelp> fullOptions(const Command& command);
// The help page of a command, a coordinate tool or an overview drawing, called `path` on the
// command line ("traverse", "coords arc"): the usage, what it does, each option with its
// default, the exit codes and the examples last.
void printCommandHelp(const std::string& path, const Command& command, std::ostream& out);

// The examples of a command, one an indented line.
void printExamples(const Command& command, std::ostream& out);

// Writes "meridan-cli: <text>" and the usage of `command` to stderr; returns kExitUsage.
int usageError(const Command& command, const std::string& text);
const Command* findCommand(const std::string& name);

} // namespace meridan::cli
