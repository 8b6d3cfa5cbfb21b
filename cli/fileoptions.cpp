/*
 * Parses the file arguments of one-input, one-output commands, and refuses runs whose outputs
 * would hit an input or each other. parseInputOutput hands each bare argument to
 * takeInputArgument, which takes the first as the input and turns later ones into errors.
 */
#include "cli/fileoptions.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"

#include <algorithm>

namespace meridan::cli {

InputOutputFiles parseInputOutput(const std::vector<std::string>& args, const std::string& noInput)
{
    InputOutputFiles files;
    // The loop stops at the first error, so that error is the one reported.
    for (std::size_t i = 0; i < args.size() && files.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o" || arg == "--output") {
            if (i + 1 >= args.size())
                files.error = arg + " needs a file name";
            else
                files.output = args[++i];
        } else {
            files.error = takeInputArgument(arg, files.input);
        }
    }
    // noInput is reported only when no earlier error was found.
    if (files.error.empty() && files.input.empty())
        files.error = noInput;
    return files;
}

std::string unknownOption(const std::string& arg) { return "unknown option \"" + arg + "\""; }

std::string takeInputArgument(const std::string& arg, std::filesystem::path& input)
{
    // The size check lets a lone "-" through as a file name, not an option.
    if (arg.size() > 1 && arg.front() == '-')
        return unknownOption(arg);
    if (!input.empty())
        return "more than one input file";
    input = arg;
    return {};
}

bool outputsAreDistinct(const std::vector<std::filesystem::path>& inputs,
                        const std::vector<std::filesystem::path>& outputs)
{
    constexpr int kMsgOutputOverwritesRunFile = 5000;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].empty())
            continue;
        const auto clashes = [&](const std::filesystem::path& other) { return !other.empty() && sameFile(outputs[i], other); };
        // An output is compared with every input but only with the outputs before it, so each pair
        // is checked once: for outputs {a, b, a} the clash is found at the third, against the
        // first.
        const bool clash = std::any_of(inputs.begin(), inputs.end(), clashes) ||
                           std::any_of(outputs.begin(), outputs.begin() + static_cast<std::ptrdiff_t>(i), clashes);
        if (clash) {
            errorBox(msgText(kMsgOutputOverwritesRunFile) + outputs[i].string());
            return false;
        }
    }
    return true;
}

} // namespace meridan::cli
