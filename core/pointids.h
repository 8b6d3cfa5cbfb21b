#pragma once
// The point-id table of a job: instruments name points with letters ("STAZ02") or with
// numbers longer than the 8 digits of a point number; an import can give each such id a
// free point number and keeps the pairs in a small text file beside the measurement or
// coordinate file, the job's ".ids" file (job.mes, job.cal, job.coo and job.cfp share
// job.ids; import/pointidnumbering.h says how an import extends it). Later reports name
// such a point with its id beside the number, "1000017 (STAZ02)", so the surveyor
// recognises it.
//
// The file, Windows-1252 with CR LF: a comment line, then one line per id, the point
// number right-aligned in 8 characters, "," and the id as written (it may hold commas),
// in the order the ids were met; the closing line "; eof". Lines starting with ";" are
// comments.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace meridan {

struct PointIdEntry {
    std::int64_t puntnr = 0;
    std::string id;
};

class PointIds {
public:
    PointIds() = default;
    explicit PointIds(std::vector<PointIdEntry> entries);

    // "1000017 (STAZ02)" for a numbered id, else the number alone ("1234").
    std::string label(std::int64_t puntnr) const;
    // " (STAZ02)" for a numbered id, else nothing: for reports that format the number
    // themselves.
    std::string suffix(std::int64_t puntnr) const;
    // The id the table gives the number, or nothing.
    const std::string* id(std::int64_t puntnr) const;

    const std::vector<PointIdEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<PointIdEntry> entries_;
    std::unordered_map<std::int64_t, std::size_t> byNumber_;
};

// The table file of a job file: its extension replaced by ".ids" (job.cal gives job.ids).
std::filesystem::path pointIdsPath(const std::filesystem::path& jobFile);

// Writes the table (through a temporary file). False after a shown message 708.
bool writePointIds(const std::filesystem::path& path, const std::vector<PointIdEntry>& entries);

// The table of the file at `path`; nothing when there is none or it cannot be read. A line
// that is not "number,id" is passed over: a damaged table costs labels, never a report.
std::optional<PointIds> readPointIds(const std::filesystem::path& path);

// The table beside a job file, or an empty one: what a report uses to label its points.
PointIds pointIdsBeside(const std::filesystem::path& jobFile);

} // namespace meridan
