#pragma once
// The project data of a new document: taken from the newest measurement or calculation file
// of the same series in the same folder, or else from the default project data of the
// settings.

#include "core/recordfiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace meridan {

// The series name of a file: the name without its extension (only when the last "." lies
// beyond the third character) and without up to two trailing digits. "x/pr12.mes" gives "x/pr".
std::string seriesName(std::string_view fileName);

// The newest file of the series: "<series>.mes" or "<series>" + one or two digits + ".mes",
// and likewise ".cal", in the series' folder. On equal times the first found (measurement
// files before calculation files, each in name order).
std::optional<std::filesystem::path> newestSeriesFile(std::string_view series);

// Project data for a new document named `fileName` (empty for none): the header of the
// newest file of its series, or else the settings' defaults; in both cases without remarks
// or extra comment lines, not GPS, no line-enlargement or format line read, dated `today`.
CProjectSettings newProjectData(const std::filesystem::path& fileName, const SurveyDate& today);

// The line scale s = 1 + e / 1 000 000 of the project's line enlargement e (mm/km, the text
// of the project data); every horizontal distance of a computation is multiplied by it. An
// unreadable e counts as 0.
double lineScale(std::string_view lijnvergroting);

// Today's local date.
SurveyDate todaysDate();

} // namespace meridan
