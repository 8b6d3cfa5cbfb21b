// meridan-cli import: the instrument readers of the import commands without dialogs.
#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/fileoptions.h"
#include "cli/projectoptions.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "import/codetable.h"
#include "import/importformats.h"
#include "import/linebuilder.h"

#include <iostream>
#include <system_error>

namespace meridan::cli {
namespace {

constexpr int kMsgInvalidLineEnlargement = 892; // "Error: invalid line enlargement."
constexpr std::size_t kRemarksLength = 90;      // as the project-data dialog takes them
// The line enlargement may hold at most four characters, and it must also pass isInteger; a GPS
// import skips both checks.
constexpr std::size_t kLineEnlargementLength = 4;

// Declared here so that the registration below can name it before its body.
int runImportCommand(const std::vector<std::string>& args);

// A static Command object describing import; withShared joins the options listed here with
// kProjectDataOptions for the help text.
const CommandRegistration registration{Command{
    "import",
    "--format NAME [--gps] [--coordinates] INPUT -o OUTPUT [--description TEXT] [--job TEXT] [--names TEXT] "
    "[--instrument TEXT] [--remarks TEXT] [--line-enlargement MM_PER_KM] [--date DD/MM/YYYY] [--number-ids FROM] "
    "[--code-table FILE]",
    "imports an instrument file into a measurement file (.mes), or with --coordinates its target coordinates "
    "into a .coo or .cfp file; prints the paths of the import report and the written file. --number-ids gives point ids that are no "
    "point number of at most 8 digits free point numbers from FROM on, in either output (the numbers go into the "
    "report and the job's .ids table beside the output, where an id already listed keeps its number); without it "
    "such rows are refused. --code-table FILE codes the measurements from their descriptions by a table of lines "
    "DESCRIPTION,OBJECT,LAYER,POSITIONING (\"FENCE*\" matches any ending, the first matching line wins, \";\" "
    "starts a comment); the report says how many rows each line coded and which descriptions matched none. A code "
    "that a measurement row cannot hold is imported as 0, its text kept in the job's .attr file",
    withShared({{"--format NAME", "the instrument's format: gsi, sdr, rec500, recm5, geodimeter, topcon, tds or "
                                  "text (with --gps: gsi, topcon, sdr or text); required"},
                {"--gps", "the file is a GPS receiver's; default off: a total station's"},
                {"--coordinates",
                 "import the target coordinates into a .coo or .cfp file; default off: the measurements"},
                {"-o OUTPUT", "the file written, .mes (.coo or .cfp with --coordinates); required"},
                {"--number-ids FROM", "give point ids that are no point number of at most 8 digits free numbers from "
                                      "FROM on; default off: their rows are refused"},
                {"--code-table FILE", "code the measurements from their descriptions by this table; default none"}},
               kProjectDataOptions),
    {"meridan-cli import --format gsi example.gsi -o example.mes",
     "meridan-cli import --format gsi example.gsi -o street.mes --description \"Street corner\" --number-ids 9000"},
    runImportCommand}};

// The error_code overload reports a missing or unreadable file as nullopt instead of throwing,
// which is the case for a report not yet written.
std::optional<std::filesystem::file_time_type> modified(const std::filesystem::path& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    return error ? std::nullopt : std::optional(time);
}

// The type-list entry of a reader name: the first entry of the list that uses it.
int formatIndex(std::string_view name, bool gps)
{
    // A name counts only when findInstrumentReader also knows it, so a listed reader that is not
    // available gives 0; runImportCommand treats 0 as an unknown format.
    for (const auto& entry : gps ? gpsFormats() : totalStationFormats())
        if (entry.reader == name && findInstrumentReader(name))
            return entry.index;
    return 0;
}

// Builds the comma-separated list of names for error messages. Empty reader names, unavailable
// readers and names already listed are skipped, so two entries with the reader gsi show "gsi"
// once.
std::string knownFormats(bool gps)
{
    std::string names;
    for (const auto& entry : gps ? gpsFormats() : totalStationFormats()) {
        if (entry.reader.empty() || !findInstrumentReader(entry.reader) || names.find(entry.reader) != std::string::npos)
            continue;
        names += (names.empty() ? "" : ", ") + std::string(entry.reader);
    }
    return names;
}

// Parses all arguments in one pass and checks them all before loading settings or touching any
// file. Only then does it hand the answers and the output to the command-line host and run the
// reader.
int runImportCommand(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("import");
    std::string format;
    bool gps = false;
    bool coordinates = false;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> output;
    ProjectDataAnswers answers;
    PointIdNumbering numbering;
    std::optional<std::filesystem::path> codeTablePath;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // value() moves i past the argument it takes, so the loop's own ++i lands on the next
        // option; at the end of args it gives nullopt.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        // Set only by the project-data options; the shared block after the if-chain reads their
        // value.
        std::optional<std::string>* field = nullptr;
        if (arg == "--gps")
            gps = true;
        else if (arg == "--coordinates")
            coordinates = true;
        else if (arg == "--number-ids") {
            const auto text = value();
            // Only digit strings of at most 8 characters are parsed, and the result must be at
            // least 1: "0" and "123456789" fail, while "9000" gives numbering {true, 9000}.
            const auto first = text && isUnsignedInteger(*text) && text->size() <= 8 ? parseInt64(*text) : std::nullopt;
            if (!first || *first < 1)
                return usageError(self, "--number-ids needs a first point number from 1 to 99999999");
            numbering = {true, *first};
        } else if (arg == "--format" || arg == "-o" || arg == "--code-table") {
            const auto text = value();
            if (!text)
                return usageError(self, arg + " needs a value");
            if (arg == "--format")
                format = *text;
            else if (arg == "-o")
                output = *text;
            else
                codeTablePath = *text;
        } else if (arg == "--description")
            field = &answers.projectomschrijving;
        else if (arg == "--job")
            field = &answers.ordernummer;
        else if (arg == "--names")
            field = &answers.namen;
        else if (arg == "--instrument")
            field = &answers.instrument;
        else if (arg == "--remarks")
            field = &answers.commentaar;
        else if (arg == "--line-enlargement")
            field = &answers.lijnvergroting;
        else if (arg == "--date")
            field = &answers.opnamedatum;
        else if (!arg.empty() && arg[0] == '-' && arg != "-")
            return usageError(self, unknownOption(arg));
        else if (input)
            return usageError(self, "one input file only");
        else
            input = arg;
        // This block runs after the chain for whichever option set field, so "--remarks" as the
        // last argument becomes a usage error.
        if (field) {
            *field = value();
            if (!*field)
                return usageError(self, arg + " needs a value");
        }
    }
    // The checks run in a fixed order (format, input, output, output extension, format name, code
    // table with --coordinates), and only the first that fails is reported.
    if (format.empty())
        return usageError(self, "--format is missing (" + knownFormats(gps) + ")");
    if (!input)
        return usageError(self, "the input file is missing");
    if (!output)
        return usageError(self, "the output file is missing (-o)");
    // The output's name says what it holds, so that a later command reads it as what it is.
    if (!coordinates && !hasExtension(*output, ".mes"))
        return usageError(self, "an import writes a measurement file: name the output .mes (" + output->string() + ")");
    if (coordinates && !hasExtension(*output, ".coo") && !hasExtension(*output, ".cfp"))
        return usageError(self, "--coordinates writes a coordinate file: name the output .coo or .cfp (" +
                                    output->string() + ")");
    const int index = formatIndex(format, gps);
    if (index == 0)
        return usageError(self, "unknown format \"" + format + "\" (" + knownFormats(gps) + ")");
    if (codeTablePath && coordinates)
        return usageError(self, "--code-table codes measurements; a coordinate import takes none");

    // Counted with characterCount rather than by byte size.
    if (answers.commentaar && characterCount(*answers.commentaar) > kRemarksLength)
        return usageError(self, "--remarks holds at most 90 characters");
    // A total-station line enlargement such as "12345" is refused, because it is longer than four
    // characters.
    if (answers.lijnvergroting && !gps &&
        (answers.lijnvergroting->size() > kLineEnlargementLength || !isInteger(*answers.lijnvergroting)))
        return usageError(self, msgText(kMsgInvalidLineEnlargement));
    // The date is parsed and then written back through surveyDateText, so the import receives it
    // in that function's form, not as it was typed.
    if (answers.opnamedatum) {
        const auto date = parseSurveyDate(*answers.opnamedatum);
        if (!date)
            return usageError(self, "--date is not a date DD/MM/YYYY: " + *answers.opnamedatum);
        answers.opnamedatum = surveyDateText(*date);
    }

    // This runs only after every usage check has passed, so a usage error never loads settings.
    loadSettings(); // the default project data and the decimal settings
    std::optional<CodeTable> codeTable;
    // A code table that cannot be read ends the run with kExitFailure before anything is imported.
    if (codeTablePath && !(codeTable = CodeTable::read(*codeTablePath)))
        return kExitFailure;
    // The scope object lives until the function returns, so the table stays in effect for the
    // import call; without --code-table it gets nullptr.
    const ImportCodeTableScope codeTableScope(codeTable ? &*codeTable : nullptr);
    const ImportOutput type = coordinates ? ImportOutput::Coordinates : ImportOutput::Measurements;
    // The report path is derived from the output and its type, so it takes part in the clash
    // check: the input, the output and the report must be three different files.
    const std::filesystem::path reportPath = importReportPath(*output, type);
    if (!outputsAreDistinct({*input}, {*output, reportPath}))
        return kExitFailure;
    // The report may already exist from an earlier run, so its timestamp from before the import is
    // compared with the one after to tell whether this run wrote it.
    const auto reportBefore = modified(reportPath);

    // The answers and the output reach the import through the command-line host; the output is
    // queued as a save choice whose index is the import type.
    cliHost().projectDataAnswers = answers;
    cliHost().saveChoices.push_back(FileChoice{*output, static_cast<int>(type)});
    // An empty result means the import failed.
    const auto written = gps ? importGPSBestand(*input, index, numbering) : importBestand(*input, index, numbering);

    const auto reportAfter = modified(reportPath);
    // The report is printed only when it appeared or its timestamp changed, and it is printed
    // before the written file.
    if (reportAfter && reportAfter != reportBefore)
        printWrittenFiles({reportPath});
    if (written)
        printWrittenFiles({*written});
    const ImportCounts counts = lastImportCounts();
    // The counts are printed only when they belong to this run's output and some rows were refused
    // or left out.
    if (written && counts.output == *written && (counts.refused > 0 || counts.leftOut > 0))
        printMessage(importCountsText(counts));
    return written ? kExitOk : kExitFailure;
}

} // namespace
} // namespace meridan::cli
