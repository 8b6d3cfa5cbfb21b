// meridan-cli coords renumber: every row, or the rows of --rows, numbered from a start number
// down the document.

#include "cli/cli_host.h"
#include "cli/coorddocument.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/pointlistoption.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/settings.h"
#include "tools/renumber.h"

#include <iostream>

namespace meridan::cli {
namespace {

// Renumbers the rows of a coordinate document, either all of them or those picked by row position,
// with consecutive numbers from a start, and writes the document back or to -o. runRenumber parses
// and checks all options first. It then counts the rows to renumber so that renumberStartProblem
// can judge the start, and asks about doubled numbers. Finally tools::renumberRows builds the new
// points or reports a clash, and the document is written only when every step has passed.
constexpr int kMsgDoublesProceed = 688; // "Double point numbers are found. Proceed?"

int runRenumber(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "renumber",
    "DOCUMENT.coo --from A [--rows 3-7,12] [-o OUTPUT.coo] [--yes]",
    "numbers the rows (all, or those of --rows, counted from 1) A, A + 1, ... down the document, switched-off rows "
    "too; refuses a new number that a row left alone holds; --yes goes on when the document holds doubled "
    "numbers; writes OUTPUT (default DOCUMENT) and prints it",
    {{"--from A", "the first new number; required"},
     {"--rows 3-7,12", "the rows renumbered, counted from 1; default every row"},
     {"-o OUTPUT.coo", "the coordinate file written; default DOCUMENT"},
     {"--yes", "go on when the document holds doubled numbers; default: refused"}},
    {"meridan-cli coords renumber example.coo --from 5000 --rows 1-3 -o renumbered.coo --yes"},
    runRenumber}};

int runRenumber(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("renumber");
    OptionValues options(args);
    const auto from = options.value("--from");
    const auto rowsText = options.value("--rows");
    const bool yes = options.flag("--yes");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (!from)
        return coordsUsageError(self, "give --from A");
    if (!hasExtension(files.input, ".coo"))
        return coordsUsageError(self, "the input must be a .coo file");
    std::optional<NumberList> rows;
    if (rowsText) {
        std::string error;
        // parseNumberList fills error itself when the list cannot be read; --rows counts row
        // positions from 1, not point numbers.
        rows = parseNumberList(*rowsText, error);
        if (!rows)
            return coordsUsageError(self, error);
    }
    if (files.output.empty())
        files.output = files.input;

    loadSettings();
    // This is set from --yes before any question is asked, which is how --yes lets the
    // doubled-number question below go on.
    cliHost().assumeDefault = yes;
    const auto document = readCoordinateDocument(files.input, false);
    if (!document)
        return kExitFailure;
    const tools::PointTable& table = document->table;
    std::vector<bool> selected;
    std::size_t counted = table.size() + 1; // every row: the grid's rows, its header counted
    // Row i (counted from 0) is selected when i + 1 is in the list. For --rows 1-3 on five rows,
    // selected is true, true, true, false, false and counted is 3. Without --rows, selected stays
    // empty.
    if (rows) {
        selected.resize(table.size());
        counted = 0;
        for (std::size_t i = 0; i < table.size(); ++i)
            if ((selected[i] = rows->contains(static_cast<std::int64_t>(i) + 1)))
                ++counted;
    }
    // A non-zero result is the catalogue message saying why the start cannot be used with that
    // count; the run stops before anything is written.
    if (const int problem = tools::renumberStartProblem(*from, counted)) {
        warning(msgText(problem));
        return kExitFailure;
    }
    // The question is asked only when the document already holds doubled numbers, and any answer
    // other than 1 stops the run.
    if (tools::hasDoubledNumbers(table) && msg(msgText(kMsgDoublesProceed), MsgButtons::YesNo, {}, MsgIcon::Question, 1) != 1)
        return kExitFailure;
    const tools::Renumbering renumbered = tools::renumberRows(table, *parseInt64(*from), selected);
    // renumberRows fails when a new number is already held by a row that is left alone;
    // renumberClashText describes that clash.
    if (!renumbered) {
        warning(tools::renumberClashText(renumbered.clash));
        return kExitFailure;
    }
    if (!writeCoordinateDocument(*document, renumbered.points, files.output))
        return kExitFailure;
    printWrittenFiles({files.output});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
