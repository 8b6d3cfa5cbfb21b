// meridan-cli overview control|blocks|coordinates: the overview drawings of a project (its
// control stations and benchmarks, the table of the blocks its calculations used) and the
// drawing of a coordinate document. The scale dialog's fields are options with the dialog's
// defaults and checks; prints the written drawing's path.

#include "cli/command.h"
#include "cli/detailjob.h"
#include "cli/fileoptions.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "drawing/overviews.h"
#include "drawing/topographysettings.h"
#include "reduction/networkadjustment.h"

#include <algorithm>
#include <iostream>

namespace meridan::cli {
namespace {

// Declared ahead so the registration below can name it.
int runOverview(const std::vector<std::string>& args);

// The option list is empty here; each drawing's options live in its own entry in kinds() and are
// printed by "overview DRAWING --help".
const CommandRegistration registration{Command{
    "overview", "control|blocks|coordinates INPUT [OPTIONS]",
    "the overview drawings: the control stations and benchmarks of a project, the table of the blocks its "
    "calculations used, a coordinate file as a drawing; \"meridan-cli overview help\" lists the options",
    {},
    {"meridan-cli overview control example.cal"},
    runOverview, false, true}};

// Shared by the option lists of all three drawings, so --scale is described alike.
const OptionHelp kScaleOption{"--scale N", "the drawing scale 1 : N, a whole number 1 ... 10000; default 200"};

int runControl(const std::vector<std::string>& args);
int runBlocks(const std::vector<std::string>& args);
int runCoordinates(const std::vector<std::string>& args);

// A function-local static, built on the first call and returned by reference, so the pointers
// findKind hands out stay valid for the whole run.
const std::vector<Command>& kinds()
{
    static const std::vector<Command> all{
        {"control",
         "INPUT.cal [--cfp FILE] [--chp FILE] [-o OUTPUT.dxf] [--scale N] [--benchmark-heights dm|cm|mm|dmm] "
         "[--ellipse-scale N] [--no-ellipses]",
         "the project's control stations (.cfp) and benchmarks (.chp, when there is one) with their numbers "
         "(default OUTPUT: INPUT without .cal and its file index, with \"_controlpoints.dxf\"); "
         "--benchmark-heights writes their heights too; when the network adjustment's report INPUT.adjlog "
         "exists, the stations' error ellipses are drawn enlarged N times (default 1000)",
         {{"--cfp FILE", "the control-station file; default the project's .cfp"},
          {"--chp FILE", "the benchmark file; default the project's .chp"},
          {"-o OUTPUT.dxf", "the drawing; default INPUT without .cal and its file index, with _controlpoints.dxf"},
          kScaleOption,
          {"--benchmark-heights dm|cm|mm|dmm", "write the benchmarks' heights in this unit; default none"},
          {"--ellipse-scale N", "the error ellipses drawn N times their size; default 1000"},
          {"--no-ellipses", "draw no error ellipses; default off: drawn when INPUT.adjlog exists"}},
         {"meridan-cli overview control example.cal --benchmark-heights cm"},
         runControl},
        {"blocks", "INPUT.cal [-o OUTPUT.dxf] [--scale N]",
         "the table of the blocks that the project's calculations used (its .blo), with the descriptions of the "
         "block settings (default OUTPUT: the project name with \"_blocks.dxf\")",
         {{"-o OUTPUT.dxf", "the drawing; default the project name with _blocks.dxf"}, kScaleOption},
         {"meridan-cli overview blocks example.cal"},
         runBlocks},
        {"coordinates",
         "DOCUMENT.coo [-o OUTPUT.dxf] [--scale N] [--labels number,info|number|info|none] "
         "[--heights dm|cm|mm|dmm|none] [--3d] [--no-line]",
         "the enabled points of a coordinate file with their labels, height texts (default cm) and one line "
         "through them in file order (default OUTPUT: DOCUMENT with \".dxf\")",
         {{"-o OUTPUT.dxf", "the drawing; default DOCUMENT with .dxf"},
          kScaleOption,
          {"--labels number,info|number|info|none", "the labels of the points; default number,info"},
          {"--heights dm|cm|mm|dmm|none", "the height texts; default cm"},
          {"--3d", "the points at their heights; default off: at height 0"},
          {"--no-line", "no line through the points; default off: one line in file order"}},
         {"meridan-cli overview coordinates example.coo --labels number --heights none"},
         runCoordinates},
    };
    return all;
}

// A linear search by name; an unknown name gives nullptr.
const Command* findKind(const std::string& name)
{
    for (const Command& kind : kinds())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

int printOverviewHelp()
{
    std::cout << "usage: meridan-cli overview control|blocks|coordinates INPUT [OPTIONS]\n\n"
              << "The overview drawings; --scale N is the drawing scale 1 : N (a whole number 1 ... 10000, default "
                 "200).\n\ndrawings:\n";
    for (const Command& kind : kinds())
        std::cout << "  " << kind.name << " " << kind.usage << "\n      " << kind.summary << "\n";
    std::cout << "\n\"meridan-cli overview DRAWING --help\" prints the usage of one drawing.\n"
              << "Exit codes: 0 success, 1 a failure the program reported, 2 a usage error.\n\nexamples:\n";
    // The examples come from the registered overview command, not from the drawings.
    printExamples(*findCommand("overview"), std::cout);
    return kExitOk;
}

// The result of findKind is dereferenced unchecked, so kind must be one of the names in kinds();
// the callers pass only "control", "blocks" and "coordinates".
int kindUsageError(const std::string& kind, const std::string& text)
{
    std::cerr << "meridan-cli: " << text << "\n";
    std::cerr << "usage: meridan-cli overview " << kind << " " << findKind(kind)->usage << "\n";
    return kExitUsage;
}

// The scale option, checked as the scale dialog checks it; 0 after a usage error.
int takeScale(OptionValues& options, const std::string& kind, int& exitCode)
{
    // Without --scale the dialog's default "200" is used. For example "--scale 500" gives 500,
    // while a text isDrawingScale refuses sets exitCode and returns 0, which the callers test as
    // the sign of a usage error.
    const std::string scale = options.value("--scale").value_or("200");
    if (!isDrawingScale(scale)) {
        exitCode = kindUsageError(kind, msgText(283)); // "Scale invalid"
        return 0;
    }
    // The fallback of 200 covers a text that passed isDrawingScale but does not read as an
    // integer.
    return integerValue(scale).value_or(200);
}

// The input file and -o; false after a usage error.
bool takeFiles(const OptionValues& options, const std::string& kind, const std::string& noInput,
               InputOutputFiles& files, int& exitCode)
{
    // Option errors are reported before the files are parsed. This must run after every option
    // lookup, because only then does rest() hold just the input and -o.
    if (!options.error().empty()) {
        exitCode = kindUsageError(kind, options.error());
        return false;
    }
    files = parseInputOutput(options.rest(), noInput);
    if (!files.error.empty()) {
        exitCode = kindUsageError(kind, files.error);
        return false;
    }
    return true;
}

// Reports the single drawing as written; a successful command ends here.
int printWritten(const std::filesystem::path& dxf)
{
    printWrittenFiles({dxf});
    return kExitOk;
}

int runControl(const std::vector<std::string>& args)
{
    OptionValues options(args);
    ControlOverview overview;
    int exitCode = kExitOk;
    // A scale of 0 is never valid, so it signals that takeScale already reported a usage error.
    overview.scale = takeScale(options, "control", exitCode);
    if (!overview.scale)
        return exitCode;
    // An empty unit means the benchmarks' heights are not written.
    overview.benchmarkHeightUnit = options.value("--benchmark-heights").value_or("");
    if (!overview.benchmarkHeightUnit.empty() && !isHeightTextUnit(overview.benchmarkHeightUnit))
        return kindUsageError("control", "--benchmark-heights takes dm, cm, mm or dmm");
    const std::string enlargement = options.value("--ellipse-scale").value_or("1000");
    // Every parse is checked before *realValue is used. "abc" fails isReal, "0" and "-5" fail the
    // test above 0, and "2000000" is too large; "!(x > 0)" also refuses any value that compares
    // false, such as NaN.
    if (!isReal(enlargement) || !(realValue(enlargement).value_or(0) > 0) || *realValue(enlargement) > 1e6)
        return kindUsageError("control", "--ellipse-scale takes a number above 0, up to 1000000");
    overview.ellipseEnlargement = *realValue(enlargement);
    // Taken out of the arguments here, so the flag is not mistaken for a file by takeFiles.
    const bool ellipses = !options.flag("--no-ellipses");
    DetailJobOptions files;
    // Left empty when absent; controlStationFileOf and benchmarkFileOf below then resolve the
    // project's own files.
    files.cfp = options.value("--cfp").value_or("");
    files.chp = options.value("--chp").value_or("");
    InputOutputFiles io;
    if (!takeFiles(options, "control", "no calculation file given", io, exitCode))
        return exitCode;
    // A given -o wins; otherwise controlOverviewName derives the drawing's name from the
    // calculation file.
    const std::filesystem::path dxf = io.output.empty() ? controlOverviewName(io.input) : io.output;
    const std::filesystem::path cfp = controlStationFileOf(io.input, files);
    const std::filesystem::path chp = benchmarkFileOf(io.input, files);
    // Refuses a drawing that would overwrite the calculation, control-station or benchmark file.
    if (!outputsAreDistinct({io.input, cfp, chp}, {dxf}))
        return kExitFailure;

    // The control stations are required, but the benchmark file below is optional.
    if (!fileExists(cfp)) {
        warning(msgText(298)); // "No known control stations"
        stopOnMissingControlFiles(files);
        files.reportMissing(cfp, false);
        return kExitFailure;
    }
    const RecordFile<CChp> stations = readChpRecords(cfp);
    if (!stations.ok)
        return kExitFailure;
    // Stays empty when there is no benchmark file, so only stations are drawn.
    RecordFile<CChp> benchmarks;
    if (fileExists(chp)) {
        benchmarks = readChpRecords(chp);
        if (!benchmarks.ok)
            return kExitFailure;
    }
    overview.stations = stations.records;
    overview.benchmarks = benchmarks.records;
    // Nothing is read from the adjustment report with --no-ellipses, and the overview gets no
    // ellipses.
    const std::vector<StationEllipse> stationEllipses =
        ellipses ? readAdjustmentEllipses(adjustmentReportPath(io.input)) : std::vector<StationEllipse>{};
    overview.ellipses = stationEllipses;
    if (!writeControlOverviewDxf(dxf, overview))
        return kExitFailure;
    return printWritten(dxf);
}

int runBlocks(const std::vector<std::string>& args)
{
    OptionValues options(args);
    int exitCode = kExitOk;
    const int scale = takeScale(options, "blocks", exitCode);
    if (!scale)
        return exitCode;
    InputOutputFiles io;
    if (!takeFiles(options, "blocks", "no calculation file given", io, exitCode))
        return exitCode;
    // Without -o the name is the project name plus "_blocks.dxf"; for a project "example" that is
    // "example_blocks.dxf".
    const std::filesystem::path dxf = io.output.empty() ? std::filesystem::path(getProject(io.input) + "_blocks.dxf")
                                                        : io.output;
    // The block-usage file is located only to check that the drawing will not overwrite it.
    const BlockUsage::Location usageFile = BlockUsage::locate(io.input);
    if (!outputsAreDistinct({io.input, usageFile.file}, {dxf}))
        return kExitFailure;
    // The block settings passed to the writer come from the loaded settings, so these are loaded
    // first.
    loadSettings(); // the block settings
    const BlockUsage usage = loadBlockUsage(io.input);
    // The table's title is the block-usage file's name without its extension.
    if (!writeBlockOverviewDxf(dxf, usage, settings().blocks, usage.file().stem().string(), scale))
        return kExitFailure;
    return printWritten(dxf);
}

// --labels: which of the two labels the points get.
bool takeLabels(const std::string& labels, CoordinateDrawingSettings& settings)
{
    // "number,info" and "info,number" both set both labels, while "number" or "info" sets one.
    // "none" sets neither yet is accepted; any other text, such as "numbers", sets neither and is
    // refused.
    settings.chkNummer = labels == "number,info" || labels == "info,number" || labels == "number";
    settings.chkInfo = labels == "number,info" || labels == "info,number" || labels == "info";
    return settings.chkNummer || settings.chkInfo || labels == "none";
}

int runCoordinates(const std::vector<std::string>& args)
{
    OptionValues options(args);
    CoordinateDrawingSettings settings;
    // Without --scale the settings' own default stands. coordinateDrawingSettingsRefusal gives a
    // message number, 0 when the settings pass, and is called again to fetch that message.
    settings.schaal = options.value("--scale").value_or(settings.schaal);
    if (coordinateDrawingSettingsRefusal(settings) != 0)
        return kindUsageError("coordinates", msgText(coordinateDrawingSettingsRefusal(settings)));
    if (!takeLabels(options.value("--labels").value_or("number,info"), settings))
        return kindUsageError("coordinates", "--labels takes number,info, number, info or none");
    // The height default also comes from the settings; "none" is stored as an empty unit, which
    // means no height texts.
    const std::string heights = options.value("--heights").value_or(settings.heightUnit);
    if (heights != "none" && !isHeightTextUnit(heights))
        return kindUsageError("coordinates", "--heights takes dm, cm, mm, dmm or none");
    settings.heightUnit = heights == "none" ? std::string() : heights;
    // Flags are taken before takeFiles for the same reason as the other options: so they are not
    // left among the file arguments.
    settings.opt3d = options.flag("--3d");
    settings.connectionLine = !options.flag("--no-line");
    InputOutputFiles io;
    int exitCode = kExitOk;
    if (!takeFiles(options, "coordinates", "no coordinate file given", io, exitCode))
        return exitCode;
    // Without -o the drawing goes beside the document, with .dxf in place of .coo.
    const std::filesystem::path dxf = io.output.empty() ? sideFilePath(io.input, ".coo", ".dxf") : io.output;
    if (!outputsAreDistinct({io.input}, {dxf}))
        return kExitFailure;

    RecordFile<CCoo> document = readCooRecords(io.input);
    if (!document.ok)
        return kExitFailure;
    // Copies the enabled records, since enabledCooRecords yields pointers into document.
    std::vector<CCoo> enabled;
    for (const CCoo* record : enabledCooRecords(document.records))
        enabled.push_back(*record);
    // The export warning is shown only when there were points to draw; with none, the command just
    // fails.
    if (!writeCoordinateDrawing(dxf, enabled, settings)) {
        if (!enabled.empty())
            warning(msgText(526) + dxf.string()); // "Error with export: "
        return kExitFailure;
    }
    // The count of points without a height is reported only when heights matter, that is for a 3D
    // drawing or for height texts.
    if (const std::size_t missing = pointsWithoutHeight(enabled); missing && (settings.opt3d || !settings.heightUnit.empty()))
        information(std::to_string(missing) + msgText(6100));
    return printWritten(dxf);
}

int runOverview(const std::vector<std::string>& args)
{
    // With no arguments there is no drawing to choose.
    if (args.empty()) {
        std::cerr << "meridan-cli: no drawing given; see meridan-cli overview help\n";
        return kExitUsage;
    }
    const std::string& name = args.front();
    // "overview help" lists every drawing, and "overview help control" prints the help of one
    // drawing.
    const bool helpFor = name == "help" || name == "--help" || name == "-h";
    if (helpFor && args.size() == 1)
        return printOverviewHelp();
    // args[1] exists here, because help with a single argument has already returned.
    const std::string kindName = helpFor ? args[1] : name;
    const Command* kind = findKind(kindName);
    if (!kind) {
        std::cerr << "meridan-cli: unknown overview drawing \"" << kindName << "\"; see meridan-cli overview help\n";
        return kExitUsage;
    }
    // Drops the drawing name, and the help word before it when there is one.
    const std::vector<std::string> rest(args.begin() + (helpFor ? 2 : 1), args.end());
    // --help or -h anywhere after the drawing name prints that drawing's help instead of running
    // it.
    if (helpFor || std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
        std::find(rest.begin(), rest.end(), "-h") != rest.end()) {
        printCommandHelp("overview " + kind->name, *kind, std::cout);
        return kExitOk;
    }
    return kind->run(rest);
}

} // namespace
} // namespace meridan::cli
