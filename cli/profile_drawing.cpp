// meridan-cli profile-drawing: the profile drawing of a job, from its calculation (the
// profile checks and the 3D detail computation first) or from a profile point file. The
// settings dialog's fields are options with the dialog's defaults and checks; writes the
// drawing (default INPUT with "_profiles.dxf"), the .pro file and the report, and prints
// the report's path first.

#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/detailjob.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "profiles/profilechecks.h"
#include "profiles/profiledrawing.h"
#include "profiles/profilefile.h"

#include <iostream>
#include <map>

namespace meridan::cli {
namespace {

// Declared ahead because the registration below names it before its definition.
int runProfileDrawing(const std::vector<std::string>& args);

// Registered at static initialisation; the usage and option strings are help text only, while the
// arguments themselves are read by takeDetailJobOptions and parseOptions.
const CommandRegistration registration{Command{
    "profile-drawing",
    "INPUT.cal|INPUT.pro [--cfp FILE] [--chp FILE] [-o OUTPUT.dxf] [--text-scale T] [--height-scale H] "
    "[--unit dm|cm|mm] [--dimension-layers L,L] [--hatch-thickness D] [--length-zero D] [--bar-line Z|N=Z]... "
    "[--reverse N]... [--skip N]... [--extra-line LEVEL [--relative] [--areas LAYER]] [--points EDITED.pro]",
    "draw the longitudinal and cross profiles into a DXF drawing (default: INPUT with \"_profiles.dxf\"); writes "
    "the profile point file and the report (OUTPUT + \"log\")",
    {kCfpOption,
     kChpOption,
     {"-o OUTPUT.dxf", "the drawing; default INPUT with _profiles.dxf"},
     {"--text-scale T", "the text scale; default 100"},
     {"--height-scale H", "the height scale; default 1"},
     {"--unit dm|cm|mm", "the unit of the heights and distances written; default cm"},
     {"--dimension-layers L,L", "the layers whose points get their heights and distances below the profile; default 0"},
     {"--hatch-thickness D", "the extra thickness of paving bands; default 0"},
     {"--length-zero D", "the distance at the origin of a profile; default 0"},
     {"--bar-line Z|N=Z", "the height of the bar line of every profile, or of profile N; repeatable; default the "
                          "profiles' lowest height"},
     {"--reverse N", "draw profile N the other way round; repeatable; default none"},
     {"--skip N", "leave profile N out; repeatable; default none"},
     {"--extra-line LEVEL", "an extra level line at LEVEL; default none"},
     {"--relative", "with --extra-line, LEVEL above the bar line; default off: LEVEL is a height"},
     {"--areas LAYER", "with --extra-line, the areas against it on LAYER; default none"},
     {"--points EDITED.pro", "the profile points as edited, instead of those computed; default none"}},
    {"meridan-cli profile-drawing example.cal --dimension-layers 10"},
    runProfileDrawing, true}};

// The dialog's fields as the options give them.
struct DrawingOptions {
    // The single positional argument: a .cal calculation, or a .pro profile point file when its
    // extension says so.
    std::filesystem::path input;
    // Empty means the default path beside the input.
    std::filesystem::path output;
    std::filesystem::path editedPoints;
    // Keyed by option name, so a repeated option keeps its last value.
    std::map<std::string, std::string> fields; // option -> value for the plain text fields
    std::optional<std::string> unit;
    // The Z of a --bar-line without '='; a later one replaces an earlier one.
    std::optional<std::string> allBarLines;
    // The N=Z bar lines in the order given; Z is not checked while parsing.
    std::vector<std::pair<std::int32_t, std::string>> barLines;
    std::vector<std::int32_t> reversed;
    std::vector<std::int32_t> skipped;
    std::optional<std::string> extraLine;
    bool relative = false;
    std::optional<std::string> areaLayer;
};

// Serves two callers. parseOptions uses it to recognise the plain text options, and applyOptions
// uses its pointer to member to find which field of ProfileDrawingFields each option fills. The
// map is built once, on the first call.
const std::map<std::string, std::string ProfileDrawingFields::*>& textOptions()
{
    static const std::map<std::string, std::string ProfileDrawingFields::*> options{
        {"--text-scale", &ProfileDrawingFields::tekstschaal},
        {"--height-scale", &ProfileDrawingFields::hoogteschaal},
        {"--dimension-layers", &ProfileDrawingFields::maatlaag},
        {"--hatch-thickness", &ProfileDrawingFields::hatchDikte},
        {"--length-zero", &ProfileDrawingFields::lengteoffset},
    };
    return options;
}

// Only an unsigned integer text gives a number: "7" gives 7, while "-7" or "x" give nothing.
std::optional<std::int32_t> profileNumber(const std::string& text)
{
    return isUnsignedInteger(text) ? integerValue(text) : std::nullopt;
}

// Every argument that starts with '-', except --relative, takes the next argument as its value
// whatever it looks like, so "-o --unit" sets the output to "--unit". The first error stops
// parsing and fills error.
bool parseOptions(const std::vector<std::string>& args, DrawingOptions& o, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--relative") {
            o.relative = true;
            continue;
        }
        if (!arg.starts_with("-")) {
            if (!o.input.empty()) {
                error = "unexpected argument " + arg;
                return false;
            }
            o.input = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "-o" || arg == "--output") {
            o.output = value;
        } else if (arg == "--points") {
            o.editedPoints = value;
        } else if (textOptions().contains(arg)) {
            o.fields[arg] = value;
        } else if (arg == "--unit") {
            // Checked here so that applyOptions can use profileUnitOf's result without a test.
            if (!profileUnitOf(value)) {
                error = "--unit takes dm, cm or mm";
                return false;
            }
            o.unit = value;
        } else if (arg == "--bar-line") {
            // Split at the first '=': "3=12.5" gives profile 3 the height text "12.5", while
            // "12.5" alone applies to every profile.
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos) {
                o.allBarLines = value;
            } else {
                const auto number = profileNumber(value.substr(0, equals));
                if (!number) {
                    error = "--bar-line takes Z or N=Z with a profile number N";
                    return false;
                }
                o.barLines.emplace_back(*number, value.substr(equals + 1));
            }
        } else if (arg == "--reverse" || arg == "--skip") {
            const auto number = profileNumber(value);
            if (!number) {
                error = arg + " takes a profile number";
                return false;
            }
            (arg == "--reverse" ? o.reversed : o.skipped).push_back(*number);
        } else if (arg == "--extra-line") {
            o.extraLine = value;
        } else if (arg == "--areas") {
            o.areaLayer = value;
        } else {
            error = unknownOption(arg);
            return false;
        }
    }
    // These checks run after the loop, so --relative or --areas may come before --extra-line.
    if (o.input.empty()) {
        error = "no calculation or profile point file given";
        return false;
    }
    if ((o.relative || o.areaLayer) && !o.extraLine) {
        error = "--relative and --areas need --extra-line";
        return false;
    }
    return true;
}

// Finds the row with that profile number among the dialog's rows. When there is none it fills
// refusal and returns null, so a caller only passes the refusal on.
ProfileDrawingRow* rowOf(ProfileDrawingFields& fields, std::int32_t number, std::string& refusal)
{
    for (ProfileDrawingRow& row : fields.rows)
        if (row.nummer == number)
            return &row;
    refusal = "there is no profile " + std::to_string(number);
    return nullptr;
}

// Fills the dialog's fields from the options and runs its checks; `refusal` is the
// message of a refused value.
bool applyOptions(const DrawingOptions& o, ProfileDrawingFields& fields, std::string& refusal)
{
    // at() finds each key, since parseOptions stored only keys of textOptions.
    for (const auto& [option, value] : o.fields)
        fields.*(textOptions().at(option)) = value;
    if (o.unit)
        fields.unit = *profileUnitOf(*o.unit);
    // --extra-line switches on the dialog's extra level line. absoluut is the inverse of
    // --relative, and the area layer is taken only together with the line.
    if (o.extraLine) {
        fields.extraHoogtelijn = true;
        fields.lijnhoogte = *o.extraLine;
        fields.absoluut = !o.relative;
        if (o.areaLayer) {
            fields.oppervlakten = true;
            fields.oppervlaktelaag = *o.areaLayer;
        }
    }
    // The all-profile bar line goes first so that a later N=Z entry overrides it for profile N; a
    // refused value gives catalogue message 1413.
    if (o.allBarLines) {
        fields.refhoogte = *o.allBarLines;
        if (!applyBarLineToAll(fields)) {
            refusal = msgText(1413);
            return false;
        }
    }
    // Per-profile settings are applied in the order bar line, reverse, skip; the first profile
    // number without a row stops with that refusal.
    for (const auto& [number, level] : o.barLines) {
        ProfileDrawingRow* row = rowOf(fields, number, refusal);
        if (!row)
            return false;
        row->barLine = level;
    }
    for (std::int32_t number : o.reversed) {
        ProfileDrawingRow* row = rowOf(fields, number, refusal);
        if (!row)
            return false;
        row->reverse = true;
    }
    for (std::int32_t number : o.skipped) {
        ProfileDrawingRow* row = rowOf(fields, number, refusal);
        if (!row)
            return false;
        row->draw = false;
    }
    // The dialog's own checks over the filled fields; an empty message means accepted.
    refusal = profileDrawingRefusal(fields);
    return refusal.empty();
}

// Reads the options, works out the job's paths and installs the dialog callback. It then draws
// either from a .pro file or after the 3D detail computation of a .cal file.
int runProfileDrawing(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("profile-drawing");
    // A copy, since takeDetailJobOptions takes its options out of it and parseOptions then reads
    // what is left.
    std::vector<std::string> rest = args;
    DetailJobOptions jobOptions;
    std::string error;
    if (!takeDetailJobOptions(rest, jobOptions, error))
        return usageError(self, error);
    DrawingOptions options;
    if (!parseOptions(rest, options, error))
        return usageError(self, error);

    std::error_code ec;
    ProfileDrawingJob job;
    job.calFile = std::filesystem::absolute(options.input, ec);
    if (options.output.empty()) {
        // The default drawing is the input's stem followed by catalogue text 595, in the input's
        // folder.
        std::string stem = job.calFile.stem().string();
        job.dxfPath = job.calFile.parent_path() / (stem + msgText(595));
    } else {
        job.dxfPath = std::filesystem::absolute(options.output, ec);
    }
    // Appending to the path extends the file name: "a_profiles.dxf" gives the report
    // "a_profiles.dxflog".
    std::filesystem::path reportFile = job.dxfPath;
    reportFile += "log";
    // The edited point file counts as an input too, so the drawing and report paths are checked
    // against it as well.
    std::vector<std::filesystem::path> inputs = detailJobInputs(job.calFile, jobOptions);
    inputs.push_back(options.editedPoints);
    if (!outputsAreDistinct(inputs, {job.dxfPath, reportFile}))
        return kExitFailure;
    // A .pro input is itself the profile point file, so no new one is written; see the last path
    // printed.
    const bool fromPoints = hasExtension(job.calFile, ".pro");
    if (fromPoints)
        job.proFile = job.calFile;

    // Read before the drawing starts, so a bad edited file stops the command early.
    std::optional<std::vector<CPro>> edited;
    if (!options.editedPoints.empty()) {
        RecordFile<CPro> file = readProRecords(options.editedPoints);
        if (!file.ok)
            return kExitFailure;
        edited = std::move(file.records);
    }
    std::string refusal;
    // The drawing calls this in place of the dialog. The first call with edited points moves them
    // in and sets opnieuw; after that they are gone, so any later call fills the fields from the
    // options instead. A refusal stays in refusal for the end of the command.
    cliHost().profileDrawing = [&](ProfileDrawingFields& fields) {
        if (edited) {
            fields.opnieuw = true;
            fields.editedPoints = std::move(*edited);
            edited.reset();
            return true;
        }
        return applyOptions(options, fields, refusal);
    };

    // Margin 9 (the largest offset of a cross-profile point) and backups follow the user's
    // settings.
    loadSettings();
    std::optional<std::string> report;
    if (fromPoints) {
        RecordFile<CPro> file = readProRecords(job.calFile);
        if (!file.ok)
            return kExitFailure;
        report = drawProfilesOfPoints(file.records, job);
    } else {
        // A calculation is first run as a 3D detail job with the profile code and layer checks; &&
        // skips the layer check once the codes fail.
        jobOptions.is3D = true;
        jobOptions.codeChecks = [](std::span<const CCal> records) {
            return checkProfileCodes(records) && checkProfileLayers(records);
        };
        std::optional<CliDetailJob> detail = runDetailJob(job.calFile, jobOptions);
        if (!detail)
            return kExitFailure;
        report = drawProfiles(detail->profilePoints, job, detail->report);
    }
    // A refusal from the options becomes a usage error with its text; without one the command
    // exits with a plain failure.
    if (!report)
        return refusal.empty() ? kExitFailure : usageError(self, terminalText(refusal));
    // The report's path is printed first; a .pro input gives an empty third path, since its .pro
    // file is the input.
    printWrittenFiles({reportFile, job.dxfPath, fromPoints ? std::filesystem::path() : proFilePath(job.calFile)});
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
