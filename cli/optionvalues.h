#pragma once
// Options of a command taken out of its arguments before the file arguments are read
// (cli/fileoptions.h): "--name VALUE" (once or repeated) and "--flag".
//
// Usage:
//   OptionValues options(args);
//   const auto angle = options.value("--angle");
//   const bool space = options.flag("--space");
//   if (!options.error().empty()) return coordsUsageError(tool, options.error());
//   parseInputOutput(options.rest(), "no input file given");

#include <optional>
#include <string>
#include <vector>

namespace meridan::cli {

class OptionValues {
public:
    explicit OptionValues(std::vector<std::string> args) : rest_(std::move(args)) {}

    // The value of an option given at most once; nothing when it is absent.
    std::optional<std::string> value(const std::string& name);
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> values(const std::string& name);
    bool flag(const std::string& name);

    const std::vector<std::string>& rest() const { return rest_; }
    // The first problem met (an option without its value, or given twice); empty when none.
    const std::string& error() const { return error_; }

private:
    std::vector<std::string> rest_;
    std::string error_;
};

} // namespace meridan::cli
