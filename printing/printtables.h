#pragma once
// What each print holds, without Qt: the table of a document's records, the list of control
// stations or benchmarks, and the lines of the project data. The editor builds the table of
// its grid itself (grid order, cells as they stand); meridan-cli builds it from the file.

#include "core/documentcells.h"
#include "core/printlayout.h"
#include "core/recordfiles.h"
#include "reduction/controllist.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// The rows of records, their cell texts made as the editor's grid shows them.
template <typename Record, typename Cells>
class RecordPrintRows final : public PrintRows {
public:
    RecordPrintRows(std::span<const Record> records, Cells cells) : records_(records), cells_(cells) {}
    std::size_t size() const override { return records_.size(); }
    std::vector<std::string> cells(std::size_t row) const override { return cells_(records_[row]); }
    bool switchedOff(std::size_t row) const override
    {
        if constexpr (requires { records_[row].enabled; })
            return !records_[row].enabled;
        return false;
    }

private:
    std::span<const Record> records_;
    Cells cells_;
};

// The table kind of a measurement (`calculation` false) or calculation document.
PrintTableKind observationTableKind(bool calculation, bool gps);

// Line 1 of a document print: message 27 "Print of " and the path.
std::string documentPrintTitle(const std::filesystem::path& path);

// The list of control stations or benchmarks: heading message 1465 and the file; the
// columns point number (message 230), x, y and z, in the list's order.
PrintTable controlListTable(const ControlList& list, const std::filesystem::path& file, PrintRowList& rows);

// The project data as its print shows it: line 1 (bold) the description, lines 3-7 the job
// number, surveyors, instrument, survey date (day-month-year) and remarks, line 15 the
// footer with the date, time and program.
std::vector<NumberedLine> projectDataLines(const CProjectSettings& data);

} // namespace meridan
