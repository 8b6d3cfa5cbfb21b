#include "reduction/calconversion.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/pointids.h"
#include "core/programlog.h"
#include "reduction/conversion.h"

namespace meridan {

std::filesystem::path conversionReportPath(const std::filesystem::path& calFile)
{
    return sideFilePath(calFile, ".cal", ".callog");
}

std::filesystem::path proposedCalculationPath(const std::filesystem::path& mesFile)
{
    return sideFilePath(mesFile, ".mes", ".cal");
}

std::optional<std::string> writeMesCalConversie(std::span<const CMes> measurements, const CProjectSettings& project,
                                                const std::filesystem::path& mesFile,
                                                const std::filesystem::path& calFile)
{
    const std::string mesName = mesFile.string();
    const std::string calName = calFile.string();
    std::string report = reportHeader(msgText(1298) + mesName);

    BusyPointer busy;
    // Numbered point ids go with the job: the report names them, and the calculation gets
    // the table beside it when its name differs from the measurement's.
    const PointIds ids = pointIdsBeside(mesFile);
    const ConversionResult result = convertMeasurements(measurements, {project.GPS, alphanumericObjectCodes(), ids});
    report += result.report;
    if (result.records.empty()) {
        busy.end();
        warning(msgText(719));
        return std::nullopt;
    }

    // The header of the calculation names where it came from, as comment lines read from
    // a file would; the caller's project data stays as it was.
    CProjectSettings header = project;
    header.leesCommentaarRegel(msgText(1294) + calName + "        " + todayText() + " " + timeText());
    header.leesCommentaarRegel(msgText(1296) + mesName);
    if (!writeCalRecords(calFile, result.records, header))
        return std::nullopt;
    if (!ids.empty() && pointIdsPath(calFile) != pointIdsPath(mesFile) && !writePointIds(pointIdsPath(calFile), ids.entries()))
        return std::nullopt;
    if (!saveLog(report, conversionReportPath(calFile)))
        return std::nullopt;
    return report;
}

bool MesCalConversie(std::span<const CMes> measurements, const CProjectSettings& project,
                     const std::filesystem::path& mesFile, const std::filesystem::path& calFile)
{
    const auto report = writeMesCalConversie(measurements, project, mesFile, calFile);
    if (!report)
        return false;
    host().showReport(*report, msgText(1314) + mesFile.string(), false);
    return true;
}

} // namespace meridan
