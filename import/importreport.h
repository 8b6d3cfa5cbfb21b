#pragma once
// Report pieces shared by the instrument readers.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

// The report of a reader that writes its own output (the coordinate readers): the header
// of an import report (title, date and time, product line, empty line), the reader's
// lines, and at the end its closing message. Lines end in CR LF.
class ImportReport {
public:
    explicit ImportReport(const std::string& title);

    void addLine(std::string_view line);
    // Adds lines, for readers that take a report function.
    std::function<void(const std::string&)> adder();

    // Ends the report as every import report ends (finishImportReport); saves it at `path`
    // and shows it with `windowTitle`. False when it could not be saved.
    bool finish(const std::vector<std::string>& numberedIds, std::string_view closingLine,
                const std::filesystem::path& path, const std::string& windowTitle);

private:
    std::string text_;
};

// The end that every import report shares, measurement and coordinate readers alike: the
// lines of the point ids given a number (PointIdNumberer::reportLines, which start with
// their empty line), an empty line, `closingLine` (importClosingLine), two empty lines.
// The report is then saved at `reportPath` and shown with `windowTitle`. False when it
// could not be saved (it is not shown).
bool finishImportReport(std::string& report, const std::vector<std::string>& numberedIds, std::string_view closingLine,
                        const std::filesystem::path& reportPath, const std::string& windowTitle);

// What the latest import (of measurements or coordinates) wrote and refused, for the
// command that opens its file.
struct ImportCounts {
    std::filesystem::path output; // the file of that import
    long imported = 0;            // observations or points written
    long refused = 0;             // incomplete rows reported
    long leftOut = 0;             // readings and records read but not imported (named in the report)
};
// "Import finished: imported rows: 697, refused rows: 3.", with ", readings left out: 2"
// before the full stop when any were.
std::string importCountsText(const ImportCounts& counts);
// The report's last line: `failureMessage` when nothing was written, "Import successful."
// when nothing was refused or left out, else the counts.
std::string importClosingLine(const ImportCounts& counts, bool written, int failureMessage);
// Imports run one at a time: each finished one is remembered here.
ImportCounts lastImportCounts();
void rememberImportCounts(const ImportCounts& counts);

// A line naming the numbers of what a reader met but did not read: the catalogue message,
// then each number in two digits, separated by ", "; -1 stands for something that was no
// number at all ("??").
std::string notReadLine(int message, const std::set<int>& numbers);

} // namespace meridan
