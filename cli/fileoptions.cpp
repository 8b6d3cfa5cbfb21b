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
        } else if (arg.size() > 1 && arg.front() == '-') {
            files.error = "unknown option \"" + arg + "\"";
        } else if (files.input.empty()) {
            files.input = arg;
        } else {
            files.error = "more than one input file";
        }
    }
    if (files.error.empty() && files.input.empty())
        files.error = noInput;
    return files;
}

} // namespace meridan::cli
