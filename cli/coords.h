#pragma once
// meridan-cli coords: the coordinate tools as one group of subcommands. A tool file defines
// its function and registers it with a file-level `const CoordsToolRegistration`, as the
// commands register themselves (command.h); "meridan-cli coords help" lists the tools and
// "meridan-cli coords TOOL --help" prints one tool's usage.

#include "cli/command.h"

#include <string>
#include <vector>

namespace meridan::cli {

struct CoordsToolRegistration {
    // `tool.name` is the subcommand ("transform"); `tool.usage` its arguments after the name.
    explicit CoordsToolRegistration(Command tool);
};

const std::vector<Command>& coordsTools();
const Command* findCoordsTool(const std::string& name);

// Writes "meridan-cli: <text>" and "usage: meridan-cli coords <tool> <usage>" to stderr;
// returns kExitUsage.
int coordsUsageError(const Command& tool, const std::string& text);

} // namespace meridan::cli
