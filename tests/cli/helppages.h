#pragma once
// The help pages of meridan-cli as a test walks them: the names a page lists and the command
// lines that print every page of a command, coordinate tool or overview drawing.

#include <string>
#include <vector>

namespace meridan::testing {

// The names a help text lists under `heading` ("commands:"), one an indented line, up to the
// empty line that ends the list.
std::vector<std::string> listedNames(const std::string& help, const std::string& heading);

// Every command other than the groups coords and overview, every coordinate tool ("coords
// arc") and every overview drawing ("overview control"), as "meridan-cli help" and the groups'
// help list them.
std::vector<std::string> commandPaths();

} // namespace meridan::testing
