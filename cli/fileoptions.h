#pragma once
// The file arguments of the commands that turn one input file into one output file:
// "INPUT [-o OUTPUT]" (also "--output OUTPUT").

#include <filesystem>
#include <string>
#include <vector>

namespace meridan::cli {

struct InputOutputFiles {
    std::filesystem::path input;
    std::filesystem::path output; // empty when not given
    std::string error;            // a usage error; empty when the arguments were well formed
};

// Every argument must be the input, "-o"/"--output" with its file, or nothing else;
// `noInput` is the error when no input file was given.
InputOutputFiles parseInputOutput(const std::vector<std::string>& args, const std::string& noInput);

// An argument that none of a command's options took: the input file when it is the first
// one. Otherwise the usage error: an unknown option, or a second input file.
std::string takeInputArgument(const std::string& arg, std::filesystem::path& input);

} // namespace meridan::cli
