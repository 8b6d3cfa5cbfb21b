// meridan-cli coords neighbours: the points near one point, or the file of every pair of
// points lying within a distance band.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/settings.h"
#include "tools/newpoint.h"
#include "tools/pointselection.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Passed to msgText when --radius is not a real number.
constexpr int kMsgInvalidRadius = 1601; // "Invalid input for radius."

// Declared ahead so that the registration below can name it as its handler.
int runNeighbours(const std::vector<std::string>& args);

// A namespace-scope constant built before main runs; it bundles the name, usage, help, options,
// example and handler of the command.
const CoordsToolRegistration registration{Command{
    "neighbours", "DOCUMENT.coo (--point N --radius R | --max D [--min D] -o PAIRS.txt)",
    "prints the numbers of the points whose plan distance from point N is below R (metres; N itself included); "
    "or writes every pair of points with D min <= distance < D max (min 0 by default), with its distance, to "
    "PAIRS and prints its path",
    {{"--point N", "the centre point; with --radius, this or --max is required"},
     {"--radius R", "the distance in metres; required with --point"},
     {"--max D", "the largest distance of a pair in metres; this or --point is required"},
     {"--min D", "the smallest distance of a pair; default 0"},
     {"-o PAIRS.txt", "the list of pairs; required with --max"}},
    {"meridan-cli coords neighbours example.coo --point 131 --radius 10"},
    runNeighbours}};

// The single-point mode. It validates the number and radius texts, looks up the centre row and
// prints the point number of each neighbouring row, one per line.
int nearOnePoint(const CoordinateDocument& document, const Command& self, const std::string& number,
                 const std::string& radiusText)
{
    // Both texts are checked before the lookup, so a malformed number or radius gives a usage
    // error rather than a failed lookup.
    if (!isInteger(number))
        return coordsUsageError(self, msgText(tools::kInvalidInputMessage));
    if (!isReal(radiusText))
        return coordsUsageError(self, msgText(kMsgInvalidRadius));
    int exitCode = kExitOk;
    // A count of 1 asks for exactly one point. On failure exitCode is set and returned.
    const auto centre = pointsOfOption(document.table, self, number, 1, exitCode);
    if (!centre)
        return exitCode;
    const auto& rows = document.table.points();
    const auto near = tools::neighboursOf(rows, *(*centre)[0], realValue(radiusText).value_or(0));
    // An empty neighbour list ends with a warning and failure, not with empty output.
    if (near.empty()) {
        warning(tools::noPointsFoundText());
        return kExitFailure;
    }
    // The neighbour list holds row indices into rows, not point numbers, so each index is turned
    // into that row's number here.
    for (const std::size_t row : near)
        std::cout << rows[row].number << "\n";
    return kExitOk;
}

// The pair mode. It writes every pair within the band, together with its distance, into a text
// report.
int allPairs(const CoordinateDocument& document, const std::filesystem::path& input,
             const std::filesystem::path& output, const std::string& minimumText, const std::string& maximumText)
{
    std::error_code ec;
    const std::filesystem::path documentPath = std::filesystem::absolute(input, ec);
    // The pairs file must not be the coordinate document itself. The absolute path is used both
    // for this check and in the report header.
    if (!outputsAreDistinct({documentPath}, {output}))
        return kExitFailure;
    // The band texts were already checked by neighbourBandProblem in runNeighbours, before the
    // file was read.
    const double minimum = realValue(minimumText).value_or(0);
    const double maximum = realValue(maximumText).value_or(0);
    const auto& rows = document.table.points();
    const auto pairs = tools::neighbourPairs(rows, minimum, maximum);
    // The report is given the band limits as the user typed them, while the search uses the parsed
    // numbers.
    const std::string report = tools::neighbourPairsReport(rows, pairs, {documentPath, minimumText, maximumText});
    return writeTextFile(output, report) ? kExitOk : kExitFailure;
}

int runNeighbours(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("neighbours");
    OptionValues options(args);
    const auto point = options.value("--point");
    const auto radius = options.value("--radius");
    const auto maximum = options.value("--max");
    const auto minimum = options.value("--min");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    const InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    // The input is checked by its extension only, before any reading.
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    // Either option of a mode selects that mode, and exactly one mode must be selected. For
    // example, --point 5 --max 3 selects both and fails, and no option at all selects neither and
    // fails.
    const bool onePoint = point || radius;
    if (onePoint == (maximum || minimum))
        return coordsUsageError(self, "either --point with --radius, or --max (with --min)");
    // Catches a single-point option given without its partner, such as --radius 10 alone.
    if (onePoint && (!point || !radius))
        return coordsUsageError(self, "--point and --radius go together");
    if (onePoint && !files.output.empty())
        return coordsUsageError(self, "--point prints the numbers; -o goes with --max");
    if (!onePoint) {
        if (!maximum)
            return coordsUsageError(self, "--max D is needed");
        if (files.output.empty())
            return coordsUsageError(self, "-o PAIRS.txt is needed");
        // A nonzero result is a catalogue message number, which is shown as the usage error.
        if (const int problem = tools::neighbourBandProblem(minimum.value_or("0"), *maximum))
            return coordsUsageError(self, msgText(problem));
    }

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // Dispatch happens only after the document has been read, so both modes work on the same
    // loaded table.
    if (onePoint)
        return nearOnePoint(*document, self, *point, *radius);
    return allPairs(*document, files.input, files.output, minimum.value_or("0"), *maximum);
}

} // namespace
} // namespace meridan::cli
