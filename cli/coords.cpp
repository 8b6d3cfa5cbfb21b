/*
 * Groups the coordinate tools under "meridan-cli coords". Each tool file's CoordsToolRegistration
 * constructor adds a Command to one shared registry while statics are being initialised. The
 * registry is later searched by name and listed in the help. runCoords handles the "help" forms
 * itself, finds the tool named by the first argument, and hands the remaining arguments to that
 * tool's run function. Usage problems go to stderr and return kExitUsage.
 */
#include "cli/coords.h"

#include <iostream>

namespace meridan::cli {
namespace {

std::vector<Command>& registry()
{
    // Because the registry is a function-local static, it is constructed on first use.
    // Registrations made from other files' static initialisers therefore find it ready, whatever
    // order those files are initialised in.
    static std::vector<Command> all;
    return all;
}

void printToolUsage(const Command& tool, std::ostream& out)
{
    const std::string usage = fullUsage(tool);
    // The space before the usage is written only when there is a usage, so a tool with no
    // arguments prints no trailing blank.
    out << "usage: meridan-cli coords " << tool.name << (usage.empty() ? "" : " ") << usage << "\n";
}

int printCoordsHelp()
{
    std::cout << "usage: meridan-cli coords TOOL [ARGUMENTS]\n\n"
              << "The coordinate tools, on a coordinate file (.coo) unless a tool says otherwise.\n"
              << "--points N,N-M,... stands for the rows the editor's selection would give;\n"
              << "tools that compute figures print them as one JSON object with --json.\n\n"
              << "tools:\n";
    for (const Command& tool : registry())
        std::cout << "  " << tool.name << (tool.usage.empty() ? "" : " ") << tool.usage << "\n      " << tool.summary
                  << "\n";
    std::cout << "\n\"meridan-cli coords TOOL --help\" prints the usage of one tool.\n"
              << "Exit codes: 0 success, 1 a failure the program reported, 2 a usage error.\n\n"
              << "The examples work on example.coo, the detail points of the worked example (example.cpt, which\n"
              << "\"meridan-cli detail-points example.cal\" computes) as a coordinate file, each number once:\n";
    printExamples(*findCommand("coords"), std::cout);
    return kExitOk;
}

int runCoords(const std::vector<std::string>& args)
{
    if (args.empty()) {
        std::cerr << "meridan-cli: no coordinate tool given; see meridan-cli coords help\n";
        return kExitUsage;
    }
    const std::string& name = args.front();
    // "help", "--help" or "-h" with no tool lists every tool. With a tool name after it, only that
    // tool's help is printed, and an unknown name is a usage error.
    if (name == "help" || name == "--help" || name == "-h") {
        if (args.size() > 1) {
            if (const Command* tool = findCoordsTool(args[1])) {
                printCommandHelp("coords " + tool->name, *tool, std::cout);
                return kExitOk;
            }
            std::cerr << "meridan-cli: unknown coordinate tool \"" << args[1] << "\"; see meridan-cli coords help\n";
            return kExitUsage;
        }
        return printCoordsHelp();
    }
    const Command* tool = findCoordsTool(name);
    if (!tool) {
        std::cerr << "meridan-cli: unknown coordinate tool \"" << name << "\"; see meridan-cli coords help\n";
        return kExitUsage;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Tools flagged with asks pass their arguments through takeAnswerOptions before the --help
    // scan and before running.
    if (tool->asks)
        takeAnswerOptions(rest);
    // A --help or -h anywhere after the tool name prints the help instead of running, even when
    // other arguments come first.
    for (const std::string& arg : rest)
        if (arg == "--help" || arg == "-h") {
            printCommandHelp("coords " + tool->name, *tool, std::cout);
            return kExitOk;
        }
    return tool->run(rest);
}

const CommandRegistration registration{Command{
    "coords", "TOOL [ARGUMENTS]",
    "the coordinate tools (transformations, fits, intersections, import, comparison, ...); "
    "\"meridan-cli coords help\" lists them",
    {},
    {"meridan-cli coords import example.cpt -o points.cfp --columns point=1,x=6,y=7,z=8 --doubles keep-new",
     "meridan-cli coords import points.cfp -o example.coo",
     "meridan-cli coords circle3p example.coo --points 102,103,104"},
    runCoords, false, true}};

} // namespace

CoordsToolRegistration::CoordsToolRegistration(Command tool) { registry().push_back(std::move(tool)); }

const std::vector<Command>& coordsTools() { return registry(); }

// This is a linear search, so the first tool registered under a name wins. The pointer refers into
// the registry vector and would be invalidated by a later push_back that reallocates it.
const Command* findCoordsTool(const std::string& name)
{
    for (const Command& tool : registry())
        if (tool.name == name)
            return &tool;
    return nullptr;
}

int coordsUsageError(const Command& tool, const std::string& text)
{
    std::cerr << "meridan-cli: " << text << "\n";
    printToolUsage(tool, std::cerr);
    return kExitUsage;
}

} // namespace meridan::cli
