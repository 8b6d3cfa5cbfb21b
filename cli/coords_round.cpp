// meridan-cli coords round: the chosen coordinates of every row rounded to a step of whole or
// half metres, decimetres, centimetres or millimetres.

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/paths.h"
#include "core/settings.h"
#include "tools/coordinaterounding.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace meridan::cli {
namespace {

// Rounds chosen coordinates of every row of a coordinate document to a step and writes the rows
// back, or to -o. axesOf turns the --axes text into the three axis switches. runRound maps --unit
// and --half onto a tools::RoundingStep. Each point then goes through tools::roundedPoint with the
// same axes and step, and the rows keep their order.
int runRound(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "round", "DOCUMENT.coo --axes x,y[,z] [--half] [--unit m|dm|cm|mm] [-o OUTPUT.coo]",
    "rounds the coordinates of the axes named in every row to whole (or with --half half) metres, decimetres, "
    "centimetres or millimetres (m by default), a value halfway to the even multiple; a point without height keeps "
    "none; writes OUTPUT (default DOCUMENT, after a backup) and prints it",
    {{"--axes x,y[,z]", "the axes rounded; required"},
     {"--half", "to halves of the unit; default off: to whole units"},
     {"--unit m|dm|cm|mm", "the unit; default m"},
     {"-o OUTPUT.coo", "the coordinate file written; default DOCUMENT"}},
    {"meridan-cli coords round example.coo --axes x,y --unit cm -o rounded.coo"},
    runRound}};

// "x,y,z" in any order and any subset; nothing when the text names something else.
std::optional<tools::RoundingAxes> axesOf(const std::string& text)
{
    tools::RoundingAxes axes;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Each item must name exactly one axis; an empty item, as in "x," or "x,,y", matches none
        // and ends the parse with nothing.
        bool* axis = item == "x" ? &axes.x : item == "y" ? &axes.y : item == "z" ? &axes.z : nullptr;
        // Naming an axis twice is refused too: for "x,y,x" the third item finds axes.x already
        // set.
        if (!axis || *axis)
            return std::nullopt;
        *axis = true;
        // The last item has no comma after it, so for "x,z" the axes come back with x and z set
        // and y off.
        if (comma == std::string::npos)
            return axes;
        start = comma + 1;
    }
}

int runRound(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("round");
    OptionValues options(args);
    const auto axesText = options.value("--axes");
    const auto unitText = options.value("--unit");
    const bool half = options.flag("--half");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    if (!axesText)
        return coordsUsageError(self, "--axes is needed");
    const auto axes = axesOf(*axesText);
    if (!axes)
        return coordsUsageError(self, "--axes takes x, y and z, separated by commas, each once");
    // The position of each name here is used as the RoundingUnit value below, so this order has to
    // stay in step with that enum; a missing --unit counts as m.
    const std::array<std::string, 4> units{"m", "dm", "cm", "mm"};
    const auto unit = std::find(units.begin(), units.end(), unitText.value_or("m"));
    if (unit == units.end())
        return coordsUsageError(self, "--unit takes m, dm, cm or mm");
    if (files.output.empty())
        files.output = files.input;

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // The position of the unit in units becomes the unit, for example 2 for cm; half picks half
    // steps of that unit.
    const tools::RoundingStep step{static_cast<tools::RoundingUnit>(unit - units.begin()), half};
    std::vector<tools::TablePoint> rounded;
    // There is one rounded point per row, in table order, so the written document keeps its rows.
    rounded.reserve(document->table.size());
    for (const tools::TablePoint& point : document->table.points())
        rounded.push_back(tools::roundedPoint(point, *axes, step));
    if (!writeCoordinateDocument(*document, rounded, files.output))
        return kExitFailure;
    printWrittenFiles({files.output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
