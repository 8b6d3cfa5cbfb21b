#pragma once
// The project-data options of the commands that write a measurement or calculation file:
// on the command line they take the place of the editor's project-data dialog.

#include "cli/command.h"
#include "core/recordfiles.h"

#include <optional>
#include <string>
#include <vector>

namespace meridan::cli {

inline constexpr const char* kProjectDataUsage =
    "[--description TEXT] [--job TEXT] [--names TEXT] [--instrument TEXT] [--remarks TEXT] "
    "[--line-enlargement MM_PER_KM] [--date DD/MM/YYYY]";
// Each field left out keeps the header's value: the measurement's, or for an import the
// settings' default project data.
inline const std::vector<OptionHelp> kProjectDataOptions{
    {"--description TEXT", "the project description; default the header's"},
    {"--job TEXT", "the job number; default the header's"},
    {"--names TEXT", "the surveyors' names; default the header's"},
    {"--instrument TEXT", "the instrument; default the header's"},
    {"--remarks TEXT", "remarks, at most 90 characters; default the header's"},
    {"--line-enlargement MM_PER_KM", "the line enlargement in mm/km, a whole number; default the header's"},
    {"--date DD/MM/YYYY", "the survey date; default the header's"},
};

// What the user gave; a missing option leaves that field of the project data as it is.
struct ProjectDataOptions {
    std::optional<std::string> description;
    std::optional<std::string> job;
    std::optional<std::string> names;
    std::optional<std::string> instrument;
    std::optional<std::string> remarks;         // at most 90 characters, as in the dialog
    std::optional<std::string> lineEnlargement; // mm/km, a whole number of at most 4 characters
    std::optional<SurveyDate> date;
};

struct ParsedProjectData {
    ProjectDataOptions options;
    std::vector<std::string> rest; // the arguments that are not project-data options, in order
    std::string error;             // a usage error; empty when all options were well formed
};

// Takes the project-data options ("--job 12" or "--job=12") out of the arguments.
ParsedProjectData parseProjectDataOptions(const std::vector<std::string>& args);

// Puts the options into the project data as the dialog's OK would. GPS data has no line
// enlargement: it is "0" there, as the dialog sets it.
void applyProjectDataOptions(const ProjectDataOptions& options, CProjectSettings& project);

} // namespace meridan::cli
