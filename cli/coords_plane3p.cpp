// meridan-cli coords plane3p: the equation of the plane through three points of a coordinate
// file, as the log window shows it.

#include "cli/cli_host.h"
#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/jsonoutput.h"
#include "cli/optionvalues.h"
#include "core/settings.h"
#include "tools/planeequation.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it as its handler.
int runPlane3p(const std::vector<std::string>& args);

// A namespace-scope constant built before main runs; it bundles the name, usage, help, options,
// example and handler of the command.
const CoordsToolRegistration registration{Command{
    "plane3p", "INPUT.coo --points P1,P2,P3 [--json]",
    "the plane through three points as a·x + b·y + c·z + d = 0, its largest coefficient 1 (-1 for y); --json "
    "prints normal (a, b, c) and d",
    {{"--points P1,P2,P3", "the three points; required"},
     {"--json", "print one JSON object; default off"}},
    {"meridan-cli coords plane3p example.coo --points 100,110,200"},
    runPlane3p}};

int runPlane3p(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("plane3p");
    OptionValues options(args);
    const auto pointsText = options.value("--points");
    const bool asJson = options.flag("--json");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    // parseInputOutput accepts an output path, but this command only prints, so -o is rejected
    // here.
    if (!files.output.empty())
        return coordsUsageError(self, "the plane writes no file");
    if (!pointsText)
        return coordsUsageError(self, "give the three points (--points P1,P2,P3)");

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    int exitCode = kExitOk;
    // Asks for exactly three points from the table. On failure exitCode is set and returned.
    const auto points = pointsOfOption(document->table, self, *pointsText, 3, exitCode);
    if (!points)
        return exitCode;
    // The plane tool can refuse the three points, and that refusal is reported as the exit status.
    const auto plane = tools::planeEquationThrough(*(*points)[0], *(*points)[1], *(*points)[2]);
    if (!plane)
        return refuse(plane.refusal());
    // The JSON object carries the normal as an (a, b, c) triple plus d; the plain form prints the
    // formatted equation line.
    if (asJson) {
        JsonWriter json;
        json.beginObject();
        json.key("normal");
        json.point(plane->a, plane->b, plane->c);
        json.key("d");
        json.number(plane->d);
        json.endObject();
        std::cout << json.text() << "\n";
    } else {
        // The equation line is passed through terminalText, and no newline is added here, unlike
        // the JSON branch.
        std::cout << terminalText(tools::planeEquationLine(*plane));
    }
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
