/*
 * Builds the text that ends import reports and keeps the counts of the latest import. An
 * ImportReport collects its header and lines in one string, and finish passes that string to
 * finishImportReport. finishImportReport appends the numbered-id lines and the closing line, saves
 * the report, and shows it only after the save succeeds. latestCounts is the only shared state
 * here: rememberImportCounts sets it and lastImportCounts returns a copy.
 */
#include "import/importreport.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/programlog.h"

namespace meridan {
namespace {

constexpr int kMsgImportSuccessful = 758;
constexpr int kMsgImportFinished = 4002; // "Import finished: imported rows: "
constexpr int kMsgRowsImported = 4003;   // ", refused rows: "
constexpr int kMsgRowsRefused = 4004;    // "."
constexpr int kMsgLeftOut = 6630;        // ", readings left out: "

ImportCounts latestCounts;

} // namespace

std::string importCountsText(const ImportCounts& counts)
{
    // The left-out part appears only when leftOut is above zero. With 697 imported, 3 refused and
    // 0 left out, the text is the finished message, 697, the refused message, 3, then the closing
    // full stop.
    return msgText(kMsgImportFinished) + std::to_string(counts.imported) + msgText(kMsgRowsImported) +
           std::to_string(counts.refused) +
           (counts.leftOut > 0 ? msgText(kMsgLeftOut) + std::to_string(counts.leftOut) : std::string()) +
           msgText(kMsgRowsRefused);
}

std::string importClosingLine(const ImportCounts& counts, bool written, int failureMessage)
{
    if (!written)
        return msgText(failureMessage);
    // imported is not checked, so a written import with zero rows of every kind still gets the
    // success message.
    if (counts.refused == 0 && counts.leftOut == 0)
        return msgText(kMsgImportSuccessful);
    return importCountsText(counts);
}

ImportCounts lastImportCounts() { return latestCounts; }

void rememberImportCounts(const ImportCounts& counts) { latestCounts = counts; }

ImportReport::ImportReport(const std::string& title) : text_(reportHeader(title)) {}

void ImportReport::addLine(std::string_view line)
{
    text_ += line;
    text_ += kCrLf;
}

std::function<void(const std::string&)> ImportReport::adder()
{
    // The lambda captures this, so the returned function must not be called after the report is
    // destroyed.
    return [this](const std::string& line) { addLine(line); };
}

bool ImportReport::finish(const std::vector<std::string>& numberedIds, std::string_view closingLine,
                          const std::filesystem::path& path, const std::string& windowTitle)
{
    return finishImportReport(text_, numberedIds, closingLine, path, windowTitle);
}

bool finishImportReport(std::string& report, const std::vector<std::string>& numberedIds, std::string_view closingLine,
                        const std::filesystem::path& reportPath, const std::string& windowTitle)
{
    for (const std::string& line : numberedIds) {
        report += line;
        report += kCrLf;
    }
    report += kCrLf;
    report += closingLine;
    report += kCrLf;
    report += kCrLf;
    // The report string is already extended when the save fails, so calling this again would
    // append the ending a second time.
    if (!saveLog(report, reportPath))
        return false;
    host().showReport(report, windowTitle, false);
    return true;
}

std::string notReadLine(int message, const std::set<int>& numbers)
{
    std::string line = msgText(message);
    bool first = true;
    for (const int number : numbers) {
        if (!first)
            line += ", ";
        first = false;
        if (number < 0)
            line += "??";
        else {
            // Single digits get a leading zero: 7 becomes "07", while 12 stays "12".
            if (number < 10)
                line += '0';
            line += std::to_string(number);
        }
    }
    return line;
}

} // namespace meridan
