/*
 * Fills the project data of a new measurement file: cleared by reset, then filled from the
 * settings store's defaults section, with today's local date as the survey date; the output path
 * is not used.
 */
#include "import/projectdata.h"

#include "core/settings.h"

#include <ctime>

namespace meridan {

CProjectSettings newProjectData(const std::filesystem::path& /*output*/)
{
    CProjectSettings data;
    data.reset();
    data.projectomschrijving = getSetting(kSectionDefaults, "projectomschrijving");
    data.ordernummer = getSetting(kSectionDefaults, "ordernummer");
    data.namen = getSetting(kSectionDefaults, "namen");
    data.instrument = getSetting(kSectionDefaults, "instrument");
    data.lijnvergroting = getSetting(kSectionDefaults, "lijnvergroting", "0");

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts months from 0 and tm_year counts years from 1900, hence the +1 and +1900.
    data.opnamedatum = surveyDateText(SurveyDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900});
    return data;
}

} // namespace meridan
