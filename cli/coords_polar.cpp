// meridan-cli coords polar: the point at a bearing, zenith angle and slope distance from a
// point of a coordinate file; prints x y z and adds the point with --add.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/jsonoutput.h"
#include "core/formats.h"
#include "core/settings.h"
#include "tools/stakeouttable.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Computes the point that lies at a bearing, zenith angle and slope distance from a station point
// of a coordinate file, prints it, and can append it to a file. runPolar checks every option and
// number before loadSettings and the file read, so usage errors cost no file access. It then
// resolves the station with pointsOfOption and hands the three measures to tools::polarPointFrom.
// The result is printed as text or JSON before addPoint runs, so the coordinates are shown even
// when appending fails.
int runPolar(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "polar", "INPUT.coo --from N --hz GON --v GON --distance M [--json] [--add NUMBER [-o OUTPUT.coo]]",
    "the point at bearing Hz, zenith angle V (gon) and slope distance from point N; prints x y z "
    "(no height from a point without height)",
    {{"--from N", "the point measured from; required"},
     {"--hz GON", "the bearing; required"},
     {"--v GON", "the zenith angle; required"},
     {"--distance M", "the slope distance; required"},
     {"--json", "print one JSON object; default off"},
     {"--add NUMBER", "append the point as point NUMBER; default none"},
     {"-o OUTPUT.coo", "with --add, the coordinate file written; default INPUT"}},
    {"meridan-cli coords polar example.coo --from 100 --hz 100 --v 100 --distance 12.5"},
    runPolar}};

int runPolar(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("polar");
    OptionValues options(args);
    const auto fromText = options.value("--from");
    const auto hzText = options.value("--hz");
    const auto vText = options.value("--v");
    const auto distanceText = options.value("--distance");
    const auto addNumber = options.value("--add");
    const bool asJson = options.flag("--json");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    // options.rest() holds the arguments that the value and flag queries above left over, so those
    // queries have to come first; parseInputOutput takes the input name and any -o from what
    // remains.
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!fromText || !hzText || !vText || !distanceText)
        return coordsUsageError(self, "--from, --hz, --v and --distance are needed");
    // All three measures must parse as numbers before anything is read; the angles are passed on
    // in gon, as given.
    const auto hz = parseDouble(*hzText), v = parseDouble(*vText), distance = parseDouble(*distanceText);
    if (!hz || !v || !distance)
        return coordsUsageError(self, "--hz, --v and --distance take numbers");
    // -o on its own has nothing to write, because only addPoint writes a file.
    if (!files.output.empty() && !addNumber)
        return coordsUsageError(self, "-o goes with --add");

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    int exitCode = kExitOk;
    // The count 1 asks for one point; when nothing comes back, pointsOfOption has left the exit
    // code to return in exitCode.
    const auto station = pointsOfOption(document->table, self, *fromText, 1, exitCode);
    if (!station)
        return exitCode;
    const Point3D point = tools::polarPointFrom(*(*station)[0], *hz, *v, *distance);
    if (asJson) {
        JsonWriter json;
        json.beginObject();
        json.key("point");
        // The last argument tells the writer whether z is a real height, so a station without
        // height gives a point without one.
        json.point(point.x, point.y, point.z, hasHeight(point.z));
        json.endObject();
        std::cout << json.text() << "\n";
    } else {
        std::cout << coordinatesText(point) << "\n";
    }
    // Without -o the point is appended to the input file itself, and addPoint's result becomes the
    // exit code.
    if (addNumber)
        return addPoint(*document, files.output.empty() ? files.input : files.output, *addNumber, point);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
