// meridan-cli coords within: the points strictly inside a rectangle, printed or written as a
// coordinate file.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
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


// Declared ahead so the registration below can name it as the handler.
int runWithin(const std::vector<std::string>& args);

// The name "within" is also the one runWithin looks itself up by; the two must stay equal, since
// that lookup is dereferenced without a check.
const CoordsToolRegistration registration{Command{
    "within", "DOCUMENT.coo --corners X1,Y1,X2,Y2 [-o OUTPUT.coo]",
    "prints the numbers of the points strictly inside the rectangle from the left down corner X1,Y1 to the upper "
    "right corner X2,Y2 (a point on an edge is outside; switched-off rows count); with -o writes those rows as a "
    "coordinate file and prints its path",
    {{"--corners X1,Y1,X2,Y2", "the left down and upper right corners; required"},
     {"-o OUTPUT.coo", "also write the points inside; default: printed only"}},
    {"meridan-cli coords within example.coo --corners 1040,2030,1070,2050"},
    runWithin}};

// Four real numbers "X1,Y1,X2,Y2"; nothing when the text is not that.
std::optional<std::vector<double>> cornerValues(const std::string& text)
{
    std::vector<double> values;
    std::size_t start = 0;
    // Reading up to five items lets a fifth value reach the size check and be refused rather than
    // dropped: "1,2,3,4,5" stops with five values and gives nothing, while "1,2,3" ends at its
    // last comma-free item with three.
    while (values.size() < 5) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma, the item runs to the end of the text.
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!isReal(item))
            return std::nullopt;
        values.push_back(realValue(item).value_or(0));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (values.size() != 4)
        return std::nullopt;
    return values;
}

int runWithin(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("within");
    OptionValues options(args);
    const auto cornersText = options.value("--corners");
    // Option errors are reported before the positional arguments are parsed.
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    const InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    if (!cornersText)
        return coordsUsageError(self, "--corners X1,Y1,X2,Y2 is needed");
    const auto corners = cornerValues(*cornersText);
    if (!corners)
        return coordsUsageError(self, msgText(tools::kInvalidInputMessage));

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    const auto& rows = document->table.points();
    // The first corner pair is passed as the lower limit and the second as the upper, so
    // "1040,2030,1070,2050" gives x from 1040 to 1070 and y from 2030 to 2050; the result holds
    // indices into rows.
    const auto inside =
        tools::rowsInsideLimits(rows, {(*corners)[0], (*corners)[1]}, {(*corners)[2], (*corners)[3]});
    // An empty result is a failure: nothing is printed or written.
    if (inside.empty()) {
        warning(tools::noPointsFoundText());
        return kExitFailure;
    }
    if (files.output.empty()) {
        for (const std::size_t row : inside)
            std::cout << rows[row].number << "\n";
        return kExitOk;
    }
    // The distinct-output check is made only when a file will be written.
    if (!outputsAreDistinct({files.input}, {files.output}))
        return kExitFailure;
    // The inside rows are copied in the order rowsInsideLimits returned them.
    std::vector<tools::TablePoint> chosen;
    chosen.reserve(inside.size());
    for (const std::size_t row : inside)
        chosen.push_back(rows[row]);
    if (!writeCoordinateDocument(*document, chosen, files.output))
        return kExitFailure;
    printWrittenFiles({files.output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
