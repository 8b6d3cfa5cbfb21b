// meridan-cli coords circle3p: the circle through three points of a coordinate file, in plan
// or in space; prints its centre and radius and adds the centre with --add.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/jsonoutput.h"
#include "cli/optionvalues.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/threepointcircle.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so the registration below can name it.
int runCircle3p(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "circle3p", "INPUT.coo --points P1,P2,P3 [--space] [--json] [--add NUMBER [-o OUTPUT.coo]]",
    "the circle through three points, in plan or (--space) in space; prints the centre and the radius, --add "
    "appends the centre as point NUMBER (label center) and writes OUTPUT (default INPUT)",
    {{"--points P1,P2,P3", "the three points; required"},
     {"--space", "the circle in space; default off: in plan"},
     {"--json", "print one JSON object; default off"},
     {"--add NUMBER", "append the centre as point NUMBER; default none"},
     {"-o OUTPUT.coo", "with --add, the coordinate file written; default INPUT"}},
    {"meridan-cli coords circle3p example.coo --points 102,103,104"},
    runCircle3p}};

// Option and file checks come first (usage errors, exit 2). The tool then reads a .coo file only,
// resolves three points, and computes the circle. It prints the circle and adds the centre only
// when --add is given.
int runCircle3p(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("circle3p");
    OptionValues options(args);
    const auto pointsText = options.value("--points");
    const bool space = options.flag("--space");
    const bool asJson = options.flag("--json");
    const auto addNumber = options.value("--add");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!pointsText)
        return coordsUsageError(self, "give the three points (--points P1,P2,P3)");
    // Without --add nothing is written, so -o alone is a usage error.
    if (!files.output.empty() && !addNumber)
        return coordsUsageError(self, "-o goes with --add");

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    int exitCode = kExitOk;
    // Exactly three points are resolved, in the order given. When they cannot be, the exit code
    // comes back in exitCode.
    const auto points = pointsOfOption(document->table, self, *pointsText, 3, exitCode);
    if (!points)
        return exitCode;
    // The three points keep the order they were given in; a refusal from the calculation is
    // reported through refuse.
    const auto circle = tools::circleThroughThreePoints(*(*points)[0], *(*points)[1], *(*points)[2], space);
    if (!circle)
        return refuse(circle.refusal());

    const Point3D& c = circle->centre;
    // The JSON writes the centre in plan or in space. The text form prints the radius, then x and
    // y, and z only with --space, all to four decimals.
    if (asJson) {
        JsonWriter json;
        json.beginObject();
        json.key("centre");
        json.point(c.x, c.y, c.z, space);
        json.key("radius");
        json.number(circle->radius);
        json.endObject();
        std::cout << json.text() << "\n";
    } else {
        std::cout << msgText(1586) << " " << fixedText(circle->radius, 4) << "\n"
                  << msgText(1748) << ": " << fixedText(c.x, 4) << "\n"
                  << msgText(1749) << ": " << fixedText(c.y, 4) << "\n";
        if (space)
            std::cout << msgText(1750) << ": " << fixedText(c.z, 4) << "\n";
    }
    // Without --add the run ends after printing, and no file is touched.
    if (!addNumber)
        return kExitOk;
    // The centre is added under the given number, labelled with catalogue text 1595. It is written
    // to -o, or back into the input file.
    return addPoint(*document, files.output.empty() ? files.input : files.output, *addNumber, c, msgText(1595));
}

} // namespace
} // namespace meridan::cli
