#include "cli/fileoptions.h"

namespace meridan::cli {

InputOutputFiles parseInputOutput(const std::vector<std::string>& args, const std::string& noInput)
{
    InputOutputFiles files;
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
    if (files.error.empty() && files.input.empty())
        files.error = noInput;
    return files;
}

std::string takeInputArgument(const std::string& arg, std::filesystem::path& input)
{
    if (arg.size() > 1 && arg.front() == '-')
        return "unknown option \"" + arg + "\"";
    if (!input.empty())
        return "more than one input file";
    input = arg;
    return {};
}

} // namespace meridan::cli
