/*
 * Implements the line builder that instrument readers feed: each observation goes through one of
 * the addMeasurement overloads into acceptMeasurement, which checks the point number and codes
 * (validCodes caches the last set), appends a CR LF line to records_, and flushes full blocks
 * through writeRecordBlock. Ids that still need a number leave their line in records_ with a
 * provisional number, recorded in pendingMeasurements_, and their attribute records in
 * pendingAttributes_. numberPointIds patches or removes those lines inside finishImport, before
 * the last block, the attribute file, the .ids table and the report are written. startImport must
 * come first and finishImport last; clearImport resets everything between imports.
 */
#include "import/linebuilder.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/projectdata.h"
#include "import/pointid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace meridan {
namespace {

constexpr int kMsgIncompleteRow = 250;   // "Incomplete row nr."
constexpr int kMsgImportFailed = 586;    // "Error at import."
constexpr int kMsgTo = 750;              // " to "
constexpr int kMsgInvalidPointNumber = 1000;
constexpr int kMsgInvalidColumn = 1875;  // "Invalid column: "

// Half to the even neighbour, as the instruments' ppm values are rounded.
std::int32_t roundHalfEven(double value)
{
    // A NaN or infinite ppm becomes 0 rather than reaching the cast, which would be undefined for
    // it.
    if (!std::isfinite(value))
        return 0;
    value = std::clamp(value, -2147483648.0, 2147483647.0);
    const double floor = std::floor(value);
    const double fraction = value - floor;
    // Ties go to the even floor: 2.5 has floor 2 and fmod 0, so it gives 2; 3.5 has floor 3 and
    // fmod 1, so it gives 4; -2.5 has floor -3 and fmod -1, so it gives -2.
    double rounded = fraction < 0.5 ? floor : fraction > 0.5 ? floor + 1 : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    return static_cast<std::int32_t>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

// Measurement lines gathered before they go to the file in one block.
constexpr std::size_t kRecordBlock = 1 << 20;

} // namespace

std::string importReportTitle(const std::filesystem::path& input, const std::filesystem::path& output,
                              int titleMessage)
{
    return msgText(titleMessage) + input.string() + msgText(kMsgTo) + output.string();
}

// The first of the three extensions the output carries is the one replaced; an output with none of
// them still goes through sideFilePath with ".mes".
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
    // "log" joins the extension without a dot: job.coo gives job.coolog, while an output "job"
    // with no extension gives job.coolog.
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
    // clearImport empties report_ and resets the numberer (so the point-id question may be asked
    // again), which is why the report header is built only after it.
    clearImport();
    codeTableUse_.reset();
    if (const CodeTable* table = importCodeTable())
        codeTableUse_.emplace(*table);
    report_ = reportHeader(title);
    project_ = newProjectData(outputPath, todaysDate());
    // newProjectData knows nothing of the layout, so GPS is set from the import's own choice.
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
    // The dialog may change GPS, but the layout of the lines already fixed by startImport wins.
    project_.GPS = gps_;
    return true;
}

bool LineBuilder::addMeasurement(long row, long puntnr, std::string_view tc, std::string_view lc, std::string_view rc,
                                 std::string_view maat, std::string_view verwijsnr, double a, double b, double c,
                                 double ppm, double mm)
{
    if (!acceptMeasurement(row, puntnr, tc, lc, rc, maat, verwijsnr, a, b, c, ppm, mm))
        return false;
    // The row's dropped code texts go to the observation just accepted, whose slot lastMeasurement
    // now returns.
    keepDroppedCodesOfLast();
    return true;
}

bool LineBuilder::acceptMeasurement(long row, long puntnr, std::string_view tc, std::string_view lc,
                                    std::string_view rc, std::string_view maat, std::string_view verwijsnr, double a,
                                    double b, double c, double ppm, double mm)
{
    // Cleared on every attempt, so attributes of this row never merge into the code-text record of
    // an earlier observation.
    lastHasDroppedCodes_ = false;
    if (puntnr == 0) {
        // Whatever the reason, a refused row drops its code texts, so they cannot reach the next
        // accepted observation.
        droppedCodes_.clear();
        logIncompleteRow(row, msgText(kMsgInvalidPointNumber));
        return false;
    }
    // The other slot is filled, so a refused row leaves lastMeasurement as the last accepted
    // observation.
    CMes& record = observations_[1 - lastSlot_];
    record.linenr = static_cast<std::int32_t>(std::clamp<long>(row, INT32_MIN, INT32_MAX));
    record.puntnr = static_cast<std::int32_t>(std::clamp<long>(puntnr, 0, INT32_MAX));
    // The clamp above only keeps the stored value in range; a negative number or one above
    // INT32_MAX is refused here.
    const bool accepted = puntnr > 0 && puntnr <= INT32_MAX && validCodes(tc, lc, rc, maat, verwijsnr);
    if (accepted) {
        // The fields come from codeFields_, set by validCodes for exactly these texts, either now
        // or on an earlier identical row.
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
        droppedCodes_.clear();
        logIncompleteRow(row, {});
        return false;
    }
    // Lines are not flushed while an id waits for a number, because pending offsets point into
    // records_ and fillNumbers must still reach those lines.
    if (records_.size() >= kRecordBlock && pendingMeasurements_.empty())
        writeRecordBlock();
    // A number that does not fit its column would refuse the whole file: refuse the row.
    const std::size_t lineStart = records_.size();
    // appendLine reports the column whose value does not fit, or returns empty when the whole line
    // fits.
    const std::string_view overflow = record.appendLine(records_, gps_, codeFieldsText_);
    if (!overflow.empty()) {
        droppedCodes_.clear();
        // Cuts off the part of the line already appended, so records_ ends again at the last
        // complete line.
        records_.resize(lineStart);
        logIncompleteRow(row, msgText(kMsgInvalidColumn) + std::string(overflow));
        return false;
    }
    records_ += kCrLf;
    lastSlot_ = 1 - lastSlot_;
    ++accepted_;
    // Remembered so the text addMeasurement can record where this line starts when its number is
    // still provisional.
    lastLineStart_ = lineStart;
    lastPending_ = false;
    return true;
}

bool LineBuilder::validCodes(std::string_view tc, std::string_view lc, std::string_view rc, std::string_view maat,
                             std::string_view verwijsnr)
{
    const std::array<std::string_view, 5> texts = {tc, lc, rc, maat, verwijsnr};
    // Files repeat their codes, so an identical set returns the earlier verdict without setting or
    // formatting the fields again.
    if (codesValidated_ && std::equal(texts.begin(), texts.end(), codeTexts_.begin()))
        return codesAccepted_;
    // The texts are stored before checking, so a refused set is cached as refused as well.
    std::copy(texts.begin(), texts.end(), codeTexts_.begin());
    codesValidated_ = true;
    // The && chain stops at the first field that fails; codeFields_ may then hold part of the new
    // texts, but codesAccepted_ is false and acceptMeasurement does not copy them.
    codesAccepted_ = codeFields_.set_tc(tc) && codeFields_.set_lc(lc) && codeFields_.set_rc(rc) &&
                     codeFields_.set_maat(maat) && codeFields_.set_verwijsnr(verwijsnr);
    if (codesAccepted_)
        codeFieldsText_ = codeFields_.codeFields();
    return codesAccepted_;
}

// Sends the gathered lines to the temporary file, which starts with the header.
void LineBuilder::writeRecordBlock()
{
    // The file is opened with the first block and starts with the project header; one failure sets
    // fileFailed_ for good, and later blocks are dropped.
    if (!file_ && !fileFailed_) {
        file_ = TextFileWriter::open(outputPath_);
        fileFailed_ = !file_ || !file_->writeText(project_.fileHeader(false));
    }
    if (!fileFailed_)
        fileFailed_ = !file_->writeText(records_);
    // Cleared even after a failure, so memory stays at about one block.
    records_.clear();
}

bool LineBuilder::acceptsPointId(long row, std::string_view pointId)
{
    const std::string_view id = trimView(pointId);
    // The checks short-circuit, so numbers(), which may show the question dialog, runs only for an
    // id that is neither blank nor numeric.
    return id.empty() || numericPointId(id) || numberer_.numbers(row, id);
}

bool LineBuilder::addMeasurement(long row, std::string_view pointId, std::string_view tc, std::string_view lc,
                                 std::string_view rc, std::string_view maat, std::string_view verwijsnr, double a,
                                 double b, double c, double ppm, double mm)
{
    const std::string_view id = trimView(pointId);
    // A blank id is no point at all: it is refused as point number 0.
    const auto number = id.empty() ? std::optional<long>(0) : numericPointId(id);
    if (number) {
        // Every numeric id marks its number as taken, so that numbering never gives it to another
        // id.
        numberer_.useNumber(*number);
        return addMeasurement(row, *number, tc, lc, rc, maat, verwijsnr, a, b, c, ppm, mm);
    }
    // This may ask the user once per import; after a refusal every later non-numeric id is refused
    // here.
    if (!numberer_.numbers(row, id)) {
        droppedCodes_.clear();
        logIncompleteRow(row, refusedPointIdReason(id));
        return false;
    }
    // The line is written with a provisional number; fillNumbers later overwrites 8 characters at
    // the line's start with the real number or removes the line.
    if (!acceptMeasurement(row, PendingLine::kProvisionalNumber, tc, lc, rc, maat, verwijsnr, a, b, c, ppm, mm))
        return false;
    // The accepted slot shows 0 until numbering, so attributes added now get "0" and are entered
    // in pendingAttributes_.
    observations_[lastSlot_].puntnr = 0;
    // add gives the same index to a repeated id, so all its lines receive one number.
    pendingMeasurements_.push_back({lastLineStart_, numberer_.add(id), row});
    lastPending_ = true;
    keepDroppedCodesOfLast();
    return true;
}

void LineBuilder::keepDroppedCodesOfLast()
{
    if (droppedCodes_.empty())
        return;
    CAttr texts;
    for (std::size_t i = 0; i < droppedCodes_.size(); ++i)
        texts.setVal(static_cast<int>(i) + 1, droppedCodes_[i]);
    droppedCodes_.clear();
    addAttributesOfLastMeasurement(std::move(texts));
    // Set only after the record is added, so the next addAttributesOfLastMeasurement merges with
    // it instead of appending.
    lastHasDroppedCodes_ = true;
}

std::filesystem::path LineBuilder::attributeFile() const { return importSidePath(outputPath_, ".attr"); }

void LineBuilder::logIncompleteRow(long row, std::string_view reason)
{
    // Each call counts one refused row, which finishImport passes on in the import counts.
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
    // A numeric id of a refused row still reserves its number.
    if (const auto number = numericPointId(trimView(pointId)))
        numberer_.useNumber(*number);
    logIncompleteRow(row, reason);
}

void LineBuilder::addReportLine(std::string_view line)
{
    report_ += line;
    report_ += kCrLf;
}

void LineBuilder::reportLeftOut(std::string_view line, long count)
{
    addReportLine(line);
    leftOut_ += count;
}

void LineBuilder::addAttributes(CAttr attributes) { attributes_.push_back(std::move(attributes)); }

void LineBuilder::addAttributesOfLastMeasurement(CAttr attributes)
{
    // Attributes that come before any accepted observation have no point and are dropped.
    if (accepted_ == 0)
        return;
    if (lastHasDroppedCodes_) {
        // The point's own attributes first, then the texts of its codes.
        const CAttr& texts = attributes_.back();
        // Merged record: the file's attributes keep positions 1 to n and the code texts follow
        // from n + 1.
        for (int i = 1; i <= texts.getSize(); ++i)
            attributes.setVal(attributes.getSize() + 1, texts.getVal(i));
        // The merged record takes the code-text record's place and point number, so a
        // pendingAttributes_ entry made for it still points to it.
        attributes.puntnr = texts.puntnr;
        attributes_.back() = std::move(attributes);
        // Only the first attribute record merges; further ones for the same point are appended on
        // their own.
        lastHasDroppedCodes_ = false;
        return;
    }
    attributes.set_puntnr(std::to_string(lastMeasurement().puntnr));
    if (lastPending_)
        pendingAttributes_.emplace_back(attributes_.size(), pendingMeasurements_.back().id);
    attributes_.push_back(std::move(attributes));
}

// Gives every id waiting for a number its number (import/pointidnumbering.h). Observations
// whose id finds no number left are refused.
void LineBuilder::numberPointIds()
{
    // Run even without pending lines, so the job's table is checked against the file's numbers and
    // its report lines are filled.
    numberer_.numberIds(importSidePath(outputPath_, ".ids"));
    if (pendingMeasurements_.empty())
        return;
    // fillNumbers removes the lines of ids left without a number; each is logged as refused and
    // taken off the accepted count.
    accepted_ -= static_cast<long>(numberer_.fillNumbers(
        records_, pendingMeasurements_,
        [this](const PendingLine& line) { logIncompleteRow(line.row, numberer_.noNumberReason(line.id)); }));
    std::vector<bool> dropAttributes(attributes_.size(), false);
    for (const auto& [index, id] : pendingAttributes_) {
        attributes_[index].set_puntnr(std::to_string(numberer_.numberOf(id)));
        // An id given no number leaves "0" on its attributes, and those records are marked for
        // removal.
        dropAttributes[index] = numberer_.numberOf(id) == 0;
    }
    std::size_t position = 0;
    // The counter follows the record's index in attributes_ as erase_if visits them.
    std::erase_if(attributes_, [&](const CAttr&) { return dropAttributes[position++]; });
}

bool LineBuilder::finishImport()
{
    if (codeTableUse_) {
        report_ += kCrLf;
        for (const std::string& line : codeTableUse_->reportLines())
            addReportLine(line);
    }
    // Numbering must come before the last block: while ids wait, writeRecordBlock never flushed,
    // so every pending line is still in records_.
    numberPointIds();
    bool success = false;
    // When nothing was accepted (also after numbering removed lines), no measurement file is
    // written and success stays false.
    if (accepted_ > 0) {
        writeRecordBlock();
        success = !fileFailed_ && file_->writeLine("; eof") && file_->commit();
    }
    // The counts report accepted rows only when the measurement file itself was written, even if a
    // later file fails.
    const bool written = success;
    if (success && !attributes_.empty())
        success = writeAttrRecords(attributeFile(), attributes_);
    // The attribute file and then the .ids table are written only while every earlier step
    // succeeded.
    if (success)
        success = numberer_.writeTable(importSidePath(outputPath_, ".ids"));
    const ImportCounts counts{outputPath_, written ? accepted_ : 0, refused_, leftOut_};
    rememberImportCounts(counts);
    // The report is written and shown in every case; failing to do so also makes the import fail.
    if (!finishImportReport(report_, numberer_.reportLines(), importClosingLine(counts, success, kMsgImportFailed),
                            importSidePath(outputPath_, ".meslog"), windowTitle_))
        success = false;
    clearImport();
    return success;
}

void LineBuilder::clearImport()
{
    observations_ = {};
    codesValidated_ = false;
    accepted_ = 0;
    records_.clear();
    // shrink_to_fit gives back the block's memory between imports, not only its contents.
    records_.shrink_to_fit();
    file_.reset();
    fileFailed_ = false;
    lastPending_ = false;
    attributes_.clear();
    report_.clear();
    refused_ = 0;
    leftOut_ = 0;
    numberer_.clear();
    pendingMeasurements_.clear();
    pendingAttributes_.clear();
    droppedCodes_.clear();
    lastHasDroppedCodes_ = false;
}

} // namespace meridan
