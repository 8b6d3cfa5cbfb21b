// meridan-cli coords sort: the rows of a coordinate document sorted by one column, rows with
// equal keys in their old order.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/paths.h"
#include "core/settings.h"
#include "tools/pointsort.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace meridan::cli {
namespace {

// Sorts the rows of a coordinate document by one column and writes them back, or to -o. runSort
// checks the input and the --by name before loadSettings and the read. It then hands every point,
// together with the column and the direction, to tools::sortedPoints and writes what that returns.
int runSort(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "sort",
    "DOCUMENT.coo [--by number|x|y|z|info] [--descending] [-o OUTPUT.coo]",
    "sorts the rows by the column (number by default; numbers by value, info by character codes), rows with "
    "equal keys keeping their order and switched-off rows their state; writes OUTPUT (default DOCUMENT) and "
    "prints it",
    {{"--by number|x|y|z|info", "the column sorted by; default number"},
     {"--descending", "from high to low; default off: from low to high"},
     {"-o OUTPUT.coo", "the coordinate file written; default DOCUMENT"}},
    {"meridan-cli coords sort example.coo --by x -o sorted.coo"},
    runSort}};

int runSort(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("sort");
    OptionValues options(args);
    const auto by = options.value("--by");
    const bool descending = options.flag("--descending");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    // The position of each name here is cast to tools::SortColumn below, so the order must match
    // that enum; a missing --by counts as number, and --by y gives index 2.
    const std::array<std::string, 5> columns{"number", "x", "y", "z", "info"};
    const auto column = std::find(columns.begin(), columns.end(), by.value_or("number"));
    if (column == columns.end())
        return coordsUsageError(self, "--by takes number, x, y, z or info");
    if (files.output.empty())
        files.output = files.input;

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // The last argument asks for ascending order, so --descending passes false.
    const auto sorted = tools::sortedPoints(document->table.points(),
                                            static_cast<tools::SortColumn>(column - columns.begin()), !descending);
    // The whole table is written again, switched-off rows included, since sortedPoints receives
    // every point.
    if (!writeCoordinateDocument(*document, sorted, files.output))
        return kExitFailure;
    printWrittenFiles({files.output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
