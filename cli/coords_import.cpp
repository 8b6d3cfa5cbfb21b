// meridan-cli coords import: points of another coordinate file (columns of text, MOVE3,
// GSI) into a coordinate, control-station, calculation or CSV file, with the import report
// beside it.

#include "cli/cli_host.h"
#include "cli/coords.h"
#include "cli/doublesoption.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/delimitedvalues.h"
#include "core/formats.h"
#include "core/settings.h"
#include "import/gsi.h"
#include "import/importreport.h"
#include "import/linebuilder.h"
#include "reduction/controllist.h"
#include "tools/coordinateimport.h"

#include <iostream>
#include <map>

namespace meridan::cli {
namespace {

using tools::ImportSource;
using tools::ImportTarget;

// Imports points from a column text, CSV, control-station, coordinate, MOVE3 or GSI file into a
// .coo, .cfp, .cal or .csv file, and writes an import report beside the output. runImport takes
// the doubles option first and then the remaining options. The target kind follows the extension
// of -o, and the source kind follows --source or the input's extension. Column sources start from
// their kind's preset fields, which the column, fixed-value, separator and decimals options
// override; MOVE3 and GSI accept none of these. GSI input takes its own path through
// importGsiCoordinates. The others are read into a CoordinateImport, written through the control
// list or writeImportTarget, and then finishCoordinateImport saves the report.
constexpr int kMsgSameFile = 585; // "The same filename is not allowed, use another filename"

int runImport(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "import",
    "INPUT -o OUTPUT.coo|OUTPUT.cfp|OUTPUT.cal|OUTPUT.csv [--source cfp|move3|csv|gsi|coo|other] "
    "[--columns point=N,x=N,y=N,z=N[,info=N]] [--fixed point=N,x=V,y=V,z=V,info=TEXT] [--separator C|tab|space] "
    "[--info-decimals D] [--cal-columns tc=N,lc=N,rc=N,maat=N,verwijs=N] "
    "[--cal-fixed tc=90,lc=00,rc=85,maat=1.77,verwijs=0] [--number-ids FROM] " +
        std::string(kDoublesUsage),
    "imports the points of a text file laid out in columns, a MOVE3 coordinate file (.tco, .cor) or a GSI file into "
    "a coordinate, control-station, calculation (GPS layout) or CSV file; the source kind follows INPUT's extension "
    "unless --source (.coo and other files need --columns); a bad line is reported and left out; prints the "
    "report, then the file written",
    {{"-o OUTPUT", "the file written, by its extension a coordinate, control-station, calculation or CSV file; "
                   "required"},
     {"--source cfp|move3|csv|gsi|coo|other", "the kind of INPUT; default by its extension"},
     {"--columns point=N,x=N,y=N,z=N[,info=N]", "the columns of the fields, counted from 1; default the source kind's"},
     {"--fixed point=N,x=V,y=V,z=V,info=TEXT", "values for fields without a column; default none"},
     {"--separator C|tab|space", "the character between the columns; default a comma"},
     {"--info-decimals D", "the decimals of a numeric info column; default as read"},
     {"--cal-columns tc=N,lc=N,rc=N,maat=N,verwijs=N", "the code columns of a calculation; default none"},
     {"--cal-fixed tc=90,lc=00,rc=85,maat=1.77,verwijs=0", "the codes of a calculation without columns; default these"},
     {"--number-ids FROM", "give point ids that are no point number of at most 8 digits free numbers from FROM on; "
                           "default off: their rows are refused"},
     kDoublesOption},
    {"meridan-cli coords import example.cfp -o stations.coo"},
    runImport}};

// Maps a --source name to its ImportSource. Any other name, including one that differs only in
// letter case, gives nullopt.
std::optional<ImportSource> sourceNamed(std::string_view name)
{
    static const std::map<std::string, ImportSource, std::less<>> kinds = {
        {"cfp", ImportSource::ControlStations}, {"move3", ImportSource::Move3},
        {"csv", ImportSource::Csv},             {"gsi", ImportSource::Gsi},
        {"coo", ImportSource::Coordinates},     {"other", ImportSource::Other}};
    const auto found = kinds.find(name);
    return found == kinds.end() ? std::nullopt : std::optional(found->second);
}

// Fills the fields named in "key=value,key=value"; an error text for an unknown key or a
// pair without "=".
std::string takePairs(const std::string& option, const std::string& text,
                      const std::map<std::string, std::string*, std::less<>>& fields)
{
    // Each pair splits at its first =, so x=a=b sets x to a=b. A later pair for the same key
    // overwrites an earlier one, and x= sets an empty text.
    for (const std::string& pair : splitAt(text, ',')) {
        const std::size_t equals = pair.find('=');
        const auto field = equals == std::string::npos ? fields.end() : fields.find(pair.substr(0, equals));
        // The error lists the accepted keys in the map's sorted order; for example, q=3 in
        // --columns gives "--columns takes info=...,point=...,x=...,y=...,z=..., not "q=3"".
        // Fields set by pairs before the bad one stay changed.
        if (field == fields.end())
            return option + " takes " + [&] {
                std::string keys;
                for (const auto& [key, value] : fields)
                    keys += (keys.empty() ? "" : ",") + key + "=...";
                return keys;
            }() + ", not \"" + pair + "\"";
        *field->second = pair.substr(equals + 1);
    }
    return {};
}

// Turns tab and space into their characters and accepts any other single character as itself.
// Longer texts give nullopt.
std::optional<std::string> separatorNamed(const std::string& text)
{
    if (text == "tab")
        return "\t";
    if (text == "space")
        return " ";
    if (text.size() == 1)
        return text;
    return std::nullopt;
}

int runImport(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("import");
    // The doubles option is taken out first, so OptionValues parses only doubles.rest.
    const ParsedDoubles doubles = takeDoublesOption(args);
    if (!doubles.error.empty())
        return coordsUsageError(self, doubles.error);
    OptionValues options(doubles.rest);
    const auto sourceText = options.value("--source");
    const auto columns = options.value("--columns");
    const auto fixed = options.value("--fixed");
    const auto separator = options.value("--separator");
    const auto decimals = options.value("--info-decimals");
    const auto calColumns = options.value("--cal-columns");
    const auto calFixed = options.value("--cal-fixed");
    const auto numberIds = options.value("--number-ids");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    const InputOutputFiles files = parseInputOutput(options.rest(), "no input file given");
    if (!files.error.empty())
        return coordsUsageError(self, files.error);
    if (files.output.empty())
        return coordsUsageError(self, "the output file is missing (-o)");
    // The target kind is decided by the output's extension alone.
    const auto target = tools::importTargetOf(files.output);
    if (!target)
        return coordsUsageError(self, "the output must be a .coo, .cfp, .cal or .csv file");
    const auto source = sourceText ? sourceNamed(*sourceText) : tools::importSourceOf(files.input);
    if (!source)
        return coordsUsageError(self, "unknown --source \"" + *sourceText + "\" (cfp, move3, csv, gsi, coo, other)");
    // A source and target pair that the import tools do not support is refused with their text
    // before any file is read.
    if (const std::string refused = tools::unsupportedCombination(*source, *target); !refused.empty())
        return coordsUsageError(self, refused);
    if (files.input.string() == files.output.string())
        return coordsUsageError(self, msgText(kMsgSameFile));
    PointIdNumbering numbering;
    if (numberIds) {
        // Allowing at most eight digits and requiring at least 1 keeps the first number between 1
        // and 99999999; a nine-digit text or 0 is refused.
        const auto first = isUnsignedInteger(*numberIds) && numberIds->size() <= 8 ? integerValue(*numberIds)
                                                                                 : std::nullopt;
        if (!first || *first < 1)
            return coordsUsageError(self, "--number-ids needs a first point number from 1 to 99999999");
        // The numbering is passed only to the GSI and MOVE3 imports; importColumns does not
        // receive it.
        numbering = {true, *first};
    }

    // The preset for the source kind is the base that the options below override.
    tools::ColumnImportFields fields = tools::columnImportPreset(*source);
    const bool byColumns = *source != ImportSource::Move3 && *source != ImportSource::Gsi;
    if (byColumns) {
        // Coordinate and other sources must name their columns; the remaining column sources can
        // rely on the preset.
        if ((*source == ImportSource::Coordinates || *source == ImportSource::Other) && !columns)
            return coordsUsageError(self, "a .coo or other text file needs --columns point=N,x=N,y=N,z=N");
        std::string error;
        // The pair options are applied in this order and stop at the first error, so once one
        // fails the later ones are not examined.
        if (columns)
            error = takePairs("--columns", *columns,
                              {{"point", &fields.pointColumn}, {"x", &fields.xColumn}, {"y", &fields.yColumn},
                               {"z", &fields.zColumn}, {"info", &fields.infoColumn}});
        if (error.empty() && fixed)
            error = takePairs("--fixed", *fixed,
                              {{"point", &fields.fixedPoint}, {"x", &fields.fixedX}, {"y", &fields.fixedY},
                               {"z", &fields.fixedZ}, {"info", &fields.fixedInfo}});
        if (error.empty() && calColumns)
            error = takePairs("--cal-columns", *calColumns,
                              {{"tc", &fields.tcColumn}, {"lc", &fields.lcColumn}, {"rc", &fields.rcColumn},
                               {"maat", &fields.maatColumn}, {"verwijs", &fields.verwijsColumn}});
        if (error.empty() && calFixed)
            error = takePairs("--cal-fixed", *calFixed,
                              {{"tc", &fields.fixedTc}, {"lc", &fields.fixedLc}, {"rc", &fields.fixedRc},
                               {"maat", &fields.fixedMaat}, {"verwijs", &fields.fixedVerwijs}});
        if (!error.empty())
            return coordsUsageError(self, error);
        if (separator) {
            const auto named = separatorNamed(*separator);
            if (!named)
                return coordsUsageError(self, "--separator takes one character, tab or space");
            fields.separator = *named;
        }
        if (decimals)
            fields.infoDecimals = *decimals;
        // The completed fields are checked against the target kind only after every override is in
        // place; a nonzero problem.message means a problem was found.
        if (const tools::ColumnFieldsProblem problem = tools::columnImportProblem(fields, *target); problem.message)
            return coordsUsageError(self, problem.text());
    } else if (columns || fixed || separator || decimals || calColumns || calFixed) {
        return coordsUsageError(self, "a MOVE3 or GSI file is read without column options");
    }

    loadSettings();
    // The report path is derived from the output. For GSI it is printed whenever the file exists,
    // even if written is false.
    const std::filesystem::path reportPath = coordinateReportPath(files.output);
    if (*source == ImportSource::Gsi) {
        const bool written = importGsiCoordinates(files.input, files.output, numbering);
        if (std::filesystem::exists(reportPath))
            printWrittenFiles({reportPath});
        // The counts come from the last import. The summary of refused lines is printed only when
        // the output was written and at least one line was refused.
        const ImportCounts counts = lastImportCounts();
        if (written)
            printWrittenFiles({files.output});
        if (written && counts.refused > 0)
            printMessage(importCountsText(counts));
        return written ? kExitOk : kExitFailure;
    }

    // Column sources go through importColumns with the parsed fields; MOVE3 goes through
    // importMoveCoordinates with the numbering.
    tools::CoordinateImport import =
        byColumns ? tools::importColumns(files.input, files.output, *target, fields)
                  : tools::importMoveCoordinates(files.input, files.output, *target, numbering);
    std::vector<std::filesystem::path> written;
    // Control-station targets with at least one point go through the control list, after the
    // records are converted by cooToChp and the doubles policy is set on the host. With no points
    // they fall through to writeImportTarget like every other target.
    if (*target == ImportTarget::ControlStations && import.count() > 0) {
        ControlListRequest request;
        request.records = cooToChp(import.points);
        request.target = files.output;
        cliHost().doubles = doubles.policy;
        // The files the control list reports as written are used only when it starts successfully;
        // otherwise nothing counts as written.
        if (startControlList(request))
            written = request.written;
    } else if (tools::writeImportTarget(import, files.output, *target)) {
        written.push_back(files.output);
    }
    // finishCoordinateImport is told whether anything was written, and its result decides whether
    // the report path is printed.
    const bool reportSaved = tools::finishCoordinateImport(import, files.output, *target, !written.empty());
    if (reportSaved)
        printWrittenFiles({reportPath});
    for (const std::filesystem::path& file : written)
        printWrittenFiles({file});
    if (!written.empty() && import.refused > 0)
        printMessage(importCountsText(lastImportCounts()));
    // Success needs both at least one written file and a saved report.
    return !written.empty() && reportSaved ? kExitOk : kExitFailure;
}

} // namespace
} // namespace meridan::cli
