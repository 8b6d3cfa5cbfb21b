// meridan-cli traverse: the control network of a calculation, as the editor's "compute
// control network" does, with the dialog's choices from the options. The known points are
// taken from the control-station file; the result goes through the control-station list
// (--doubles) into the output file.

#include "cli/calculationfile.h"
#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/doublesoption.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/projectdata.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/controlnetwork.h"
#include "reduction/traverseobservations.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace meridan::cli {
namespace {

// Declared ahead so that the registration below can name it.
int runTraverse(const std::vector<std::string>& args);

// The questions of eccentric stations: the third direction, and a distance longer than the base.
constexpr int kMsgThirdDirectionQuestion = 1883;
constexpr int kMsgProceedQuestion = 1907;
// The warning shown when the calculation has no station or eccentric-station set-up.
constexpr int kMsgNoStationSetUp = 6401;

// True when at least one record is a station or an eccentric-station set-up; an empty record list
// gives false.
bool hasStationSetUp(const std::vector<CCal>& records)
{
    return std::any_of(records.begin(), records.end(), [](const CCal& record) {
        return record.rc == kRcStation || record.rc == kRcEccentricStation;
    });
}

// Registered under the name runTraverse passes to findCommand; the usage ends with the shared
// --doubles usage.
const CommandRegistration registration{Command{
    "traverse",
    std::string("INPUT.cal [--kind auto|free-loop|connected-loop|two-sided|one-sided|eccentric] [--face I|II] "
                "[--fix X,Y] [--third-direction yes|no] [--long-distance proceed|refuse] [--cfp FILE] "
                "[-o OUTPUT.cfp] ") +
        kDoublesUsage,
    "compute the control network of a calculation (known points from the control-station file, default the "
    "project's .cfp; free loop fixed at 100,10) with its eccentric stations (--third-direction: whether an rc 49 "
    "after the two directions of an eccentric station is taken; --long-distance: whether a station whose "
    "distance to the nearer target is longer than the base is placed all the same); writes the .cfplog and the .wfp beside INPUT and the list to "
    "OUTPUT (default the --cfp file), with the setting movefiles on also the MOVE3 files .obs, .tco and .prj "
    "beside INPUT; prints the written files, the report first",
    {{"--kind auto|free-loop|connected-loop|two-sided|one-sided|eccentric",
      "the kind of network; default auto, the kind the known points give"},
     {"--face I|II", "the face of the directions; default I"},
     {"--fix X,Y", "the fixed point of a free loop; default 100,10"},
     {"--third-direction yes|no", "whether an rc 49 after the two directions of an eccentric station is taken; "
                                  "default: asked (--yes, --confirm)"},
     {"--long-distance proceed|refuse", "whether a station farther from the nearer target than the base is placed; "
                                        "default: asked (--yes, --confirm)"},
     kCfpOption,
     {"-o OUTPUT.cfp", "the list of the known and new stations; default the --cfp file"},
     kDoublesOption},
    {"meridan-cli traverse example.cal --doubles keep-new",
     "meridan-cli traverse example.cal --kind two-sided -o network.cfp --doubles keep-new"},
    runTraverse, true}};

// Three outcomes: an empty outer optional for unknown text, an engaged outer optional holding
// nullopt for "auto", and a kind for every other known name. For example "auto" gives {nullopt},
// "two-sided" gives {TwoSided} and "loop" gives nullopt.
std::optional<std::optional<TraverseKind>> parseKind(const std::string& text)
{
    static const std::map<std::string, std::optional<TraverseKind>> kinds{
        {"auto", std::nullopt},
        {"free-loop", TraverseKind::FreeLoop},
        {"connected-loop", TraverseKind::ConnectedLoop},
        {"two-sided", TraverseKind::TwoSided},
        {"one-sided", TraverseKind::OneSided},
        {"eccentric", TraverseKind::EccentricOnly},
    };
    const auto it = kinds.find(text);
    if (it == kinds.end())
        return std::nullopt;
    // For "auto" the inner value is empty, and the host reads that as letting the known points
    // decide the kind.
    return it->second;
}

int runTraverse(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("traverse");
    // --doubles is taken out first; only the remaining arguments go through the loop below.
    const ParsedDoubles doubles = takeDoublesOption(args);
    if (!doubles.error.empty())
        return usageError(self, doubles.error);

    CliHost& cli = cliHost();
    std::filesystem::path input;
    std::filesystem::path output;
    std::filesystem::path cfp;
    const std::vector<std::string>& rest = doubles.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        // Steps i past the value it returns, so the loop does not read that value again as an
        // argument; nullopt when the option is the last argument.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= rest.size())
                return std::nullopt;
            return rest[++i];
        };
        // These three options share the file-name check; the assignment below picks cfp for --cfp
        // and output for the other two.
        if (arg == "-o" || arg == "--output" || arg == "--cfp") {
            const auto file = value();
            if (!file)
                return usageError(self, arg + " needs a file name");
            (arg == "--cfp" ? cfp : output) = *file;
        } else if (arg == "--kind") {
            const auto text = value();
            // A missing value and an unknown name both leave kind empty; "auto" passes, because
            // its outer optional is engaged.
            const auto kind = text ? parseKind(*text) : std::nullopt;
            if (!kind)
                return usageError(self, "--kind needs auto, free-loop, connected-loop, two-sided, one-sided or eccentric");
            cli.traverseKind = *kind;
        } else if (arg == "--face") {
            const auto text = value();
            if (!text || (*text != "I" && *text != "II"))
                return usageError(self, "--face needs I or II");
            // "II" gives 2 and "I" gives 1; any other text is refused just above.
            cli.traverseFace = *text == "II" ? 2 : 1;
        } else if (arg == "--third-direction" || arg == "--long-distance") {
            const bool third = arg == "--third-direction";
            const auto text = value();
            // The two options share one check with their own words: yes or no for the third
            // direction, proceed or refuse for the long distance.
            const std::string yes = third ? "yes" : "proceed", no = third ? "no" : "refuse";
            if (!text || (*text != yes && *text != no))
                return usageError(self, arg + " needs " + yes + " or " + no);
            // Answers that question in advance under its message number, with 1 for yes or proceed
            // and 2 for no or refuse, so the run is not asked it.
            cli.answersByMessage[third ? kMsgThirdDirectionQuestion : kMsgProceedQuestion] = *text == yes ? 1 : 2;
        } else if (arg == "--fix") {
            const auto text = value();
            // A missing value gives npos, which is refused below, so text is only dereferenced
            // when it is present.
            const std::size_t comma = text ? text->find(',') : std::string::npos;
            // Both sides of the first comma must read as numbers: "100,10" passes, while "100" and
            // "100,a" are refused.
            if (comma == std::string::npos || !parseDouble(text->substr(0, comma)) ||
                !parseDouble(text->substr(comma + 1)))
                return usageError(self, "--fix needs X,Y (two numbers)");
            // Kept as the two trimmed texts, not as the numbers checked above.
            cli.traverseFix = std::pair{trimText(text->substr(0, comma)), trimText(text->substr(comma + 1))};
        } else if (const std::string error = takeInputArgument(arg, input); !error.empty()) {
            return usageError(self, error);
        }
    }
    // Every option is parsed before this test, so a misused option is reported before a missing
    // input.
    if (input.empty())
        return usageError(self, "no calculation file given");
    // Margins, decimals and backups follow the user's settings.
    loadSettings();
    // The report and the listing name the calculation by its full path, as the editor does.
    const auto calculation = readCalculationInput(input);
    if (!calculation)
        return kExitFailure;
    // Without any set-up the computation would only look for eccentric stations and say that
    // it found none; the user is told what the calculation lacks instead.
    if (!hasStationSetUp(calculation->records)) {
        // Warns with the message that names what the calculation lacks, then fails without
        // computing.
        warning(msgText(kMsgNoStationSetUp));
        return kExitFailure;
    }

    ControlNetworkJob job;
    job.calFile = calculation->file;
    job.records = calculation->records;
    // The project's lijnvergroting becomes the scale applied to measured lines.
    job.lineScale = lineScale(calculation->project.lijnvergroting);
    std::error_code ec;
    // Without --cfp the control-station file comes from getCfpFile for the calculation; a given
    // --cfp is made absolute, and the error code is not checked.
    job.cfpFile = cfp.empty() ? std::filesystem::path(getCfpFile(job.calFile)) : std::filesystem::absolute(cfp, ec);
    cli.doubles = doubles.policy;
    // Left empty without -o, and then the list is written back to job.cfpFile, as value_or below
    // shows.
    if (!output.empty())
        cli.controlListOutput = std::filesystem::absolute(output, ec);
    // The list goes back into the control-station file it was read from unless -o names another.
    const std::filesystem::path report = traverseReportPath(job.calFile);
    // The listing's path depends on the face, so --face must be parsed before this point.
    const std::filesystem::path listing = traverseListingPath(job.calFile, cli.traverseFace);
    // The first check keeps the report and the listing off both files that are read; the second
    // keeps every output, including the list, off the calculation. The list alone may go back into
    // the control-station file.
    if (!outputsAreDistinct({job.calFile, job.cfpFile}, {report, listing}) ||
        !outputsAreDistinct({job.calFile}, {report, listing, cli.controlListOutput.value_or(job.cfpFile)}))
        return kExitFailure;

    std::vector<std::filesystem::path> exported;
    // The computation adds the paths of the files it exported, so printSavedList can report them.
    if (!calcGrondslag(job, &exported))
        return kExitFailure;
    // The report and the listing come before the saved list, so scripts find the report on the
    // first line.
    printWrittenFiles({report, listing});
    printSavedList(exported);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
