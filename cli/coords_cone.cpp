// meridan-cli coords cone: the cylinder or cone through two circles of three points each of a
// coordinate file; prints the report of its two circles.

#include "cli/cli_host.h"
#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "core/catalogue.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/cone.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Reads a coordinate document and fits the cylinder or cone through two circles, each given as
// three point numbers, then prints the report of the two circles. runCone rejects an output file
// and requires both perimeters and at least six rows in the table. It resolves each perimeter to
// three points with pointsOfOption and passes copies of those points to coneThrough. A refusal
// from coneThrough is reported through refuse, and nothing is written in any case.
int runCone(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "cone", "INPUT.coo --perimeter1 P,P,P --perimeter2 P,P,P",
    "the cylinder or cone through two circles of three points each (with heights); prints the report of its "
    "two circles, their centres on the axis and their radii",
    {{"--perimeter1 P,P,P", "three points on the first circle; required"},
     {"--perimeter2 P,P,P", "three points on the second circle; required"}},
    {"meridan-cli coords cone example.coo --perimeter1 140,144,147 --perimeter2 230,232,234"},
    runCone}};

int runCone(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("cone");
    OptionValues options(args);
    const auto first = options.value("--perimeter1");
    const auto second = options.value("--perimeter2");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    // The command only prints, so giving -o is a usage error.
    if (!files.output.empty())
        return coordsUsageError(self, "the cone writes no file");
    if (!first || !second)
        return coordsUsageError(self, "give --perimeter1 and --perimeter2");

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // Two circles of three points need at least six rows. The check counts rows only and runs
    // before any point number is resolved.
    if (document->table.size() < 6) {
        warning(msgText(1753));
        return kExitFailure;
    }
    int exitCode = kExitOk;
    // On failure, pointsOfOption sets exitCode, which is returned as it stands. On success its
    // result holds pointers, which are dereferenced so that coneThrough receives the points
    // themselves.
    const auto a = pointsOfOption(document->table, self, *first, 3, exitCode);
    if (!a)
        return exitCode;
    const auto b = pointsOfOption(document->table, self, *second, 3, exitCode);
    if (!b)
        return exitCode;
    const auto cone = tools::coneThrough({*(*a)[0], *(*a)[1], *(*a)[2]}, {*(*b)[0], *(*b)[1], *(*b)[2]});
    if (!cone)
        return refuse(cone.refusal());
    std::cout << terminalText(tools::coneReport(*cone, files.input.string()));
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
