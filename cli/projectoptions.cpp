/*
 * Reads the project-data options out of a command line and puts them into a job's project
 * settings. parseProjectDataOptions takes each option as "name value" or "name=value" and checks
 * the remarks, line enlargement and date. It passes every other argument on in rest, in order, and
 * stops at the first error. applyProjectDataOptions copies only the options given and relies on
 * that parse having succeeded.
 */
#include "cli/projectoptions.h"

#include "core/catalogue.h"
#include "core/formats.h"

#include <string_view>

namespace meridan::cli {
namespace {

constexpr std::size_t kMaxRemarks = 90;
constexpr std::size_t kMaxLineEnlargement = 4;

// --date is handled apart, as it holds a SurveyDate rather than text.
std::optional<std::string>* optionField(ProjectDataOptions& options, std::string_view name)
{
    if (name == "--description")
        return &options.description;
    if (name == "--job")
        return &options.job;
    if (name == "--names")
        return &options.names;
    if (name == "--instrument")
        return &options.instrument;
    if (name == "--remarks")
        return &options.remarks;
    if (name == "--line-enlargement")
        return &options.lineEnlargement;
    return nullptr;
}

} // namespace

ParsedProjectData parseProjectDataOptions(const std::vector<std::string>& args)
{
    ParsedProjectData parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--job=12" gives name "--job" and value "12"; an argument such as "a=b" that names no
        // option goes to rest whole.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::optional<std::string>* field = optionField(parsed.options, name);
        if (!field && name != "--date") {
            parsed.rest.push_back(arg);
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            parsed.error = name + " needs a value";
            return parsed;
        }
        if (name == "--date") {
            parsed.options.date = parseSurveyDate(value);
            if (!parsed.options.date) {
                parsed.error = "--date needs a date as DD/MM/YYYY, not \"" + value + "\"";
                return parsed;
            }
            continue;
        }
        if (name == "--remarks" && characterCount(value) > kMaxRemarks) {
            parsed.error = "--remarks holds at most 90 characters";
            return parsed;
        }
        // The value must read as an integer, and its trimmed text may have at most four
        // characters: "1234" passes, "12345" does not.
        if (name == "--line-enlargement" &&
            (!isInteger(value) || !integerValue(value) || trimText(value).size() > kMaxLineEnlargement)) {
            parsed.error = msgText(892);
            return parsed;
        }
        *field = value;
    }
    return parsed;
}

void applyProjectDataOptions(const ProjectDataOptions& options, CProjectSettings& project)
{
    if (options.description)
        project.projectomschrijving = *options.description;
    if (options.job)
        project.ordernummer = *options.job;
    if (options.names)
        project.namen = *options.names;
    if (options.instrument)
        project.instrument = *options.instrument;
    if (options.remarks)
        project.commentaar = *options.remarks;
    // Stored as the integer rewritten, so "012" becomes "12".
    if (options.lineEnlargement)
        project.lijnvergroting = std::to_string(*integerValue(*options.lineEnlargement));
    if (options.date)
        project.opnamedatum = surveyDateText(*options.date);
    // Applied last, so GPS data gets "0" even when --line-enlargement was given.
    if (project.GPS)
        project.lijnvergroting = "0";
}

} // namespace meridan::cli
