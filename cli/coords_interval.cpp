// meridan-cli coords interval: intermediate points between consecutive rows of a coordinate
// file, in equal parts, in parts of at most a length, or at a fixed length.

#include "cli/coords.h"
#include "cli/coordspoints.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "tools/intervals.h"
#include "tools/newpoint.h"

#include <algorithm>
#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it as its handler.
int runInterval(const std::vector<std::string>& args);

// A namespace-scope constant built before main runs; it bundles the name, usage, help, options,
// example and handler of the command.
const CoordsToolRegistration registration{Command{
    "interval", "INPUT.coo (--segments N | --max-length M | --length F) [--points N,N-M,...] [-o OUTPUT.coo]",
    "points numbered 0 between consecutive enabled rows (both named by --points): N equal segments, segments of at "
    "most M metres, or every F metres from the first row; writes OUTPUT (default INPUT)",
    {{"--segments N", "N equal segments; this, --max-length or --length is required"},
     {"--max-length M", "segments of at most M metres; this, --segments or --length is required"},
     {"--length F", "a point every F metres; this, --segments or --max-length is required"},
     {"--points N,N-M,...", "the rows between which points are placed; default every enabled row"},
     {"-o OUTPUT.coo", "the coordinate file written; default INPUT"}},
    {"meridan-cli coords interval example.coo --segments 4 --points 100,101 -o interval.coo"},
    runInterval}};

// A length as the dialog reads it: a decimal comma counts as a point.
std::optional<double> lengthValue(std::string text)
{
    // Every comma becomes a point, so "2,5" is parsed as 2.5. A text with several commas keeps
    // several points.
    std::replace(text.begin(), text.end(), ',', '.');
    return parseDouble(text);
}

int runInterval(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("interval");
    OptionValues options(args);
    const auto segmentsText = options.value("--segments");
    const auto maximumText = options.value("--max-length");
    const auto lengthText = options.value("--length");
    const auto pointsText = options.value("--points");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    // Each given option counts as 1, and the sum must be exactly 1. Two options, or none, are
    // rejected.
    if (int(segmentsText.has_value()) + int(maximumText.has_value()) + int(lengthText.has_value()) != 1)
        return coordsUsageError(self, "give one of --segments, --max-length and --length");

    tools::IntervalRequest request;
    std::optional<double> value;
    if (segmentsText) {
        request.rule = tools::IntervalRule::EqualParts;
        // The segment count goes through the integer parser and gets no comma handling. If that
        // parse fails, value stays empty and the check below refuses.
        if (const auto parts = parseInt(*segmentsText))
            value = *parts;
    } else {
        // The rule is chosen by which length option was given; both kinds share the comma-tolerant
        // parse.
        request.rule = maximumText ? tools::IntervalRule::MaximumLength : tools::IntervalRule::FixedLength;
        value = lengthValue(maximumText ? *maximumText : *lengthText);
    }
    // A value that does not parse ends with the invalid-input message before any file is read.
    if (!value) {
        warning(msgText(tools::kInvalidInputMessage));
        return kExitFailure;
    }
    request.value = *value;

    loadSettings();
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    std::string error;
    // This result is indexed by row below, so it is taken to hold one flag per row of the table.
    auto chosen = chosenRows(document->table, pointsText, error);
    if (!chosen)
        return coordsUsageError(self, error);
    const std::vector<tools::TablePoint>& rows = document->table.points();
    // A row named in --points but disabled in the file is dropped from the selection.
    for (std::size_t i = 0; i < rows.size(); ++i)
        (*chosen)[i] = (*chosen)[i] && rows[i].enabled;
    const auto list = tools::withIntervalPoints(rows, *chosen, request);
    if (!list)
        return refuse(list.refusal());
    // Without -o the input file is rewritten in place.
    const std::filesystem::path output = files.output.empty() ? files.input : files.output;
    if (!writeCoordinateDocument(*document, *list, output))
        return kExitFailure;
    printWrittenFiles({output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
