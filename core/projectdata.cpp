/*
 * Builds the project data for a new document. seriesName cuts a file name down to its series, and
 * newestSeriesFile picks the most recently written .mes or .cal file of that series in the same
 * folder. newProjectData then reads that file's header, or falls back to the settings' defaults.
 * Either way it clears the fields that belong to one file and dates the data today.
 */
#include "core/projectdata.h"

#include "core/formats.h"
#include "core/settings.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <vector>

namespace meridan {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "<stem>" followed by nothing, one digit or two digits.
bool isSeriesMember(std::string_view name, std::string_view stem)
{
    // The match is case-sensitive. With stem "pr", the names "pr", "pr7" and "pr12" match, but
    // "pr123" and "prx" do not.
    if (name.size() < stem.size() || name.substr(0, stem.size()) != stem)
        return false;
    const std::string_view rest = name.substr(stem.size());
    return rest.size() <= 2 && std::all_of(rest.begin(), rest.end(), isDigit);
}

} // namespace

std::string seriesName(std::string_view fileName)
{
    std::string name(fileName);
    const auto dot = name.rfind('.');
    // The dot is sought in the whole path string. For "x/pr12.mes" the dot sits at index 6, so
    // ".mes" is cut off, then "12" goes, which gives "x/pr".
    if (dot != std::string::npos && dot > 2)
        name.erase(dot);
    for (int i = 0; i < 2 && !name.empty() && isDigit(name.back()); ++i)
        name.pop_back();
    return name;
}

std::optional<std::filesystem::path> newestSeriesFile(std::string_view series)
{
    const std::filesystem::path seriesPath{std::string(series)};
    std::filesystem::path folder = seriesPath.parent_path();
    if (folder.empty())
        folder = ".";
    const std::string stem = seriesPath.filename().string();
    std::error_code ec;
    std::vector<std::filesystem::path> measurements, calculations;
    // A directory error ends the scan, and the files found so far are kept. An entry whose type
    // cannot be read is skipped.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::filesystem::path& path = it->path();
        const std::string extension = lowerCase(path.extension().string());
        if ((extension == ".mes" || extension == ".cal") && isSeriesMember(path.stem().string(), stem))
            (extension == ".mes" ? measurements : calculations).push_back(path);
    }
    // Sorting both lists and appending the calculations after the measurements fixes the order
    // that decides ties below.
    std::sort(measurements.begin(), measurements.end());
    std::sort(calculations.begin(), calculations.end());
    measurements.insert(measurements.end(), calculations.begin(), calculations.end());

    std::optional<std::filesystem::path> newest;
    std::filesystem::file_time_type newestTime{};
    for (const auto& path : measurements) {
        const auto time = std::filesystem::last_write_time(path, ec);
        if (ec)
            continue;
        // The strict > keeps the earlier file when two times are equal. A file whose time cannot
        // be read is passed over.
        if (!newest || time > newestTime) {
            newest = path;
            newestTime = time;
        }
    }
    return newest;
}

CProjectSettings newProjectData(const std::filesystem::path& fileName, const SurveyDate& today)
{
    CProjectSettings data;
    data.reset();
    std::optional<std::filesystem::path> source;
    if (!fileName.empty())
        source = newestSeriesFile(seriesName(fileName.string()));
    // readFromFile fails only when the file cannot be opened. The second reset starts the defaults
    // from a fresh object.
    if (!source || !data.readFromFile(*source)) {
        data.reset();
        const ProjectDefaults& defaults = settings().projectDefaults;
        data.projectomschrijving = defaults.projectomschrijving;
        data.namen = defaults.namen;
        data.ordernummer = defaults.ordernummer;
        data.instrument = defaults.instrument;
        data.lijnvergroting = defaults.lijnvergroting;
    }
    // These fields are cleared on both paths, because remarks, extra comment lines and the read
    // flags belong to the file they came from.
    data.commentaar.clear();
    data.LijnvergrotingIngelezen = false;
    data.opnamedatum = surveyDateText(today);
    data.ExtraCommentaar.clear();
    data.FormaatRegelIngelezen = false;
    data.GPS = false;
    return data;
}

SurveyDate todaysDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, so 5 March 2024 arrives as month 2 and year 124.
    return SurveyDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

} // namespace meridan

namespace meridan {

double lineScale(std::string_view lijnvergroting)
{
    // A text of "25" gives 1.000025, and an unreadable text gives exactly 1.0.
    return 1.0 + realValue(lijnvergroting).value_or(0.0) / 1000000.0;
}

} // namespace meridan
