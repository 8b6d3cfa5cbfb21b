// meridan-cli coords compare: a coordinate document against a reference file (.coo or .cfp):
// the differences report (.div) and, with --dxf, the difference drawing.

#include "cli/cli_host.h"
#include "cli/coords.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "core/delimitedvalues.h"
#include "tools/coordinatecomparison.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace meridan::cli {
namespace {

// Compares the points of a .coo document with a reference .coo or .cfp file and writes a report of
// the differences, plus a DXF drawing when --dxf is given. runCompare first pulls --dxf and its
// optional path out of the arguments. It then parses the remaining options into a CompareOptions,
// checks the two file names and their extensions, and reads the document's records. The options
// are placed on the command-line host before runComparison is called, since that call takes no
// options argument. Afterwards the written files and the count of points beyond the margin are
// printed.
constexpr int kMsgDrawingName = 1557;     // "_div.dxf"

int runCompare(const std::vector<std::string>& args);

const CoordsToolRegistration registration{Command{
    "compare",
    "DOCUMENT.coo REFERENCE.coo|REFERENCE.cfp [-o REPORT.div] [--axes x,y[,z]] [--margin M] [--dxf [OUTPUT.dxf]] "
    "[--scale N] [--vector-scale V] [--heights dm|cm|mm]",
    "compares every point of DOCUMENT with the first reference point of its number (document minus reference on "
    "the axes chosen, x and y by default; margin 0.003 m); writes the report (default DOCUMENT with .div) and with "
    "--dxf the drawing (default DOCUMENT with _div.dxf), prints them, and the number of points beyond the margin "
    "on stderr",
    {{"-o REPORT.div", "the report; default DOCUMENT with .div"},
     {"--axes x,y[,z]", "the axes compared; default x,y"},
     {"--margin M", "the largest difference in metres not counted; default 0.003"},
     {"--dxf [OUTPUT.dxf]", "also the drawing of the differences; default off, its file DOCUMENT with _div.dxf"},
     {"--scale N", "the drawing scale 1 : N; default 200"},
     {"--vector-scale V", "the difference vectors drawn V times their length; default 1"},
     {"--heights dm|cm|mm", "the height differences' texts; default cm"}},
    {"meridan-cli coords import example.cfp -o stations.coo",
     "meridan-cli coords compare stations.coo example.cfp -o stations.div"},
    runCompare}};

// Takes "--dxf" and the drawing path after it, when one follows.
std::optional<std::filesystem::path> takeDrawingOption(std::vector<std::string>& args, bool& given)
{
    // Only the first --dxf counts. The argument after it is taken as its path only when it ends in
    // .dxf, so with --dxf --scale 500 the drawing path stays at its default and --scale is left
    // for OptionValues.
    const auto it = std::find(args.begin(), args.end(), "--dxf");
    given = it != args.end();
    if (!given)
        return std::nullopt;
    std::optional<std::filesystem::path> path;
    const auto next = it + 1;
    if (next != args.end() && hasExtension(*next, ".dxf")) {
        path = *next;
        args.erase(next);
    }
    // The iterator found above is no longer valid after the earlier erase, so --dxf is searched
    // for again before it is removed. For example, {a.coo, b.cfp, --dxf, out.dxf} returns out.dxf
    // and leaves {a.coo, b.cfp}.
    args.erase(std::find(args.begin(), args.end(), "--dxf"));
    return path;
}

// Sets exactly the axes named in a comma-separated list. It returns an empty text on success, or
// the usage message for the first unknown name; repeated names are harmless.
std::string axesProblem(const std::string& text, tools::CompareOptions& options)
{
    // All three axes are cleared first, so --axes x,z compares x and z but not y, whatever
    // CompareOptions enables by default.
    options.x = options.y = options.z = false;
    for (const std::string& axis : splitAt(text, ',')) {
        if (axis == "x")
            options.x = true;
        else if (axis == "y")
            options.y = true;
        else if (axis == "z")
            options.z = true;
        else
            return "--axes takes x, y and z separated by commas";
    }
    return {};
}

int runCompare(const std::vector<std::string>& args)
{
    const Command& self = *findCoordsTool("compare");
    // The arguments are copied because takeDrawingOption edits the list it is given.
    std::vector<std::string> rest = args;
    bool drawing = false;
    std::optional<std::filesystem::path> drawingPath = takeDrawingOption(rest, drawing);
    OptionValues options(rest);
    const auto report = options.value("-o");
    const auto axes = options.value("--axes");
    const auto margin = options.value("--margin");
    const auto scale = options.value("--scale");
    const auto vectorScale = options.value("--vector-scale");
    const auto heights = options.value("--heights");
    if (!options.error().empty())
        return coordsUsageError(self, options.error());
    std::vector<std::filesystem::path> files;
    // Any remaining argument that starts with a dash is an unknown option; everything else is a
    // file, and exactly two files must remain.
    for (const std::string& arg : options.rest()) {
        if (arg.starts_with("-"))
            return coordsUsageError(self, unknownOption(arg));
        files.emplace_back(arg);
    }
    if (files.size() != 2)
        return coordsUsageError(self, "give the document and the reference file");
    const std::filesystem::path& document = files[0];
    const std::filesystem::path& reference = files[1];
    if (!hasExtension(document, ".coo"))
        return coordsUsageError(self, "the document must be a .coo file");
    if (!hasExtension(reference, ".coo") && !hasExtension(reference, ".cfp"))
        return coordsUsageError(self, "the reference must be a .coo or .cfp file");

    tools::CompareOptions compare;
    // When --axes is absent, the axes of a default CompareOptions stay as they are.
    if (axes)
        if (const std::string problem = axesProblem(*axes, compare); !problem.empty())
            return coordsUsageError(self, problem);
    if (margin)
        compare.margin = *margin;
    compare.exportDxf = drawing;
    if (scale)
        compare.scale = *scale;
    if (vectorScale)
        compare.vectorScale = *vectorScale;
    if (heights) {
        const std::vector<std::string> units{"dm", "cm", "mm"};
        const auto unit = std::find(units.begin(), units.end(), *heights);
        if (unit == units.end())
            return coordsUsageError(self, "--heights takes dm, cm or mm");
        // The position in the list becomes the number of decimals: dm gives 1, cm gives 2 and mm
        // gives 3.
        compare.heightDecimals = static_cast<int>(unit - units.begin()) + 1;
    }

    loadSettings();
    const RecordFile<CCoo> documentFile = readCooRecords(document);
    if (!documentFile.ok)
        return kExitFailure;
    // Without --dxf the drawing path is empty, so outputsAreDistinct has no drawing to check. With
    // --dxf and no path, the name is the document's with .coo replaced by the drawing suffix text.
    const std::filesystem::path drawingOutput =
        drawing ? drawingPath.value_or(sideFilePath(document, ".coo", msgText(kMsgDrawingName)))
                : std::filesystem::path();
    const std::filesystem::path reportPath = report ? std::filesystem::path(*report)
                                                    : sideFilePath(document, ".coo", ".div");
    // Neither the report nor the drawing may be the document or the reference file.
    if (!outputsAreDistinct({document, reference}, {reportPath, drawingOutput}))
        return kExitFailure;
    // runComparison takes no options, so the comparison settings and the drawing's save choice
    // must be set on the command-line host before it runs.
    CliHost& cli = cliHost();
    cli.compareOptions = compare;
    if (drawing)
        cli.saveChoices.push_back({drawingOutput, 1});
    // A failure here ends the command without printing anything. On success, the report path and
    // the table and drawing paths returned by the run are printed.
    const auto run = tools::runComparison(documentFile.records, document, reference, reportPath);
    if (!run)
        return kExitFailure;
    printWrittenFiles({reportPath, run->table, run->drawing});
    std::ostringstream beyond;
    // The count of points beyond the margin is followed by a catalogue text and then the margin
    // the run actually used, in metres.
    beyond << run->comparison.beyondMargin << msgText(1220) << run->options.margin << " m.)";
    printMessage(beyond.str());
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
