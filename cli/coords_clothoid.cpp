// meridan-cli coords clothoid: the transition curve from a start point to an end point of a
// coordinate file, its points added as new rows and listed in a text file.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/arcbetweenlines.h"
#include "tools/clothoid.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Reads a coordinate file, finds its start and end points by number, and computes a clothoid of
// parameter A that reaches radius R at the end, turning left or right. runClothoid checks the
// options in this order: syntax, required values, side, and point numbers. It then loads the
// settings and the document, finds both points, parses the numeric values and passes a
// ClothoidRequest to clothoidBetween. On success it prints the curve's five figures, writes the
// point table to a text file and appends the curve's rows to the output document. Each check
// returns at once, so a failure before the table is written leaves both files untouched.
int runClothoid(const std::vector<std::string>& args);

// Registers the command among the coords tools; runClothoid looks itself up by the same name so
// that usage errors can print this text.
const CoordsToolRegistration registration{Command{
    "clothoid",
    "INPUT.coo --start N --end N --radius R --a A [--segments N] --number-from S (--left|--right) "
    "[--table FILE.txt] [-o OUTPUT.coo]",
    "the clothoid of parameter A reaching radius R at the end point: its N + 1 points (default N 2) numbered "
    "S, S + 1, ... are written to the table (default INPUT with txt for its last three characters) and added "
    "to OUTPUT (default INPUT); prints L, the end tangent angle, the shift and the long and short tangents",
    {{"--start N", "the point where the clothoid starts; required"},
     {"--end N", "the point on its end tangent; required"},
     {"--radius R", "the radius at the end in metres; required"},
     {"--a A", "the clothoid parameter; required"},
     {"--segments N", "the number of parts; default 2"},
     {"--number-from S", "the number of the first new point; required"},
     {"--left", "a left-hand curve; this or --right is required"},
     {"--right", "a right-hand curve; this or --left is required"},
     {"--table FILE.txt", "the table of the points; default INPUT with txt for its last three characters"},
     {"-o OUTPUT.coo", "the coordinate file written; default INPUT"}},
    {"meridan-cli coords clothoid example.coo --start 100 --end 101 --radius 50 --a 20 --number-from 950 --left "
     "--table clothoid.txt -o clothoid.coo"},
    runClothoid}};

// Shows the catalogue text for a message number as a warning and returns the failure exit code. It
// is used for values that are present but do not parse.
int failWith(int message)
{
    warning(msgText(message));
    return kExitFailure;
}

int runClothoid(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("clothoid");
    OptionValues options(args);
    const auto startText = options.value("--start");
    const auto endText = options.value("--end");
    const auto radiusText = options.value("--radius");
    const auto aText = options.value("--a");
    // The default of two parts applies only when --segments is absent; a value that is given but
    // does not parse fails later at parseInt.
    const std::string segmentsText = options.value("--segments").value_or("2");
    const auto firstText = options.value("--number-from");
    const bool left = options.flag("--left");
    const bool right = options.flag("--right");
    const auto tableText = options.value("--table");
    // Option errors are checked first, so a malformed option is reported even when the input file
    // is also missing.
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!startText || !endText || !radiusText || !aText || !firstText)
        return coordsUsageError(self, "give --start, --end, --radius, --a and --number-from");
    // Setting both flags, or neither, makes the two values equal, so exactly one of --left and
    // --right must be set.
    if (left == right)
        return coordsUsageError(self, "give --left or --right");
    // Point numbers are checked here, before any file is read. Radius, A and segments are parsed
    // only after the document loads, so their errors appear as warnings rather than usage errors.
    const auto start = tools::pointNumberFromText(*startText);
    const auto end = tools::pointNumberFromText(*endText);
    if (!start || !end)
        return coordsUsageError(self, "--start and --end take point numbers");

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // A number that is not in the table ends the command with the failure code rather than a usage
    // message.
    const tools::TablePoint* from = findPoint(document->table, *start);
    if (!from)
        return kExitFailure;
    const tools::TablePoint* to = findPoint(document->table, *end);
    if (!to)
        return kExitFailure;
    const auto radius = parseDouble(*radiusText);
    if (!radius)
        return failWith(tools::kInvalidRadiusInput);
    const auto a = parseDouble(*aText);
    if (!a)
        return failWith(tools::kInvalidAInput);
    // Only the parse is checked here; the request carries the count of parts as parsed.
    const auto parts = parseInt(segmentsText);
    if (!parts)
        return failWith(1651);
    const auto first = tools::pointNumberFromText(*firstText);
    if (!first)
        return failWith(tools::kInvalidPointNumberMessage);

    // The side comes straight from the flags; the check above guarantees that exactly one is set.
    const tools::ClothoidRequest request{*radius, *a, *parts, *first,
                                         left ? tools::ClothoidSide::Left : tools::ClothoidSide::Right};
    const auto curve = tools::clothoidBetween(document->table, *from, *to, request);
    if (!curve)
        return refuse(curve.refusal());

    // Each figure is printed with four decimals, and the end tangent angle is in gon.
    std::cout << "L " << fixedText(curve->length, 4) << "\n"
              << "end tangent angle " << fixedText(curve->endAngle, 4) << " gon\n"
              << "shift " << fixedText(curve->shift, 4) << "\n"
              << "long tangent " << fixedText(curve->longTangent, 4) << "\n"
              << "short tangent " << fixedText(curve->shortTangent, 4) << "\n";
    std::filesystem::path table = tableText ? std::filesystem::path(*tableText) : std::filesystem::path();
    // The default table name is the input path with its last three characters replaced by txt, so
    // survey.coo becomes survey.txt. A path shorter than three characters, such as ab, becomes
    // just txt.
    if (!tableText) {
        const std::string input = files.input.string();
        table = input.substr(0, input.size() >= 3 ? input.size() - 3 : 0) + "txt";
    }
    // The table is a file of its own: never the document read or the one written.
    if (!outputsAreDistinct({files.input, files.output}, {table}))
        return kExitFailure;
    // The report also carries today's date and time. If this write fails, the command stops before
    // the coordinate document is changed.
    if (!writeTextFile(table, tools::clothoidReport(*curve, request, todayText(), timeText())))
        return kExitFailure;
    // Without -o, the new rows are appended to the input document itself; the result of addRows is
    // the exit code.
    return addRows(*document, files.output.empty() ? files.input : files.output, curve->rows);
}

} // namespace
} // namespace meridan::cli
