/*
 * Reads the command names out of meridan-cli's help pages. listedNames cuts the names from one
 * page, and commandPaths feeds it the top-level help and the coords and overview group pages to
 * build every command line a test can walk.
 */
#include "tests/cli/helppages.h"

#include "tests/support/fixtures.h"

#include <sstream>

namespace meridan::testing {

std::vector<std::string> listedNames(const std::string& help, const std::string& heading)
{
    std::istringstream lines(help.substr(help.find(heading) + heading.size()));
    std::vector<std::string> names;
    // Blank lines before the first name are passed over, and the first blank line after a name
    // ends the list. A name runs from the two-space indent to the next space.
    for (std::string line; std::getline(lines, line) && !(line.empty() && !names.empty());)
        if (line.size() > 2 && line.starts_with("  ") && line[2] >= 'a' && line[2] <= 'z' && line != "  help")
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

std::vector<std::string> commandPaths()
{
    std::vector<std::string> paths;
    for (const std::string& command : listedNames(runCli("help").out, "commands:"))
        if (command != "coords" && command != "overview")
            paths.push_back(command);
    for (const std::string& tool : listedNames(runCli("coords help").out, "tools:"))
        paths.push_back("coords " + tool);
    for (const std::string& drawing : listedNames(runCli("overview help").out, "drawings:"))
        paths.push_back("overview " + drawing);
    return paths;
}

} // namespace meridan::testing
