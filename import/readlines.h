#pragma once
// The frame that the measurement readers of line-by-line files share once the import is
// open (LineBuilder::startImport): the project data asked for, every line of the file
// handed to the reader, the reader's summary, finishImport; and their check of a file's kind.

#include "core/textfile.h"
#include "import/linebuilder.h"

#include <concepts>
#include <fstream>
#include <filesystem>
#include <string_view>

namespace meridan {

// A reader of lines: readLine(row, line) for every line, `row` counting every line of the
// file from 1; a readLine that returns a bool stops the import with false. finish() adds
// the summary lines of the report after the last line.
template <typename Reader>
concept LineReader = requires(Reader reader, long row, std::string_view line) {
    reader.readLine(row, line);
    reader.finish();
};

// False after a cancel of the project data, when the file cannot be opened (the message
// has been shown), when the reader stopped, or when nothing was written.
template <LineReader Reader>
bool readLinesIntoBuilder(LineBuilder& builder, const std::filesystem::path& input, Reader& reader)
{
    if (!builder.askProjectData())
        return false;
    auto file = TextFileReader::open(input);
    if (!file)
        return false;
    std::string_view line;
    while (file->next(line)) {
        if constexpr (std::same_as<decltype(reader.readLine(1L, line)), bool>) {
            if (!reader.readLine(file->lineNumber(), line))
                return false;
        } else {
            reader.readLine(file->lineNumber(), line);
        }
    }
    reader.finish();
    return builder.finishImport();
}

// Whether a line of `input` passes `matches`; silent. A file that cannot be read counts as
// one (its import then says why).
template <typename Matches>
bool anyLineMatches(const std::filesystem::path& input, Matches&& matches)
{
    if (!std::ifstream(input))
        return true;
    auto file = TextFileReader::open(input);
    if (!file)
        return true;
    std::string_view line;
    while (file->next(line))
        if (matches(line))
            return true;
    return false;
}

} // namespace meridan
