// meridan-cli coords doubles: every point number text that more than one row holds, with
// its rows.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "core/catalogue.h"
#include "core/paths.h"
#include "core/settings.h"
#include "tools/pointsort.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Lists every point number that occurs on more than one row of a .coo document, printing the
// number once followed by its rows counted from 1. runDoubles accepts only an input file and no
// output. It reads the document and prints the groups that doubledNumberRows returns, or the
// catalogue message when that list is empty.
constexpr int kMsgNoDoubles = 657; // "No double point numbers found"

int runDoubles(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "doubles", "DOCUMENT.coo",
    "prints every point number that more than one row holds (the same text), with its rows counted from 1, "
    "in the order of its first row",
    {},
    {"meridan-cli coords doubles example.coo"},
    runDoubles}};

int runDoubles(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("doubles");
    const InputOutputFiles files = parseInputOutput(args, "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!files.output.empty())
        return coordsUsageError(self, "doubles writes no file");
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    const auto groups = tools::doubledNumberRows(document->table);
    if (groups.empty())
        std::cout << msgText(kMsgNoDoubles) << "\n";
    for (const auto& rows : groups) {
        // Each group holds zero-based row indices, and the number is taken from the group's first
        // row. For example, number 100 on indices 3 and 8 prints as 100: 4 9.
        std::cout << document->table.points()[rows.front()].number << ":";
        for (const std::size_t row : rows)
            std::cout << " " << row + 1;
        std::cout << "\n";
    }
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
