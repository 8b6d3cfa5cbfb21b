#pragma once
// The command reference of the manual page meridan-cli(1), made from the same usage and
// summary texts that --help prints, so that the page and the program cannot drift apart.
// The build splices it into packaging/meridan-cli.1 (cmake/manpage.cmake).

#include <ostream>

namespace meridan::cli {

// A troff section "COMMAND REFERENCE": each command, and each coordinate tool, with its
// synopsis and what it does.
void printManualReference(std::ostream& out);

} // namespace meridan::cli
