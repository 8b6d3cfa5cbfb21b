#pragma once
// Report pieces shared by the instrument readers.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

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

    // Ends the report with the lines every import report ends with (finishImportReport,
    // import/linebuilder.h), closing on the catalogue message `closingMessage`; saves it at
    // `path` and shows it with `windowTitle`. False when it could not be saved.
    bool finish(int closingMessage, const std::filesystem::path& path, const std::string& windowTitle);

private:
    std::string text_;
};

// A line naming the numbers of what a reader met but did not read: the catalogue message,
// then each number in two digits, separated by ", "; -1 stands for something that was no
// number at all ("??").
std::string notReadLine(int message, const std::set<int>& numbers);

} // namespace meridan
