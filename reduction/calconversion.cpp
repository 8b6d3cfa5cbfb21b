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

namespace {

// Converts what `nextMeasurement()` gives (a CMes pointer, null at the end) and writes each
// calculation line as it is finished. `readFailed()` tells whether the end came from a
// measurement that could not be read; `showReadFailure()` then shows why, after the lines
// before it are written. The report's text, or nothing after a failure (message shown).
template <typename NextMeasurement, typename ReadFailed, typename ShowReadFailure>
std::optional<std::string> convertInto(NextMeasurement nextMeasurement, ReadFailed readFailed,
                                       ShowReadFailure showReadFailure,
                                       const CProjectSettings& project, const std::filesystem::path& mesFile,
                                       const std::filesystem::path& calFile)
{
    const std::string mesName = mesFile.string();
    const std::string calName = calFile.string();
    std::string report = reportHeader(msgText(1298) + mesName);

    BusyPointer busy;
    // Numbered point ids go with the job: the report names them, and the calculation gets
    // the table beside it when its name differs from the measurement's.
    const PointIds ids = pointIdsBeside(mesFile);
    MeasurementConverter converter({project.GPS, alphanumericObjectCodes(), ids}, report);

    // The header of the calculation names where it came from, as comment lines read from
    // a file would; the caller's project data stays as it was.
    CProjectSettings header = project;
    header.leesCommentaarRegel(msgText(1294) + calName + "        " + todayText() + " " + timeText());
    header.leesCommentaarRegel(msgText(1296) + mesName);
    // Opened with the first record: a conversion with nothing to write touches no file.
    std::optional<CalRecordWriter> calculation;
    std::vector<CCal> firstRecords;
    while (const CMes* measurement = nextMeasurement()) {
        if (calculation) {
            // The records are made where the writer keeps them until their lines are written.
            converter.convert(*measurement, calculation->nextRecords());
            if (!calculation->writeNextRecords())
                return std::nullopt;
            continue;
        }
        converter.convert(*measurement, firstRecords);
        if (firstRecords.empty())
            continue;
        if (!(calculation = CalRecordWriter::open(calFile, header)))
            return std::nullopt;
        for (CCal& record : firstRecords)
            if (!calculation->write(std::move(record)))
                return std::nullopt;
    }
    if (readFailed()) {
        // A record before the bad line may yet be refused: that came first.
        if (!calculation || calculation->flush())
            showReadFailure();
        return std::nullopt;
    }
    converter.finish();
    if (!calculation) {
        busy.end();
        warning(msgText(719));
        return std::nullopt;
    }
    if (!calculation->commit())
        return std::nullopt;
    if (!ids.empty() && pointIdsPath(calFile) != pointIdsPath(mesFile) && !writePointIds(pointIdsPath(calFile), ids.entries()))
        return std::nullopt;
    if (!saveLog(report, conversionReportPath(calFile)))
        return std::nullopt;
    return report;
}

void showConversionReport(const std::string& report, const std::filesystem::path& mesFile)
{
    host().showReport(report, msgText(1314) + mesFile.string(), false);
}

} // namespace

std::optional<std::string> writeMesCalConversie(std::span<const CMes> measurements, const CProjectSettings& project,
                                                const std::filesystem::path& mesFile,
                                                const std::filesystem::path& calFile)
{
    std::size_t next = 0;
    return convertInto([&] { return next < measurements.size() ? &measurements[next++] : nullptr; },
                       [] { return false; }, [] {}, project, mesFile, calFile);
}

FileConversion MesCalConversie(const std::filesystem::path& mesFile, const CProjectSettings& project,
                               const std::filesystem::path& calFile)
{
    // The layout of each line follows the format line before it, as the reader has it.
    CProjectSettings layout;
    auto measurements = MesRecordReader::open(mesFile, layout);
    if (!measurements)
        return FileConversion::Unreadable;
    measurements->holdFailureMessage();
    bool unreadable = false;
    const auto report = convertInto([&] { return measurements->next(); }, [&] { return measurements->failed(); },
                                    [&] {
                                        measurements->showFailure();
                                        unreadable = true;
                                    },
                                    project, mesFile, calFile);
    if (!report)
        return unreadable ? FileConversion::Unreadable : FileConversion::Failed;
    showConversionReport(*report, mesFile);
    return FileConversion::Converted;
}

bool MesCalConversie(std::span<const CMes> measurements, const CProjectSettings& project,
                     const std::filesystem::path& mesFile, const std::filesystem::path& calFile)
{
    const auto report = writeMesCalConversie(measurements, project, mesFile, calFile);
    if (!report)
        return false;
    showConversionReport(*report, mesFile);
    return true;
}

} // namespace meridan
