#pragma once
// Point ids that are no point numbers. Instruments name points with letters ("STAZ02") or
// with numbers longer than the 8 digits of a point number. An import can give each such id
// a free point number; the measurement import (through the line builder) and the
// coordinate readers share the numbering below, so an id gets its number the same way
// whatever the output.
//
// The numbers are given when the whole file has been read, as only then are all the
// file's own numbers known. The job's table of ids and numbers (job.ids, core/pointids.h)
// is shared by every file of the job (job.mes, job.cal, job.coo, job.cfp): an id that the
// table already holds keeps its number, so that a coordinate import and a measurement
// import of one job name the same point alike, and a job imported again keeps the numbers
// its computed files use. New ids get the next number from the first one that neither the
// file nor the table uses. A table entry whose number the file uses itself would name the
// wrong point: it leaves the table (and its id, when met, gets a new number).

#include "core/pointids.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace meridan {

// Numbering of point ids that are no point numbers, as the import was asked for it.
struct PointIdNumbering {
    bool enabled = false;
    std::int64_t firstNumber = 1000000; // 1 ... 99999999
    // For the question only: the first id met that is no point number, and its row.
    std::string idMet{};
    long rowMet = 0;
};
// The choice the user made last, in the settings store (Options: "puntidnummering",
// "puntideerstenummer"), as the question's default.
PointIdNumbering storedPointIdNumbering();
void storePointIdNumbering(const PointIdNumbering& choice);

// A line of an output text that waits for the number of its id: the line starts at
// `offset` with the point number in 8 characters (a provisional one until then) and ends
// in CR LF.
struct PendingLine {
    static constexpr long kProvisionalNumber = 1; // any valid number would do
    std::size_t offset;
    std::size_t id; // PointIdNumberer::add
    long row;       // of the input file
};

// The numbering of one import at a time.
class PointIdNumberer {
public:
    // `requested`: the choice the import command made (meridan-cli's --number-ids); when it
    // is off, the user is asked at the first id that is no point number.
    explicit PointIdNumberer(const PointIdNumbering& requested = {}) : requested_(requested), running_(requested) {}

    // Forgets what an earlier import met: a new import starts.
    void clear();

    // A point number that the file itself uses, also in a row that is refused (the
    // surveyor may type that row in later): no id gets it.
    void useNumber(long puntnr);
    // Whether an id that is no point number gets one in this import. At the first such
    // id, when the import was not asked to number, the user is asked (once per import,
    // Host::editPointIdNumbering; the choice is remembered in the settings).
    bool numbers(long row, std::string_view id);
    // The index of an id to number, in the order the ids were first met.
    std::size_t add(std::string_view id);
    const std::string& id(std::size_t index) const { return ids_[index]; }

    // Gives every id added its number, reading the job's table at `tablePath` first (see
    // above); numberOf() then answers. Call once, after the last line of the file.
    void numberIds(const std::filesystem::path& tablePath);
    // The number of an id added, or 0 when no free number was left for it.
    std::int64_t numberOf(std::size_t index) const { return numbers_[index]; }
    // The reason of an incomplete row whose id found no number: message 4005 and the id.
    std::string noNumberReason(std::size_t index) const;
    // Writes the numbers into the waiting lines of `text` (in the order of their offsets)
    // and takes out the lines whose id found none, handing each of those to `refused`.
    // Gives the number of lines taken out.
    std::size_t fillNumbers(std::string& text, const std::vector<PendingLine>& lines,
                            const std::function<void(const PendingLine&)>& refused) const;

    // For the import report: an empty line, message 4001 and a line "    1000  A" per id of
    // this file that got a number; then, when table entries were dropped, an empty line,
    // message 4010 and their lines. Nothing when there is neither.
    std::vector<std::string> reportLines() const;
    // The ids of this file with their numbers, in the order met.
    const std::vector<PointIdEntry>& numbered() const { return numbered_; }

    // Writes the job's table at `tablePath` when this import changed it: its entries that
    // the file did not contradict, then the new ids; without any entry left the file goes.
    // False after a shown message 708.
    bool writeTable(const std::filesystem::path& tablePath) const;

private:
    PointIdNumbering requested_;
    PointIdNumbering running_; // requested_, or what the user chose
    bool asked_ = false;
    std::vector<std::int32_t> usedNumbers_; // unsorted until numberIds
    std::vector<std::string> ids_;
    std::unordered_map<std::string, std::size_t> indexOf_;
    std::vector<std::int64_t> numbers_;
    std::vector<PointIdEntry> numbered_;
    std::vector<PointIdEntry> table_;   // the job's table as it is to be written
    std::vector<PointIdEntry> dropped_; // entries of the old table the file contradicts
    bool tableChanged_ = false;
};

} // namespace meridan
