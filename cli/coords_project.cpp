// meridan-cli coords project: the foot of a point on the plane through three points, and its
// distance from the plane; adds the foot with --add.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/jsonoutput.h"
#include "core/formats.h"
#include "core/settings.h"
#include "tools/projection.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Projects one point of a coordinate file perpendicularly onto the plane through three others,
// prints the foot and its signed distance, and can append the foot as a new point. runProject
// validates the options before loadSettings and the read. It resolves the plane's three points
// before the projected one and lets tools::projectOntoPlane decide whether a foot exists at all.
// The document is written only through addPoint.
int runProject(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "project", "INPUT.coo --plane U,V,W --point P [--json] [--add NUMBER [-o OUTPUT.coo]]",
    "the perpendicular foot of a point on the plane through three points; prints x y z and the distance "
    "(negative below the plane)",
    {{"--plane U,V,W", "the plane through three points; required"},
     {"--point P", "the point projected; required"},
     {"--json", "print one JSON object; default off"},
     {"--add NUMBER", "append the foot as point NUMBER; default none"},
     {"-o OUTPUT.coo", "with --add, the coordinate file written; default INPUT"}},
    {"meridan-cli coords project example.coo --plane 100,110,200 --point 131"},
    runProject}};

int runProject(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("project");
    OptionValues options(args);
    const auto planeText = options.value("--plane");
    const auto pointText = options.value("--point");
    const auto addNumber = options.value("--add");
    const bool asJson = options.flag("--json");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!planeText || !pointText)
        return coordsUsageError(self, "--plane U,V,W and --point P are needed");
    if (!files.output.empty() && !addNumber)
        return coordsUsageError(self, "-o goes with --add");

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    int exitCode = kExitOk;
    // The plane's points are looked up first, so a bad --plane is reported before a bad --point;
    // the count 3 asks for three points, and a failed lookup leaves its exit code in exitCode.
    const auto plane = pointsOfOption(document->table, self, *planeText, 3, exitCode);
    if (!plane)
        return exitCode;
    const auto point = pointsOfOption(document->table, self, *pointText, 1, exitCode);
    if (!point)
        return exitCode;
    const auto projection = tools::projectOntoPlane(*(*point)[0], *(*plane)[0], *(*plane)[1], *(*plane)[2]);
    // When no foot can be computed, the projection carries a refusal, which refuse reports and
    // turns into the exit code; nothing is printed or written in that case.
    if (!projection)
        return refuse(projection.refusal());

    const Point3D& foot = projection->foot;
    if (asJson) {
        JsonWriter json;
        json.beginObject();
        json.key("point");
        json.point(foot.x, foot.y, foot.z);
        json.key("distance");
        json.number(projection->distance);
        json.endObject();
        std::cout << json.text() << "\n";
    } else {
        // The distance follows the coordinates on its own line, with four decimals.
        std::cout << coordinatesText(foot) << "\ndistance " << fixedText(projection->distance, 4) << "\n";
    }
    // Without -o the foot is appended to the input file; -o without --add was already refused
    // above.
    if (addNumber)
        return addPoint(*document, files.output.empty() ? files.input : files.output, *addNumber, foot);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
