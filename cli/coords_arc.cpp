// meridan-cli coords arc: the arc of a radius between two straight lines of a coordinate file,
// its tangent points, centre and arc points added as new rows, and its curve elements printed.

#include "cli/cli_host.h"
#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/arcbetweenlines.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so the registration below can name it.
int runArc(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "arc",
    "INPUT.coo --line1 P1,P2 --line2 P3,P4 --radius R [--arcs K] --number-from S [--confirm] [-o OUTPUT.coo]",
    "the arc of radius R running tangent into both lines: tangent points, centre and the K - 1 points that divide "
    "the arc (default K 2), numbered S, S + 1, ..., added to OUTPUT (default INPUT); prints the deflection, "
    "tangent length, arc length, chord and external distance. --confirm goes on when the lines cross between "
    "their points",
    {{"--line1 P1,P2", "the first line; required"},
     {"--line2 P3,P4", "the second line; required"},
     {"--radius R", "the radius in metres; required"},
     {"--arcs K", "the number of parts the arc is divided into; default 2"},
     {"--number-from S", "the number of the first new point; required"},
     {"--confirm", "go on when the lines cross between their points; default: refused"},
     {"-o OUTPUT.coo", "the coordinate file written; default INPUT"}},
    {"meridan-cli coords arc example.coo --line1 100,101 --line2 105,104 --radius 8 --number-from 900 -o arc.coo"},
    runArc}};

// Option and file problems end with a usage error (exit 2) before any file is read. Values that
// parse badly end with a warning and exit 1. The tool then reads a .coo file only, resolves two
// points for each line, builds the arc, asks about crossing lines if needed, prints the curve
// elements and adds the new rows.
int runArc(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("arc");
    OptionValues options(args);
    const auto line1 = options.value("--line1");
    const auto line2 = options.value("--line2");
    const auto radiusText = options.value("--radius");
    const std::string arcsText = options.value("--arcs").value_or("2");
    const auto firstText = options.value("--number-from");
    // --confirm sets the host's answerYes ahead of the question asked below when the lines cross
    // between their points.
    if (options.flag("--confirm"))
        cliHost().answerYes = true;
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    // The four required options are checked after the file arguments, so a missing input file is
    // reported first.
    if (!line1 || !line2 || !radiusText || !firstText)
        return coordsUsageError(self, "give --line1, --line2, --radius and --number-from");

    // The radius must parse and be strictly positive. For example, "0" or "-8" gives the
    // invalid-radius warning and exit 1, not a usage error.
    const auto radius = parseDouble(*radiusText);
    if (!radius || *radius <= 0) {
        warning(msgText(tools::kInvalidRadiusMessage));
        return kExitFailure;
    }
    // Only the parse is checked here; "2" stands in when --arcs is not given.
    const auto arcs = parseInt(arcsText);
    if (!arcs) {
        warning(msgText(tools::kInvalidArcCountMessage));
        return kExitFailure;
    }
    const auto first = tools::pointNumberFromText(*firstText);
    if (!first) {
        warning(msgText(tools::kInvalidPointNumberMessage));
        return kExitFailure;
    }

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    int exitCode = kExitOk;
    // Exactly two points are resolved for each line. When they cannot be resolved, pointsOfOption
    // gives nothing and leaves the exit code to return in exitCode.
    const auto a = pointsOfOption(document->table, self, *line1, 2, exitCode);
    if (!a)
        return exitCode;
    const auto b = pointsOfOption(document->table, self, *line2, 2, exitCode);
    if (!b)
        return exitCode;
    // The four points go in the order line1 first, line1 second, line2 first, line2 second.
    const auto arc = tools::arcBetweenLines(document->table, {*(*a)[0], *(*a)[1], *(*b)[0], *(*b)[1]},
                                            {*radius, *arcs, *first});
    if (!arc)
        return refuse(arc.refusal());
    // The question is asked only when the corner lies between the line points. Any answer other
    // than 1 ends with a failure and writes nothing.
    if (arc->cornerBetweenLinePoints &&
        msg(msgText(1660), MsgButtons::YesNo, "", MsgIcon::Question, 2) != 1)
        return kExitFailure;

    const tools::ArcElements& e = arc->elements;
    // Each element is printed to four decimals; only the deflection carries a unit, gon.
    std::cout << "deflection " << fixedText(e.deflection, 4) << " gon\n"
              << "tangent length " << fixedText(e.tangentLength, 4) << "\n"
              << "arc length " << fixedText(e.arcLength, 4) << "\n"
              << "chord " << fixedText(e.chord, 4) << "\n"
              << "external distance " << fixedText(e.external, 4) << "\n";
    // Without -o the new rows go back into the input file.
    return addRows(*document, files.output.empty() ? files.input : files.output, arc->rows);
}

} // namespace
} // namespace meridan::cli
