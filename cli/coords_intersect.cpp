// meridan-cli coords intersect: the crossing of two lines, or of a line with a plane, given by
// point numbers of a coordinate file; prints x y z and adds the point with --add.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/jsonoutput.h"
#include "core/catalogue.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/intersection.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it as its handler.
int runIntersect(const std::vector<std::string>& args);

// A namespace-scope constant, so it is built before main runs; it bundles the command name, usage
// line, help text, option table, example and handler into one Command.
const CoordsToolRegistration registration{Command{
    "intersect",
    "INPUT.coo --line A,B (--line C,D | --plane U,V,W) [--crossing plan|shortest|refuse] [--json] "
    "[--add NUMBER [-o OUTPUT.coo]]",
    "the crossing of two lines (lines that pass each other: in plan, the midpoint of the shortest connection, "
    "or refused) or of a line and the plane through three points; prints x y z",
    {{"--line A,B", "a line through two points; once or twice, required"},
     {"--plane U,V,W", "the plane through three points, instead of the second line; default none"},
     {"--crossing plan|shortest|refuse", "lines that pass each other: crossed in plan, the midpoint of the shortest "
                                         "connection, or refused; default refuse"},
     {"--json", "print one JSON object; default off"},
     {"--add NUMBER", "append the crossing as point NUMBER; default none"},
     {"-o OUTPUT.coo", "with --add, the coordinate file written; default INPUT"}},
    {"meridan-cli coords intersect example.coo --line 100,101 --line 105,104 --crossing plan"},
    runIntersect}};

int runIntersect(const std::vector<std::string>& args)
{
    // The name must match the one in the registration above, because the lookup result is
    // dereferenced without a check.
    const Command& self = *findCoordsTool("intersect");
    OptionValues options(args);
    // Collects every occurrence of --line in the order given, so lines[0] is the first line and
    // lines[1] the second.
    const std::vector<std::string> lines = options.values("--line");
    const auto planeText = options.value("--plane");
    const std::string crossing = options.value("--crossing").value_or("refuse");
    const auto addNumber = options.value("--add");
    const bool asJson = options.flag("--json");
    // Option errors are checked only after every option has been read, so one check covers them
    // all.
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (lines.size() != (planeText ? 1u : 2u))
        return coordsUsageError(self, "give two lines (--line A,B --line C,D) or one line and a plane (--plane U,V,W)");
    if (crossing != "plan" && crossing != "shortest" && crossing != "refuse")
        return coordsUsageError(self, "--crossing takes plan, shortest or refuse");
    // An output file only makes sense when a point is appended, so -o without --add is a usage
    // error.
    if (!files.output.empty() && !addNumber)
        return coordsUsageError(self, "-o goes with --add");

    // Settings are loaded only after the arguments have passed their checks, and before the file
    // is read.
    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // pointsOfOption sets this out-parameter when it fails, and the caller returns it unchanged.
    int exitCode = kExitOk;
    const auto line1 = pointsOfOption(document->table, self, lines[0], 2, exitCode);
    if (!line1)
        return exitCode;
    // Holds the three plane points or the two points of the second line, depending on whether
    // --plane was given.
    const auto second = planeText ? pointsOfOption(document->table, self, *planeText, 3, exitCode)
                                  : pointsOfOption(document->table, self, lines[1], 2, exitCode);
    if (!second)
        return exitCode;
    const auto& a = *line1;
    const auto& b = *second;

    JsonWriter json;
    json.beginObject();
    Point3D point;
    if (planeText) {
        const auto cut = tools::intersectLineWithPlane(*a[0], *a[1], *b[0], *b[1], *b[2]);
        if (!cut)
            return refuse(cut.refusal());
        point = *cut;
    } else {
        auto cut = tools::intersectLines(*a[0], *a[1], *b[0], *b[1]);
        // A result whose lines do not meet means the lines pass each other. What happens next
        // depends on --crossing; when the lines do meet, the option is ignored.
        if (cut && !cut->meet) {
            if (crossing == "refuse") {
                warning(msgText(tools::kLinesCrossingMessage));
                return kExitFailure;
            }
            // Only plan computes the crossing again, with the extra argument set; shortest keeps
            // the first result as it is.
            if (crossing == "plan")
                cut = tools::intersectLines(*a[0], *a[1], *b[0], *b[1], true);
        }
        // The repeated plan computation can refuse as well, so this check comes after it.
        if (!cut)
            return refuse(cut.refusal());
        point = cut->point;
        // The meet, gap and per-line fields exist only for two lines; a line-plane crossing writes
        // only the point.
        json.key("meet");
        json.boolean(cut->meet);
        json.key("gap");
        json.number(cut->gap);
        json.key("lines");
        json.beginArray();
        // One entry per line, in the order the --line options were given.
        for (int i = 0; i < 2; ++i) {
            json.beginObject();
            json.key("chain");
            json.number(cut->chain[i]);
            json.key("withinSegment");
            json.boolean(cut->withinSegment[i]);
            json.endObject();
        }
        json.endArray();
    }
    json.key("point");
    json.point(point.x, point.y, point.z, hasHeight(point.z));
    json.endObject();
    // The JSON object is always built but printed only with --json; otherwise the plain x y z text
    // is printed.
    std::cout << (asJson ? json.text() : coordinatesText(point)) << "\n";
    // The point is printed before it is appended, and without -o the input file itself is
    // rewritten.
    if (addNumber)
        return addPoint(*document, files.output.empty() ? files.input : files.output, *addNumber, point);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
