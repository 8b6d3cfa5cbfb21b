/*
 * Keeps the point-id pairs in file order, with an index from point number to position, so that id,
 * suffix and label each look a number up directly. writePointIds and readPointIds carry the same
 * pairs to and from the text file. pointIdsBeside joins the path rule and the reader into the
 * table a report uses.
 */
#include "core/pointids.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/paths.h"
#include "core/textfile.h"

#include <charconv>

namespace meridan {
namespace {

constexpr int kMsgTableHeader = 4000; // "; pointnr,id"
constexpr const char* kEndLine = "; eof";

std::string integerText(std::int64_t value)
{
    // A 64-bit integer takes at most 20 characters with its sign, so 24 always holds it.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

PointIds::PointIds(std::vector<PointIdEntry> entries) : entries_(std::move(entries))
{
    // emplace leaves an existing key alone, so when a number appears twice its first entry wins.
    // The later ones stay only in entries().
    for (std::size_t i = 0; i < entries_.size(); ++i)
        byNumber_.emplace(entries_[i].puntnr, i);
}

const std::string* PointIds::id(std::int64_t puntnr) const
{
    const auto found = byNumber_.find(puntnr);
    return found == byNumber_.end() ? nullptr : &entries_[found->second].id;
}

std::string PointIds::suffix(std::int64_t puntnr) const
{
    const std::string* named = id(puntnr);
    return named ? " (" + *named + ")" : std::string();
}

std::string PointIds::label(std::int64_t puntnr) const { return integerText(puntnr) + suffix(puntnr); }

std::filesystem::path pointIdsPath(const std::filesystem::path& jobFile)
{
    return sideFilePath(jobFile, jobFile.extension().string(), ".ids");
}

bool writePointIds(const std::filesystem::path& path, const std::vector<PointIdEntry>& entries)
{
    auto file = TextFileWriter::open(path);
    if (!file)
        return false;
    // Each line is written only while every earlier write succeeded. commit is evaluated first, so
    // it runs even after a failed line, and the result is false if either failed.
    bool written = file->writeLine(msgText(kMsgTableHeader));
    for (const PointIdEntry& entry : entries)
        written = written && file->writeLine(formatField(static_cast<long long>(entry.puntnr), 8) + "," + entry.id);
    written = written && file->writeLine(kEndLine);
    return file->commit() && written;
}

std::optional<PointIds> readPointIds(const std::filesystem::path& path)
{
    if (!fileExists(path))
        return std::nullopt;
    auto file = TextFileReader::open(path);
    if (!file)
        return std::nullopt;
    std::vector<PointIdEntry> entries;
    std::string_view line;
    while (file->next(line)) {
        if (line.empty() || line.front() == ';')
            continue;
        // The first comma splits the line, so an id holding commas keeps them: "  1000017,A,B"
        // gives 1000017 and "A,B".
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            continue;
        const std::string_view number = trimView(line.substr(0, comma));
        // A field that isInteger rejects or that parseInt64 cannot hold gives no number, and the
        // line is passed over.
        const auto puntnr = isInteger(number) ? parseInt64(number) : std::nullopt;
        const std::string_view id = trimView(line.substr(comma + 1));
        if (puntnr && !id.empty())
            entries.push_back({*puntnr, std::string(id)});
    }
    return PointIds(std::move(entries));
}

PointIds pointIdsBeside(const std::filesystem::path& jobFile)
{
    auto table = readPointIds(pointIdsPath(jobFile));
    return table ? std::move(*table) : PointIds();
}

} // namespace meridan
