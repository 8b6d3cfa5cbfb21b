// meridan-cli adjust: the least-squares adjustment of a calculation's control network, as
// the editor's "Adjust network (least squares)" does, with the options dialog's choices
// from the options and the a-priori standard deviations from the settings unless given.
// The report goes beside the calculation; the adjusted points go through the control-station
// list (--doubles) into the output file.

#include "cli/calculationfile.h"
#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/doublesoption.h"
#include "cli/fileoptions.h"
#include "cli/jsonoutput.h"
#include "cli/optionvalues.h"
#include "cli/writtenfiles.h"
#include "core/formats.h"
#include "core/projectdata.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/networkadjustment.h"

#include <iostream>

namespace meridan::cli {
namespace {

int runAdjust(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "adjust",
    std::string("INPUT.cal [--cfp FILE] [--chp FILE] [--dimension 1|2|3] [--free] [--confidence 0.95] "
                "[--sigma-direction MGON] [--sigma-distance MM,PPM] [--sigma-zenith MGON] [--sigma-centring MM] "
                "[--sigma-levelling MM_PER_SQRT_KM] [-o OUTPUT.cfp] ") +
        kDoublesUsage + " [--json]",
    "adjust the control network of a calculation by least squares (directions, distances, zenith angles and "
    "levelled height differences of its set-ups) in plan (2, the default), in height (1) or both (3), on the "
    "known points of the control-station file (default the project's .cfp) and benchmark file (default the "
    "project's .chp) held fixed, or --free on a minimum-norm datum; the a-priori standard deviations come from "
    "the settings unless given; writes INPUT.adjlog and the adjusted points as a list to OUTPUT (default the "
    "--cfp file; in height the --chp file); prints the written files, the report first, or with --json the "
    "adjusted points, sigma0, the iterations and the residuals with their w-tests as one JSON object",
    {kCfpOption,
     kChpOption,
     {"--dimension 1|2|3", "in height (1), in plan (2) or both (3); default 2"},
     {"--free", "a free network on a minimum-norm datum, no point held fixed; default off: the known points are held"},
     {"--confidence 0.95", "the confidence level of the ellipses and tests, above 0 and below 1; default 0.95"},
     {"--sigma-direction MGON", "the a-priori standard deviation of a direction; default the settings' value"},
     {"--sigma-distance MM,PPM", "that of a distance; default the settings' value"},
     {"--sigma-zenith MGON", "that of a zenith angle; default the settings' value"},
     {"--sigma-centring MM", "that of the centring; default the settings' value"},
     {"--sigma-levelling MM_PER_SQRT_KM", "that of a levelled height difference; default the settings' value"},
     {"-o OUTPUT.cfp", "the list of the adjusted points; default the --cfp file, in height the --chp file"},
     kDoublesOption,
     {"--json", "print the result as one JSON object instead of the files; default off"}},
    {"meridan-cli adjust example.cal -o adjusted.cfp --doubles keep-new"},
    runAdjust}};

// The --sigma options as typed, checked before anything is read: "--sigma-distance 1,1.5"
// (or "1" alone) gives millimetres and ppm.
struct SigmaOverride {
    // The position in kAdjustmentSigmaKeys that takeSigmas pairs with the option; 2 is taken only
    // by the part after the comma of --sigma-distance.
    int index = 0;
    double value = 0;
};

// Collects each --sigma option given and checks each value in turn. The first refused value sets
// `error` and gives nothing back; with no --sigma option the result is an empty list.
std::optional<std::vector<SigmaOverride>> takeSigmas(OptionValues& options, std::string& error)
{
    const std::pair<const char*, int> names[] = {{"--sigma-direction", 0}, {"--sigma-distance", 1},
                                                 {"--sigma-zenith", 3}, {"--sigma-centring", 4},
                                                 {"--sigma-levelling", 5}};
    std::vector<SigmaOverride> overrides;
    for (const auto& [name, index] : names) {
        const std::optional<std::string> text = options.value(name);
        if (!text)
            continue;
        // Only --sigma-distance is split, at its first comma: "1,1.5" becomes {1,"1"} and
        // {2,"1.5"}, while "1" alone stays {1,"1"} and leaves the ppm at the settings' value. A
        // comma in any other option stays in the text that is checked.
        std::vector<std::pair<int, std::string>> parts{{index, *text}};
        if (const std::size_t comma = text->find(','); index == 1 && comma != std::string::npos)
            parts = {{1, text->substr(0, comma)}, {2, text->substr(comma + 1)}};
        for (const auto& [part, typed] : parts) {
            if (!isValidAdjustmentSigma(part, typed)) {
                // The wording follows the option rather than the part, so a refused ppm after the
                // comma still gets the MM,PPM message.
                error = std::string(name) + (index == 1 ? " needs MM,PPM (a number above 0, and one from 0)"
                                                        : index == 4 ? " needs a number from 0 to 1000"
                                                                     : " needs a number above 0, at most 1000");
                return std::nullopt;
            }
            // This is reached only for text that isValidAdjustmentSigma accepted, and the
            // dereference relies on that.
            overrides.push_back({part, *parseDouble(trimView(typed))});
        }
    }
    return overrides;
}

// Writes one JSON object: the report text, sigma0, the iterations, the redundancy and the global
// test, then the points, the residuals, largestW and the written files, in that order.
void printJson(const NetworkAdjustmentRun& run)
{
    JsonWriter json;
    // An absent value is written as null, so every key appears in each object.
    const auto number = [&](std::string_view key, std::optional<double> value) {
        json.key(key);
        value ? json.number(*value) : json.null();
    };
    const auto integer = [&](std::string_view key, long long value) {
        json.key(key);
        json.integer(value);
    };
    // Makes a coordinate null when the point does not take part in that dimension; for example, z
    // of a point adjusted only in plan.
    const auto optional = [](bool present, double value) { return present ? std::optional(value) : std::nullopt; };
    json.beginObject();
    json.key("report");
    json.string(run.report.string());
    number("sigma0", run.result.sigma0);
    integer("iterations", run.result.iterations);
    integer("redundancy", run.result.redundancy);
    json.key("globalTestAccepted");
    json.boolean(run.result.globalTestAccepted);
    json.key("points");
    json.beginArray();
    for (const AdjustedPoint& p : run.result.points) {
        json.beginObject();
        integer("point", p.number);
        number("x", optional(p.inPlan, p.x));
        number("y", optional(p.inPlan, p.y));
        number("z", optional(p.inHeight, p.z));
        number("sx", optional(p.inPlan, p.sx));
        number("sy", optional(p.inPlan, p.sy));
        number("sz", optional(p.inHeight, p.sz));
        json.key("fixed");
        // A point counts as fixed when it is fixed in each dimension it takes part in. A point in
        // plan only, with fixedPlan set, gives true whatever fixedHeight holds.
        json.boolean((!p.inPlan || p.fixedPlan) && (!p.inHeight || p.fixedHeight));
        json.key("ellipse");
        if (p.inPlan) {
            json.beginObject();
            number("a", p.ellipse.a);
            number("b", p.ellipse.b);
            number("bearing", p.ellipse.bearing);
            json.endObject();
        } else {
            json.null();
        }
        json.endObject();
    }
    json.endArray();
    static const char* const kinds[] = {"direction", "distance", "height difference", "levelled height difference"};
    json.key("residuals");
    json.beginArray();
    // Input observation k and result observation k are read as one pair, so the result must hold
    // at least as many observations, in the same order.
    for (std::size_t k = 0; k < run.input.observations.size(); ++k) {
        const AdjustmentObservation& o = run.input.observations[k];
        const AdjustedObservation& a = run.result.observations[k];
        json.beginObject();
        json.key("kind");
        // The kind's enum value indexes the four names, so it has to lie from 0 to 3.
        json.string(kinds[static_cast<int>(o.kind)]);
        integer("from", o.from);
        integer("to", o.to);
        integer("line", o.linenr);
        number("residual", a.residual);
        number("redundancy", a.redundancy);
        number("w", a.w);
        number("estimatedError", a.estimatedError);
        json.endObject();
    }
    json.endArray();
    // largestW is converted to double for the number writer and written as null when absent.
    number("largestW", run.result.largestW ? std::optional(static_cast<double>(*run.result.largestW)) : std::nullopt);
    json.key("written");
    json.beginArray();
    for (const std::filesystem::path& path : run.written)
        json.string(path.string());
    json.endArray();
    json.endObject();
    std::cout << json.text() << "\n";
}

int runAdjust(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("adjust");
    // --doubles is taken out first, and only the remaining arguments reach OptionValues.
    const ParsedDoubles doubles = takeDoublesOption(args);
    if (!doubles.error.empty())
        return usageError(self, doubles.error);
    OptionValues options(doubles.rest);
    const auto cfp = options.value("--cfp");
    const auto chp = options.value("--chp");
    auto output = options.value("-o");
    // When both -o and --output are given, --output wins.
    if (const auto longOutput = options.value("--output"))
        output = longOutput;
    const auto dimension = options.value("--dimension");
    const auto confidence = options.value("--confidence");
    AdjustmentOptions adjustment;
    adjustment.freeNetwork = options.flag("--free");
    const bool asJson = options.flag("--json");
    std::string error;
    // The option parser's error is reported before a refused sigma value, even though the sigmas
    // are read first.
    const std::optional<std::vector<SigmaOverride>> sigmas = takeSigmas(options, error);
    if (!options.error().empty())
        return usageError(self, options.error());
    if (!sigmas)
        return usageError(self, error);
    if (dimension) {
        // Only the exact texts 1, 2 and 3 get past this check, so std::stoi below never sees
        // anything else.
        if (*dimension != "1" && *dimension != "2" && *dimension != "3")
            return usageError(self, "--dimension needs 1, 2 or 3");
        adjustment.dimension = std::stoi(*dimension);
    }
    if (confidence) {
        const std::optional<double> level = parseDouble(trimView(*confidence));
        // Both bounds are excluded: 0.95 passes, while 0 and 1 are refused.
        if (!level || *level <= 0 || *level >= 1)
            return usageError(self, "--confidence needs a number between 0 and 1");
        adjustment.confidence = *level;
    }
    std::filesystem::path input;
    // Each leftover argument is offered to takeInputArgument, and its non-empty answer becomes the
    // usage error.
    for (const std::string& arg : options.rest())
        if (const std::string problem = takeInputArgument(arg, input); !problem.empty())
            return usageError(self, problem);
    if (input.empty())
        return usageError(self, "no calculation file given");

    // The stored standard deviations are the starting point the options change.
    loadSettings();
    // The overrides must come after this assignment, which replaces the whole set. Each one writes
    // through the member pointer its index selects; for example, index 2 sets the ppm part of the
    // distance.
    adjustment.sigmas = loadAdjustmentSigmas();
    for (const SigmaOverride& o : *sigmas)
        adjustment.sigmas.*kAdjustmentSigmaKeys[static_cast<std::size_t>(o.index)].field = o.value;
    const auto calculation = readCalculationInput(input);
    if (!calculation)
        return kExitFailure;
    std::error_code ec;
    NetworkAdjustmentJob job;
    job.calFile = calculation->file;
    job.records = calculation->records;
    // A given --cfp or --chp is made absolute from the working folder. Otherwise the file that
    // getCfpFile or getChpFile derives from the calculation's path is used.
    job.cfpFile = cfp ? std::filesystem::absolute(*cfp, ec) : std::filesystem::path(getCfpFile(job.calFile));
    job.chpFile = chp ? std::filesystem::absolute(*chp, ec) : std::filesystem::path(getChpFile(job.calFile));
    job.gpsProject = calculation->project.GPS;
    adjustment.lineScale = lineScale(calculation->project.lijnvergroting);

    CliHost& cli = cliHost();
    cli.doubles = doubles.policy;
    if (output)
        cli.controlListOutput = std::filesystem::absolute(*output, ec);
    // The list goes to -o when it is given. Otherwise it goes to the benchmark file for dimension
    // 1 and to the control-station file for 2 or 3.
    const std::filesystem::path list =
        cli.controlListOutput.value_or(adjustment.dimension == 1 ? job.chpFile : job.cfpFile);
    // The report may not land on the calculation or on either input list, and the list may not
    // land on the calculation. The list may still be the --cfp or --chp file itself, as it is by
    // default.
    if (!outputsAreDistinct({job.calFile, job.cfpFile, job.chpFile}, {adjustmentReportPath(job.calFile)}) ||
        !outputsAreDistinct({job.calFile}, {list}))
        return kExitFailure;

    const std::optional<NetworkAdjustmentRun> run = runNetworkAdjustment(job, adjustment);
    // A failed run and an unsaved list both give the failure exit code.
    if (!run || !run->listSaved)
        return kExitFailure;
    if (asJson) {
        printJson(*run);
        return kExitOk;
    }
    // The report path is printed first, then printSavedList with no extra files.
    printWrittenFiles({run->report});
    printSavedList({});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
