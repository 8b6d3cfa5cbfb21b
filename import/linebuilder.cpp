#include "import/linebuilder.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/projectdata.h"
#include "core/settings.h"
#include "import/pointid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace meridan {
namespace {

constexpr int kMsgIncompleteRow = 250;   // "Incomplete row nr."
constexpr int kMsgImportFailed = 586;    // "Error at import."
constexpr int kMsgTo = 750;              // " to "
constexpr int kMsgImportSuccessful = 758;
constexpr int kMsgInvalidPointNumber = 1000;
constexpr int kMsgInvalidColumn = 1875;  // "Invalid column: "
constexpr int kMsgNumberedIds = 4001;    // "Point ids given a point number (point number, id):"
constexpr int kMsgImportFinished = 4002; // "Import finished: imported rows: "
constexpr int kMsgRowsImported = 4003;   // ", refused rows: "
constexpr int kMsgRowsRefused = 4004;    // "."
constexpr int kMsgNoFreeNumber = 4005;   // "no free point number left for id: "

constexpr std::int64_t kLastPointNumber = 99999999; // 8 digits
// Stands for an id's number until the import finishes; any valid number would do.
constexpr long kProvisionalNumber = 1;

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

// Measurement lines gathered before they go to the file in one block.
constexpr std::size_t kRecordBlock = 1 << 20;

} // namespace

PointIdNumbering storedPointIdNumbering()
{
    PointIdNumbering choice;
    choice.enabled = getSetting(kSectionOptions, "puntidnummering", "0") == "1";
    const std::string first = getSetting(kSectionOptions, "puntideerstenummer");
    const auto number = isUnsignedInteger(first) && first.size() <= 8 ? parseInt64(first) : std::nullopt;
    if (number && *number >= 1)
        choice.firstNumber = *number;
    return choice;
}

void storePointIdNumbering(const PointIdNumbering& choice)
{
    saveSetting(kSectionOptions, "puntidnummering", choice.enabled ? "1" : "0");
    saveSetting(kSectionOptions, "puntideerstenummer", std::to_string(choice.firstNumber));
}

std::string importCountsText(const ImportCounts& counts)
{
    return msgText(kMsgImportFinished) + std::to_string(counts.imported) + msgText(kMsgRowsImported) +
           std::to_string(counts.refused) + msgText(kMsgRowsRefused);
}

std::string importReportTitle(const std::filesystem::path& input, const std::filesystem::path& output,
                              int titleMessage)
{
    return msgText(titleMessage) + input.string() + msgText(kMsgTo) + output.string();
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
    cancelled_ = false;
    windowTitle_ = windowTitle.empty() ? title : windowTitle;
    clearImport();
    numbering_ = requested_;
    report_ = reportHeader(title);
    project_ = newProjectData(outputPath, todaysDate());
    project_.GPS = gps;
}

bool LineBuilder::askProjectData()
{
    auto edited = host().editProjectData(project_);
    if (!edited) {
        cancelled_ = true;
        return false;
    }
    project_ = *edited;
    project_.GPS = gps_;
    return true;
}

bool LineBuilder::addMeasurement(long row, long puntnr, std::string_view tc, std::string_view lc, std::string_view rc,
                                 std::string_view maat, std::string_view verwijsnr, double a, double b, double c,
                                 double ppm, double mm)
{
    if (puntnr == 0) {
        logIncompleteRow(row, msgText(kMsgInvalidPointNumber));
        return false;
    }
    CMes& record = record_;
    record.linenr = static_cast<std::int32_t>(std::clamp<long>(row, INT32_MIN, INT32_MAX));
    record.puntnr = static_cast<std::int32_t>(std::clamp<long>(puntnr, 0, INT32_MAX));
    const bool accepted = puntnr > 0 && puntnr <= INT32_MAX && validCodes(tc, lc, rc, maat, verwijsnr);
    if (accepted) {
        record.tc = codeFields_.tc;
        record.lc = codeFields_.lc;
        record.rc = codeFields_.rc;
        record.maat = codeFields_.maat;
        record.verwijsnr = codeFields_.verwijsnr;
    }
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
        return false;
    }
    if (records_.size() >= kRecordBlock && pendingMeasurements_.empty())
        writeRecordBlock();
    // A number that does not fit its column would refuse the whole file: refuse the row.
    const std::size_t lineStart = records_.size();
    const std::string_view overflow = record.appendLine(records_, gps_);
    if (!overflow.empty()) {
        records_.resize(lineStart);
        logIncompleteRow(row, msgText(kMsgInvalidColumn) + std::string(overflow));
        return false;
    }
    records_ += kCrLf;
    std::swap(last_, record);
    ++accepted_;
    lastLineStart_ = lineStart;
    lastPending_ = false;
    return true;
}

bool LineBuilder::validCodes(std::string_view tc, std::string_view lc, std::string_view rc, std::string_view maat,
                             std::string_view verwijsnr)
{
    const std::array<std::string_view, 5> texts = {tc, lc, rc, maat, verwijsnr};
    if (codesValidated_ && std::equal(texts.begin(), texts.end(), codeTexts_.begin()))
        return codesAccepted_;
    std::copy(texts.begin(), texts.end(), codeTexts_.begin());
    codesValidated_ = true;
    codesAccepted_ = codeFields_.set_tc(tc) && codeFields_.set_lc(lc) && codeFields_.set_rc(rc) &&
                     codeFields_.set_maat(maat) && codeFields_.set_verwijsnr(verwijsnr);
    return codesAccepted_;
}

// Sends the gathered lines to the temporary file, which starts with the header.
void LineBuilder::writeRecordBlock()
{
    if (!file_ && !fileFailed_) {
        file_ = TextFileWriter::open(outputPath_);
        fileFailed_ = !file_ || !file_->writeText(project_.fileHeader(false));
    }
    if (!fileFailed_)
        fileFailed_ = !file_->writeText(records_);
    records_.clear();
}

bool LineBuilder::acceptsPointId(long row, std::string_view pointId)
{
    const std::string_view id = trimView(pointId);
    if (id.empty() || numericPointId(id))
        return true;
    askPointIdNumbering(row, id);
    return numbering_.enabled;
}

void LineBuilder::askPointIdNumbering(long row, std::string_view id)
{
    if (numbering_.enabled || numberingAsked_)
        return;
    numberingAsked_ = true;
    PointIdNumbering fields = storedPointIdNumbering();
    fields.idMet = std::string(id);
    fields.rowMet = row;
    if (!host().editPointIdNumbering(fields))
        return;
    fields.firstNumber = std::clamp<std::int64_t>(fields.firstNumber, 1, kLastPointNumber);
    storePointIdNumbering(fields);
    numbering_ = fields;
}

bool LineBuilder::addMeasurement(long row, std::string_view pointId, std::string_view tc, std::string_view lc,
                                 std::string_view rc, std::string_view maat, std::string_view verwijsnr, double a,
                                 double b, double c, double ppm, double mm)
{
    const std::string_view id = trimView(pointId);
    // A blank id is no point at all: it is refused as point number 0.
    const auto number = id.empty() ? std::optional<long>(0) : numericPointId(id);
    if (number) {
        if (*number > 0 && *number <= kLastPointNumber)
            usedNumbers_.push_back(static_cast<std::int32_t>(*number));
        return addMeasurement(row, *number, tc, lc, rc, maat, verwijsnr, a, b, c, ppm, mm);
    }
    askPointIdNumbering(row, id);
    if (!numbering_.enabled) {
        logIncompleteRow(row, refusedPointIdReason(id));
        return false;
    }
    if (!addMeasurement(row, kProvisionalNumber, tc, lc, rc, maat, verwijsnr, a, b, c, ppm, mm))
        return false;
    const auto [entry, added] = idIndex_.try_emplace(std::string(id), numberedIds_.size());
    if (added)
        numberedIds_.emplace_back(id);
    last_.puntnr = 0;
    pendingMeasurements_.push_back({lastLineStart_, entry->second, row});
    lastPending_ = true;
    return true;
}

void LineBuilder::logIncompleteRow(long row, std::string_view reason)
{
    ++refused_;
    report_ += msgText(kMsgIncompleteRow);
    report_ += numberText(row);
    if (!reason.empty()) {
        report_ += ": ";
        report_ += reason;
    }
    report_ += kCrLf;
}

void LineBuilder::logIncompleteRow(long row, std::string_view reason, std::string_view pointId)
{
    if (const auto number = numericPointId(trimView(pointId)); number && *number > 0 && *number <= kLastPointNumber)
        usedNumbers_.push_back(static_cast<std::int32_t>(*number));
    logIncompleteRow(row, reason);
}

void LineBuilder::addReportLine(std::string_view line)
{
    report_ += line;
    report_ += kCrLf;
}

void LineBuilder::addAttributes(CAttr attributes) { attributes_.push_back(std::move(attributes)); }

void LineBuilder::addAttributesOfLastMeasurement(CAttr attributes)
{
    if (accepted_ == 0)
        return;
    attributes.set_puntnr(std::to_string(last_.puntnr));
    if (lastPending_)
        pendingAttributes_.emplace_back(attributes_.size(), pendingMeasurements_.back().id);
    attributes_.push_back(std::move(attributes));
}

// Gives every id waiting for a number the next number from the first one that none of the
// file's own ids uses. Observations whose id finds no number left are refused.
void LineBuilder::numberPointIds()
{
    if (numberedIds_.empty())
        return;
    std::sort(usedNumbers_.begin(), usedNumbers_.end());
    std::vector<std::int64_t> numbers(numberedIds_.size(), 0);
    std::int64_t next = std::clamp<std::int64_t>(numbering_.firstNumber, 1, kLastPointNumber + 1);
    auto used = std::lower_bound(usedNumbers_.begin(), usedNumbers_.end(), next);
    for (std::size_t i = 0; i < numberedIds_.size(); ++i) {
        for (; used != usedNumbers_.end() && *used <= next; ++used)
            if (*used == next)
                ++next;
        if (next > kLastPointNumber)
            break;
        numbers[i] = next++;
        table_.push_back({numbers[i], numberedIds_[i]});
    }
    // The number field opens the line, 8 wide: the number takes the provisional one's place.
    std::vector<std::size_t> unnumbered;
    for (const PendingRecord& pending : pendingMeasurements_) {
        const std::int64_t number = numbers[pending.id];
        if (number == 0) {
            logIncompleteRow(pending.row, msgText(kMsgNoFreeNumber) + numberedIds_[pending.id]);
            unnumbered.push_back(pending.offset);
            continue;
        }
        records_.replace(pending.offset, 8, formatField(static_cast<long long>(number), 8));
    }
    std::vector<bool> dropAttributes(attributes_.size(), false);
    for (const auto& [index, id] : pendingAttributes_) {
        attributes_[index].set_puntnr(std::to_string(numbers[id]));
        dropAttributes[index] = numbers[id] == 0;
    }
    if (unnumbered.empty())
        return;
    std::string kept;
    std::size_t from = 0;
    for (const std::size_t offset : unnumbered) {
        kept.append(records_, from, offset - from);
        from = records_.find(kCrLf, offset) + 2;
    }
    kept.append(records_, from);
    records_ = std::move(kept);
    accepted_ -= static_cast<long>(unnumbered.size());
    std::size_t position = 0;
    std::erase_if(attributes_, [&](const CAttr&) { return dropAttributes[position++]; });
}

std::string LineBuilder::finalLine(bool written) const
{
    if (!written)
        return msgText(kMsgImportFailed);
    if (refused_ == 0)
        return msgText(kMsgImportSuccessful);
    return importCountsText({outputPath_, accepted_, refused_});
}

bool finishImportReport(std::string& report, std::string_view closingLine, const std::filesystem::path& reportPath,
                        const std::string& windowTitle, const std::vector<PointIdEntry>& numberedIds)
{
    if (!numberedIds.empty()) {
        report += kCrLf;
        report += msgText(kMsgNumberedIds);
        report += kCrLf;
        for (const PointIdEntry& entry : numberedIds)
            report += formatField(static_cast<long long>(entry.puntnr), 8) + "  " + entry.id + kCrLf;
    }
    report += kCrLf;
    report += closingLine;
    report += kCrLf;
    report += kCrLf;
    if (!saveLog(report, reportPath))
        return false;
    host().showReport(report, windowTitle, false);
    return true;
}

bool LineBuilder::finishImport()
{
    numberPointIds();
    bool success = false;
    if (accepted_ > 0) {
        writeRecordBlock();
        success = !fileFailed_ && file_->writeLine("; eof") && file_->commit();
    }
    const bool written = success;
    if (success && !attributes_.empty())
        success = writeAttrRecords(importSidePath(outputPath_, ".attr"), attributes_);
    if (success) {
        const std::filesystem::path idsPath = importSidePath(outputPath_, ".ids");
        if (!table_.empty())
            success = writePointIds(idsPath, table_);
        else if (fileExists(idsPath)) {
            std::error_code ignored; // an old table that stays names the wrong points, no more
            std::filesystem::remove(idsPath, ignored);
        }
    }
    lastCounts_ = {outputPath_, written ? accepted_ : 0, refused_};
    if (!finishImportReport(report_, finalLine(success), importSidePath(outputPath_, ".meslog"), windowTitle_, table_))
        success = false;
    clearImport();
    return success;
}

void LineBuilder::clearImport()
{
    record_ = {};
    last_ = {};
    codesValidated_ = false;
    accepted_ = 0;
    records_.clear();
    records_.shrink_to_fit();
    file_.reset();
    fileFailed_ = false;
    lastPending_ = false;
    attributes_.clear();
    report_.clear();
    refused_ = 0;
    usedNumbers_.clear();
    numberedIds_.clear();
    idIndex_.clear();
    pendingMeasurements_.clear();
    pendingAttributes_.clear();
    table_.clear();
    numberingAsked_ = false;
}

} // namespace meridan
