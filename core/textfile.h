#pragma once
// Text files as the program keeps them: Windows-1252 bytes with CR LF line ends on disk,
// UTF-8 lines in memory. Reading accepts LF-only line ends too. Writing replaces a file
// through a temporary file beside it, so the old file stays as it was until the new one is
// complete.

#include "core/fileopen.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

class BackgroundBlockReader;
class BackgroundBlockWriter;

// Reads a file line by line in large blocks; a line is valid until the next call of next().
class TextFileReader {
public:
    // Opens the file; on failure message 707 with the path and reason has been shown.
    static std::optional<TextFileReader> open(const std::filesystem::path& path);
    ~TextFileReader();
    TextFileReader(TextFileReader&&) noexcept;
    TextFileReader& operator=(TextFileReader&&) noexcept;

    // The next physical line without its line end, as UTF-8; false at the end of the file.
    bool next(std::string_view& line);
    // The next line that starts with the byte `first` (an ASCII character), as next() gives
    // it; the lines before it are passed over without being decoded or counted, so that
    // lineNumber() no longer tells where the line is. For the header of a large file.
    bool nextStartingWith(char first, std::string_view& line);
    // The number (from 1) of the line that next() gave last.
    int lineNumber() const { return lineNumber_; }
    // The number of physical lines of the whole file (reads it once through; the reading
    // position is kept). Used to size a record array before reading.
    std::size_t countLines();

private:
    explicit TextFileReader(std::ifstream stream);
    bool fill();
    bool takeBlockReadAhead();
    std::size_t takeReadAhead(bool& ended);
    void addBytes(std::size_t got);

    // On the heap, so that the stream a block is being read from stays where it is when
    // this reader moves.
    std::unique_ptr<std::ifstream> stream_;
    // Declared after the stream: it finishes its block before the stream goes.
    std::unique_ptr<BackgroundBlockReader> ahead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // first unread byte in buffer_
    std::size_t end_ = 0;   // end of the valid bytes in buffer_
    bool eof_ = false;
    bool ascii_ = true;     // the bytes in the buffer are plain ASCII
    std::string decoded_;   // the current line as UTF-8 when it was not ASCII
    int lineNumber_ = 0;
};

// Writes a whole text file. Nothing reaches the target until commit() succeeds; a writer
// destroyed before that leaves the target untouched.
class TextFileWriter {
public:
    // Opens a temporary file beside the target; on failure message 708 has been shown.
    static std::optional<TextFileWriter> open(const std::filesystem::path& target);
    ~TextFileWriter();
    TextFileWriter(TextFileWriter&&) noexcept;
    TextFileWriter& operator=(TextFileWriter&&) noexcept;

    // Appends the line and CR LF. False when the line holds a character that Windows-1252
    // cannot hold (message 708 with the path, the character and the line number), or when
    // the file could not be written (message 708 with the path and the reason); the message
    // has been shown and commit() will fail quietly.
    bool writeLine(std::string_view utf8);
    // Appends text with its own line ends (CR LF inside is kept as it stands).
    bool writeText(std::string_view utf8);
    // The same for a text that the caller knows to be plain ASCII with `lineEnds` line
    // feeds: neither checked nor encoded, and a large one taken over rather than copied
    // (`text` comes back empty, perhaps with the room of an earlier block).
    bool takeAsciiText(std::string& text, std::size_t lineEnds);
    // Writes what is left, closes and renames over the target. False (message 708 shown)
    // when anything failed; the target then is as it was.
    bool commit();

    const std::filesystem::path& target() const { return file_->target(); }
    // Line number (from 1) of the next line that will be written.
    int nextLineNumber() const { return lines_ + 1; }

private:
    explicit TextFileWriter(SaveFile file);
    bool append(std::string_view utf8);
    void flushBuffer(bool last = false);
    void writeBlock(std::string& block, bool last);
    void reportWriteError(int error);

    // On the heap, so that the stream a block is being written to stays where it is when
    // this writer moves.
    std::unique_ptr<SaveFile> file_;
    // Declared after the file: it finishes its block before the file goes.
    std::unique_ptr<BackgroundBlockWriter> background_;
    std::string buffer_;
    int lines_ = 0;
    bool failed_ = false;
};

} // namespace meridan
