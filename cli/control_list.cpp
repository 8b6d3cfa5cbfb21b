// meridan-cli control-list: the commands of the control-station and benchmark lists on a
// .cfp or .chp file, applied in the order given, then the list saved as "Save and close"
// saves it.

#include "cli/command.h"
#include "cli/doublesoption.h"
#include "cli/fileoptions.h"
#include "cli/writtenfiles.h"
#include "core/delimitedvalues.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/controllist.h"

#include <iostream>

namespace meridan::cli {
namespace {

int runControlList(const std::vector<std::string>& args);

// The trailing true makes the command asking, so it takes --yes and --confirm besides the doubles
// option.
const CommandRegistration registration{Command{
    "control-list",
    std::string("FILE.cfp|FILE.chp [-o OUTPUT] [--average-all] [--average ROW1,ROW2[,WEIGHT]]... "
                "[--transform REFERENCE.cfp|REFERENCE.coo] ") +
        kDoublesUsage,
    "average, transform and save a control-station (.cfp) or benchmark (.chp) list; operations run in the order "
    "given; rows are numbered from 1 after the list is sorted by point number (as the editor's list shows it) and as "
    "they stand after the operations before; WEIGHT in percent for ROW1 (default 50); prints the written files",
    {{"-o OUTPUT", "the list written; default the input list"},
     {"--average-all", "average every point number the list holds twice; default off"},
     {"--average ROW1,ROW2[,WEIGHT]", "average two rows, WEIGHT percent for ROW1; repeatable; default none"},
     {"--transform REFERENCE.cfp|REFERENCE.coo",
      "fit the list onto a reference through its common points; default none"},
     kDoublesOption},
    {"meridan-cli control-list example.cfp -o stations.cfp"},
    runControlList, true}};

// One requested operation, kept in command-line order; value holds the raw --average text or the
// --transform reference path, and is empty for AverageAll.
struct Operation {
    enum Kind { AverageAll, Average, Transform } kind;
    std::string value;
};

bool averageRows(ControlList& list, const std::string& value)
{
    // The argument loop allowed only two or three parts; a missing WEIGHT becomes "50", e.g. "3,7"
    // averages rows 3 and 7 half and half.
    const std::vector<std::string> parts = splitAt(value, ',');
    ControlList::AverageInput input;
    // A field the list refuses ends this before averaging; success needs the outcome Averaged
    // exactly.
    if (list.checkAverageInput(parts[0], parts.size() > 1 ? parts[1] : "", parts.size() > 2 ? parts[2] : "50",
                               input) != AverageField::None)
        return false;
    return list.averageTwo(input) == AverageOutcome::Averaged;
}

std::optional<std::filesystem::path> transformList(ControlList& list, const std::filesystem::path& referencePath,
                                                   const std::filesystem::path& listFile)
{
    if (!list.checkTransformable())
        return std::nullopt;
    // The extension alone picks how the reference is loaded: 2 for .coo, 1 for anything else.
    const auto reference = loadReference(referencePath, hasExtension(referencePath, ".coo") ? 2 : 1);
    if (!reference)
        return std::nullopt;
    // Pairs are proposed by matching the list's point numbers against the reference, then settled
    // by the list; no pairs stops the transform.
    const auto pairs = list.pairsFor(initialPairing(list.pointNumbers(), *reference), *reference);
    if (!pairs)
        return std::nullopt;
    // The returned path is an extra file to list; an empty path adds nothing.
    return list.transform(*pairs, *reference, listFile);
}

int runControlList(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("control-list");
    // The doubles option comes out first; rest keeps every other argument in order.
    const ParsedDoubles doubles = takeDoublesOption(args);
    if (!doubles.error.empty())
        return usageError(self, doubles.error);

    std::filesystem::path input;
    std::filesystem::path output;
    std::vector<Operation> operations;
    const std::vector<std::string>& rest = doubles.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        // Takes the next argument as the option's value and moves i past it; false when the option
        // is the last argument.
        const auto value = [&](std::string& target) {
            if (i + 1 >= rest.size())
                return false;
            target = rest[++i];
            return true;
        };
        std::string text;
        if (arg == "-o" || arg == "--output") {
            if (!value(text))
                return usageError(self, arg + " needs a file name");
            output = text;
        } else if (arg == "--average-all") {
            operations.push_back({Operation::AverageAll, {}});
        } else if (arg == "--average") {
            // Only the count of comma-separated parts is checked here; the rows themselves are
            // checked later against the list.
            if (!value(text) || splitAt(text, ',').size() < 2 || splitAt(text, ',').size() > 3)
                return usageError(self, "--average needs ROW1,ROW2 or ROW1,ROW2,WEIGHT");
            operations.push_back({Operation::Average, text});
        } else if (arg == "--transform") {
            if (!value(text))
                return usageError(self, "--transform needs a reference file");
            operations.push_back({Operation::Transform, text});
        } else if (arg.size() > 1 && arg.front() == '-') {
            return usageError(self, unknownOption(arg));
        } else if (input.empty()) {
            input = arg;
        } else {
            return usageError(self, "more than one list file");
        }
    }
    if (input.empty())
        return usageError(self, "no .cfp or .chp file given");
    const bool benchmarks = hasExtension(input, ".chp");
    // Only the extension decides the kind: .chp means benchmarks, .cfp stations, anything else is
    // a usage error.
    if (!benchmarks && !hasExtension(input, ".cfp"))
        return usageError(self, "the list file must be a .cfp or a .chp file");
    if (output.empty())
        output = input;
    // The list is saved over the file it was read from unless -o names another.
    std::vector<std::filesystem::path> references;
    // Reference files are inputs too, so the output must differ from each; the list file itself
    // may be overwritten.
    for (const Operation& operation : operations)
        if (operation.kind == Operation::Transform)
            references.emplace_back(operation.value);
    if (!outputsAreDistinct(references, {output}))
        return kExitFailure;

    // Margins and the backup option come from the user's settings.
    loadSettings();
    // Both kinds are read with readChpRecords; the list kind comes only from the extension.
    RecordFile<CChp> file = readChpRecords(input);
    if (!file.ok)
        return kExitFailure;
    ControlList list(benchmarks ? ControlListKind::Benchmarks : ControlListKind::Stations, std::move(file.records));

    std::vector<std::filesystem::path> written;
    // Operations run in command-line order, so a later --average's row numbers refer to the list
    // as earlier operations left it.
    for (const Operation& operation : operations) {
        switch (operation.kind) {
        case Operation::AverageAll:
            list.averageAll();
            break;
        case Operation::Average:
            // A refused average fails the whole command before anything is saved.
            if (!averageRows(list, operation.value))
                return kExitFailure;
            break;
        case Operation::Transform: {
            // The transform gets the output path, not the input, as the list's file.
            const auto report = transformList(list, operation.value, output);
            if (!report)
                return kExitFailure;
            if (!report->empty())
                written.push_back(*report);
            break;
        }
        }
    }
    // Doubles are resolved once, after every operation, just before saving.
    list.resolveDoubles(doubles.policy);
    if (!list.save(output)) {
        // On a failed save the transform reports already written are still listed.
        printWrittenFiles(written);
        return kExitFailure;
    }
    // The list file is listed after any transform reports.
    written.push_back(output);
    printWrittenFiles(written);
    return kExitOk;
}

} // namespace
} // namespace meridan::cli
