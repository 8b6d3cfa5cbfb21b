// meridan-cli coords average: the rows of one point number merged into the first of them,
// or every doubled number averaged with its report (.avglog).

#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/cli_host.h"
#include "cli/tablepointrows.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "reduction/coordinateaveraging.h"
#include "tools/averagedoubles.h"

#include <iostream>

namespace meridan::cli {
namespace {

// This is the margin number handed to margin() by both modes, the "margin 11" named in the help
// text.
constexpr int kAveragingMargin = 11;
constexpr int kMsgTooFewPoints = 659;    // "Averaging impossible: at least 2 points are required"
constexpr int kMsgAveragingFailed = 1226; // "Error at coordinates averaging."

int runAverage(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "average",
    "DOCUMENT.coo (--all | --point N) [-o OUTPUT.coo] [--confirm | --yes]",
    "merges the rows of point N, or of every doubled number, into one row at the first of them (x, y and the known "
    "heights averaged); rows farther apart than margin 11 are averaged with --confirm and kept with --yes; --all "
    "writes the report OUTPUT.avglog; writes OUTPUT (default DOCUMENT) and prints the files written",
    {{"--all", "every doubled number; this or --point is required"},
     {"--point N", "the rows of point N; this or --all is required"},
     {"-o OUTPUT.coo", "the coordinate file written; default DOCUMENT"},
     {"--confirm", "average rows farther apart than margin 11; default: refused"},
     {"--yes", "keep rows farther apart than margin 11; default: refused"}},
    {"meridan-cli coords import example.cpt -o raw.coo --columns point=1,x=6,y=7,z=8",
     "meridan-cli coords average raw.coo --point 100 -o averaged.coo"},
    runAverage}};

// Merges the rows of one number, working on a copy of the table's points. The copy is written only
// when middelCoordinaten succeeds.
int averageOne(const CoordinateDocument& document, std::int64_t number, const std::filesystem::path& output)
{
    TablePointRows rows(document.table.points());
    int members = 0;
    // Numbers are compared after parsing, so text that parses to the same number counts as one.
    // Rows whose number does not parse never match.
    for (const tools::TablePoint& point : rows.points())
        members += tools::pointNumberFromText(point.number) == number ? 1 : 0;
    // One row or none is refused before anything is averaged.
    if (members < 2) {
        warning(msgText(kMsgTooFewPoints));
        return kExitFailure;
    }
    if (!middelCoordinaten(rows, number, CoordinateColumns{0, 0}, {margin(kAveragingMargin), std::nullopt}))
        return kExitFailure; // the rows lie beyond the margin and were kept
    if (!writeCoordinateDocument(document, rows.points(), output))
        return kExitFailure;
    printWrittenFiles({output});
    return kExitOk;
}

// Averages every doubled number from the table's records. The report is saved before the
// coordinates, so a failed report leaves the coordinate file unwritten.
int averageAll(const CoordinateDocument& document, const std::filesystem::path& input,
               const std::filesystem::path& output)
{
    const auto averaged = tools::averageAllDoubles(document.table.toRecords(), input, margin(kAveragingMargin));
    if (!averaged)
        return kExitFailure;
    // The report sits beside the output; for example, averaged.coo gives averaged.avglog.
    const std::filesystem::path log = sideFilePath(output, ".coo", ".avglog");
    if (!saveLog(averaged->report, log)) {
        warning(msgText(kMsgAveragingFailed));
        return kExitFailure;
    }
    const tools::PointTable result = tools::PointTable::fromRecords(averaged->records);
    if (!writeCoordinateDocument(document, result.points(), output))
        return kExitFailure;
    printWrittenFiles({log, output});
    return kExitOk;
}

// Usage checks (exit 2) all come before the settings are loaded and the file is read. After that,
// the chosen mode does the work.
int runAverage(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("average");
    OptionValues options(args);
    const bool all = options.flag("--all");
    const auto point = options.value("--point");
    const bool confirm = options.flag("--confirm");
    const bool yes = options.flag("--yes");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    // Exactly one mode is allowed. Giving both --all and --point, or neither, is refused.
    if (all == bool(point))
        return coordsUsageError(self, "give either --all or --point N");
    if (confirm && yes)
        return coordsUsageError(self, "give --confirm or --yes, not both");
    // Only .coo input is accepted, matching the false passed to readCoordinateDocument below.
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    std::optional<std::int64_t> number;
    if (point) {
        number = tools::pointNumberFromText(*point);
        if (!number)
            return coordsUsageError(self, "--point takes a point number");
    }
    // Without -o the input file itself is rewritten.
    if (files.output.empty())
        files.output = files.input;

    loadSettings();
    // These host answers are set before reading, so the margin question asked during averaging is
    // settled by --confirm or --yes. Neither flag leaves the refusal the help text gives as the
    // default.
    cliHost().answerYes = confirm;
    cliHost().assumeDefault = yes;
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    // number always holds a value here whenever --all is off, because of the checks above.
    return all ? averageAll(*document, files.input, files.output) : averageOne(*document, *number, files.output);
}

} // namespace
} // namespace meridan::cli
