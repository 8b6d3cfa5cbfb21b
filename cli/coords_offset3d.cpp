// meridan-cli coords offset3d: points moved a measure in millimetres along the normal of the
// plane through three points.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/pointlistoption.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/newpoint.h"
#include "tools/offset3d.h"

#include <iostream>
#include <set>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it as its handler.
int runOffset3d(const std::vector<std::string>& args);

// A namespace-scope constant built before main runs; it bundles the name, usage, help, options,
// example and handler of the command.
const CoordsToolRegistration registration{Command{
    "offset3d", "INPUT.coo --plane-points P1,P2,P3 --mm M [--points N,N-M,...] [-o OUTPUT.coo]",
    "moves the points named (or every point) M mm along the normal (P1 - P2) x (P2 - P3) of the plane "
    "through three points; heights that are unknown stay unknown",
    {{"--plane-points P1,P2,P3", "the plane through three points; required"},
     {"--mm M", "the distance in millimetres; required"},
     {"--points N,N-M,...", "the points moved; default every point"},
     {"-o OUTPUT.coo", "the coordinate file written; default INPUT"}},
    {"meridan-cli coords offset3d example.coo --plane-points 100,110,200 --mm 50 -o raised.coo"},
    runOffset3d}};

int runOffset3d(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("offset3d");
    OptionValues options(args);
    const auto planeText = options.value("--plane-points");
    const auto millimetresText = options.value("--mm");
    const auto pointsText = options.value("--points");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!planeText || !millimetresText)
        return coordsUsageError(self, "--plane-points P1,P2,P3 and --mm M are needed");
    const auto millimetres = parseDouble(*millimetresText);
    if (!millimetres)
        return coordsUsageError(self, "--mm takes a number");
    std::string error;
    // Checks the syntax of the three plane point numbers before the file is read; the parsed
    // numbers are used only for the distinctness check.
    const auto numbers = parsePointNumbers(*planeText, 3, error);
    if (!numbers)
        return coordsUsageError(self, error);

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // One flag per row; without --points every row is chosen.
    const auto chosen = chosenRows(document->table, pointsText, error);
    if (!chosen)
        return coordsUsageError(self, error);
    // The set drops repeated numbers, so 100,100,200 leaves 2 entries and is refused as invalid
    // input.
    if (std::set<std::int64_t>(numbers->begin(), numbers->end()).size() != 3) {
        warning(msgText(tools::kInvalidInputMessage));
        return kExitFailure;
    }
    // A negative measure only gives a warning; processing goes on with the value unchanged.
    if (*millimetres < 0)
        warning("Maat < 0!");
    int exitCode = kExitOk;
    // The same plane text is read again, this time against the table, to get the three actual
    // points.
    const auto plane = pointsOfOption(document->table, self, *planeText, 3, exitCode);
    if (!plane)
        return exitCode;
    // The measure is converted from millimetres to metres, so --mm 50 becomes 0.05.
    const auto shift = tools::offsetAlongNormal(*(*plane)[0], *(*plane)[1], *(*plane)[2], *millimetres / 1000.0);
    if (!shift)
        return refuse(shift.refusal());

    // Works on a copy of the rows. The one shift vector is added to every chosen row, and the
    // other rows are written back unchanged.
    std::vector<tools::TablePoint> points = document->table.points();
    for (std::size_t i = 0; i < points.size(); ++i)
        if ((*chosen)[i])
            points[i] = tools::shifted(points[i], shift->x, shift->y, shift->z);
    // Without -o the input file is rewritten in place.
    const std::filesystem::path output = files.output.empty() ? files.input : files.output;
    if (!writeCoordinateDocument(*document, points, output))
        return kExitFailure;
    printWrittenFiles({output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
