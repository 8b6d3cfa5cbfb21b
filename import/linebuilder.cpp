#include "import/linebuilder.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/projectdata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace meridan {
namespace {

constexpr int kMsgIncompleteRow = 250;   // "Incomplete row nr."
constexpr int kMsgImportFailed = 586;    // "Error at import."
constexpr int kMsgTo = 750;              // " to "
constexpr int kMsgImportSuccessful = 758;
constexpr int kMsgReportTitle = 854;     // "Report of gsi-import of "
constexpr int kMsgInvalidPointNumber = 1000;
constexpr int kMsgInvalidColumn = 1875;  // "Invalid column: "

// Half to the even neighbour, as the instruments' ppm values are rounded.
std::int32_t roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    value = std::clamp(value, -2147483648.0, 2147483647.0);
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = fraction < 0.5 ? floor : fraction > 0.5 ? floor + 1 : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    return static_cast<std::int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

// Whether `value`, written with `decimals` decimals, surely fits `width` characters. Only a
// quick pass ahead of the record's own check, which formats the whole line: a value near
// the limit of its column, or any doubt, goes to that check.
bool surelyFits(double value, int width, int decimals)
{
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
    const int digits = width - (decimals > 0 ? decimals + 1 : 0) - (value < 0 ? 1 : 0);
    if (digits < 1 || digits > 11 || !std::isfinite(value))
        return false;
    return std::fabs(value) < kPowers[digits] * 0.99;
}

bool surelyFitsColumns(const CMes& r, bool gps)
{
    const bool common = surelyFits(r.puntnr, 8, 0) && surelyFits(r.rc, 8, 0) && surelyFits(r.maat, 8, maatDecimals());
    if (gps)
        return common && surelyFits(r.x, 11, 4) && surelyFits(r.y, 11, 4) && surelyFits(r.z, 11, 4);
    return common && surelyFits(r.hz, 8, 4) && surelyFits(r.V, 8, 4) && surelyFits(r.sd, 9, sdDecimals()) &&
           surelyFits(r.ppm, 4, 0) && surelyFits(r.mm, 4, mmDecimals());
}

} // namespace

std::string importReportTitle(const std::filesystem::path& input, const std::filesystem::path& output)
{
    return msgText(kMsgReportTitle) + input.string() + msgText(kMsgTo) + output.string();
}

std::filesystem::path importSidePath(const std::filesystem::path& output, std::string_view extension)
{
    for (const std::string_view kind : {".mes", ".coo", ".cfp"})
        if (hasExtension(output, kind))
            return sideFilePath(output, kind, extension);
    return sideFilePath(output, ".mes", extension);
}

std::filesystem::path coordinateReportPath(const std::filesystem::path& output)
{
    std::filesystem::path report = output;
    report += output.has_extension() ? "log" : ".coolog";
    return report;
}

void LineBuilder::startImport(const std::filesystem::path& outputPath, bool gps, const std::string& title,
                              const std::string& windowTitle)
{
    outputPath_ = outputPath;
    gps_ = gps;
    windowTitle_ = windowTitle.empty() ? title : windowTitle;
    measurements_.clear();
    attributes_.clear();
    report_ = reportHeader(title);
    project_ = newProjectData(outputPath, todaysDate());
    project_.GPS = gps;
}

bool LineBuilder::askProjectData()
{
    auto edited = host().editProjectData(project_);
    if (!edited)
        return false;
    project_ = *edited;
    project_.GPS = gps_;
    return true;
}

void LineBuilder::addMeasurement(long row, long puntnr, std::string_view tc, std::string_view lc, std::string_view rc,
                                 std::string_view maat, std::string_view verwijsnr, double a, double b, double c,
                                 double ppm, double mm)
{
    if (puntnr == 0) {
        logIncompleteRow(row, msgText(kMsgInvalidPointNumber));
        return;
    }
    CMes record;
    record.linenr = static_cast<std::int32_t>(std::clamp<long>(row, INT32_MIN, INT32_MAX));
    record.puntnr = static_cast<std::int32_t>(std::clamp<long>(puntnr, 0, INT32_MAX));
    const bool accepted = puntnr > 0 && puntnr <= INT32_MAX && record.set_tc(tc) && record.set_lc(lc) &&
                          record.set_rc(rc) && record.set_maat(maat) && record.set_verwijsnr(verwijsnr);
    if (gps_) {
        record.x = a;
        record.y = b;
        record.z = c;
    } else {
        record.hz = a;
        record.V = b;
        record.sd = c;
        record.ppm = roundHalfEven(ppm);
        record.mm = mm;
    }
    if (!accepted) {
        logIncompleteRow(row, {});
        return;
    }
    // A number that does not fit its column would refuse the whole file: refuse the row.
    const std::string_view overflow = surelyFitsColumns(record, gps_) ? std::string_view{} : record.overflowingField(gps_);
    if (!overflow.empty()) {
        logIncompleteRow(row, msgText(kMsgInvalidColumn) + std::string(overflow));
        return;
    }
    measurements_.push_back(std::move(record));
}

void LineBuilder::logIncompleteRow(long row, std::string_view reason)
{
    report_ += msgText(kMsgIncompleteRow);
    report_ += numberText(row);
    if (!reason.empty()) {
        report_ += ": ";
        report_ += reason;
    }
    report_ += kCrLf;
}

void LineBuilder::addReportLine(std::string_view line)
{
    report_ += line;
    report_ += kCrLf;
}

void LineBuilder::addAttributes(CAttr attributes) { attributes_.push_back(std::move(attributes)); }

bool LineBuilder::finishImport()
{
    report_ += kCrLf;
    bool success = false;
    if (!measurements_.empty() && writeMesRecords(outputPath_, measurements_, project_)) {
        report_ += msgText(kMsgImportSuccessful);
        success = true;
        if (!attributes_.empty())
            success = writeAttrRecords(importSidePath(outputPath_, ".attr"), attributes_);
    }
    if (!success)
        report_ += msgText(kMsgImportFailed);
    report_ += kCrLf;
    report_ += kCrLf;
    if (saveLog(report_, importSidePath(outputPath_, ".meslog")))
        host().showReport(report_, windowTitle_, false);
    else
        success = false;
    clearImport();
    return success;
}

void LineBuilder::clearImport()
{
    measurements_.clear();
    measurements_.shrink_to_fit();
    attributes_.clear();
    report_.clear();
}

} // namespace meridan
