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

// The usage error of an option the command does not know: unknown option "ARG".
std::string unknownOption(const std::string& arg);

// An argument that none of a command's options took: the input file when it is the first
// one. Otherwise the usage error: an unknown option, or a second input file.
std::string takeInputArgument(const std::string& arg, std::filesystem::path& input);

// A run that would write over a file it reads, or write two of its outputs into one file,
// is refused before anything is written: files are compared by identity (links and other
// spellings of one path included). Shows the message with the output's path; false then.
// Empty paths are files the run does not use.
bool outputsAreDistinct(const std::vector<std::filesystem::path>& inputs,
                        const std::vector<std::filesystem::path>& outputs);

} // namespace meridan::cli
