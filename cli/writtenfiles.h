#pragma once
// What a command wrote, as scripts read it: one absolute path a line on standard output, in
// the order given (a command's report first, then its files).

#include <filesystem>
#include <vector>

namespace meridan::cli {

// Empty paths (files the run did not write) are left out.
void printWrittenFiles(const std::vector<std::filesystem::path>& files);

} // namespace meridan::cli
