/*
 * Pulls named options out of a command's argument list. Each lookup removes the option and its
 * value from rest_, so once every option has been asked for, rest_ holds only the file arguments.
 * The first problem met is kept in error_, so the caller checks it once after all lookups.
 */
#include "cli/optionvalues.h"

namespace meridan::cli {

std::vector<std::string> OptionValues::values(const std::string& name)
{
    std::vector<std::string> found;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < rest_.size(); ++i) {
        if (rest_[i] != name) {
            kept.push_back(rest_[i]);
        } else if (i + 1 < rest_.size()) {
            found.push_back(rest_[++i]);
        } else if (error_.empty()) {
            error_ = name + " needs a value";
        }
    }
    rest_ = std::move(kept);
    return found;
}

std::optional<std::string> OptionValues::value(const std::string& name)
{
    std::vector<std::string> found = values(name);
    if (found.size() > 1 && error_.empty())
        error_ = name + " given more than once";
    if (found.empty())
        return std::nullopt;
    return found.front();
}

bool OptionValues::flag(const std::string& name)
{
    const auto before = rest_.size();
    std::erase(rest_, name);
    return rest_.size() != before;
}

} // namespace meridan::cli
