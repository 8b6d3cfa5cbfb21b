// meridan-cli coords stakeout-table: bearing, horizontal and slope distance from one point to
// another, or the stake-out table from one point to many.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/jsonoutput.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/stakeouttable.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Computes bearing and distances from a station point of a coordinate file, either to one point,
// printed as text or JSON, or to many points, written as a stake-out table file. runStakeoutTable
// checks the option combinations first, resolves the station, and then branches. printOneSight
// handles --to. The table branch chooses the targets, derives the table name from the absolute
// input path, refuses a table that would overwrite the input, and has tools::stakeoutTable build
// the text.
int runStakeoutTable(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "stakeout-table", "INPUT.coo --from N [--to N [--json] | --points N,N-M,...] [-o TABLE.txt]",
    "bearing (gon), horizontal and slope distance from point N: to one point (--to), or the stake-out table to "
    "the points named or every point (TABLE: INPUT with \"txt\" for its last three characters)",
    {{"--from N", "the station point; required"},
     {"--to N", "the one point sighted; default none: the table"},
     {"--json", "with --to, print one JSON object; default off"},
     {"--points N,N-M,...", "the points of the table; default every point"},
     {"-o TABLE.txt", "the table; default INPUT with txt for its last three characters"}},
    {"meridan-cli coords stakeout-table example.coo --from 100 --to 131",
     "meridan-cli coords stakeout-table example.coo --from 100 --points 120-122 -o building.txt"},
    runStakeoutTable}};

// The document path with "txt" for its last three characters, as the export proposes it.
std::filesystem::path proposedTablePath(const std::filesystem::path& document)
{
    const std::string text = document.string();
    // Only the last three characters are replaced, whatever they are: "site.coo" becomes
    // "site.txt", and a path shorter than three characters, such as "ab", becomes just "txt".
    return text.substr(0, text.size() >= 3 ? text.size() - 3 : 0) + "txt";
}

int printOneSight(const tools::TablePoint& from, const tools::TablePoint& to, bool asJson)
{
    const tools::BearingAndDistances measure = tools::bearingAndDistances(from, to);
    if (asJson) {
        JsonWriter json;
        json.beginObject();
        json.key("bearing");
        json.number(measure.bearing);
        json.key("horizontalDistance");
        json.number(measure.horizontal);
        json.key("heightDifference");
        // Heights may be missing; the height difference and the slope distance are then JSON null,
        // while bearing and horizontal distance are written as numbers.
        hasHeight(measure.heightDifference) ? json.number(measure.heightDifference) : json.null();
        json.key("slopeDistance");
        hasHeight(measure.slope) ? json.number(measure.slope) : json.null();
        json.endObject();
        std::cout << json.text() << "\n";
        return kExitOk;
    }
    // The text form gives bearing, horizontal distance and slope distance with four decimals, each
    // after its catalogue label; it has no line for the height difference.
    std::cout << msgText(1574) << " " << fixedText(measure.bearing, 4) << "\n"
              << msgText(1575) << " " << fixedText(measure.horizontal, 4) << "\n"
              << msgText(1576) << " " << fixedText(measure.slope, 4) << "\n";
    return kExitOk;
}

int runStakeoutTable(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("stakeout-table");
    OptionValues options(args);
    const auto fromText = options.value("--from");
    const auto toText = options.value("--to");
    const auto pointsText = options.value("--points");
    const bool asJson = options.flag("--json");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!fromText)
        return coordsUsageError(self, "--from N is needed");
    const bool oneSight = toText.has_value();
    // --to prints one sight on standard output, so a --points list or a table file name cannot go
    // with it, and --json is accepted only for that sight.
    if (oneSight && (pointsText || !files.output.empty()))
        return coordsUsageError(self, "--to prints one sight; it does not go with --points or -o");
    if (!oneSight && asJson)
        return coordsUsageError(self, "--json goes with --to");

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    int exitCode = kExitOk;
    const auto from = pointsOfOption(document->table, self, *fromText, 1, exitCode);
    if (!from)
        return exitCode;
    if (oneSight) {
        const auto to = pointsOfOption(document->table, self, *toText, 1, exitCode);
        // The target is looked up the same way as the station; a failed lookup returns the exit
        // code that pointsOfOption left.
        return to ? printOneSight(*(*from)[0], *(*to)[0], asJson) : exitCode;
    }

    std::string error;
    // chosenPoints reads the optional --points list and reports a bad list through error.
    const auto targets = chosenPoints(document->table, pointsText, error);
    if (!targets)
        return coordsUsageError(self, error);
    std::error_code ec;
    // The absolute path both names the default table and is passed to stakeoutTable as the
    // document name.
    const std::filesystem::path documentPath = std::filesystem::absolute(files.input, ec);
    const std::filesystem::path output = files.output.empty() ? proposedTablePath(documentPath) : files.output;
    // This is compared before writing, so a -o that names the input cannot overwrite the
    // coordinate file.
    if (!outputsAreDistinct({documentPath}, {output}))
        return kExitFailure;
    if (!writeTextFile(output, tools::stakeoutTable(*(*from)[0], *targets, documentPath.string())))
        return kExitFailure;
    information(msgText(1639));
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
