#pragma once
// Fixed-column lines of instrument files. Positions count characters of the decoded line:
// a byte of the file is one character, however many bytes its UTF-8 form takes in memory
// (a project name in Cyrillic or with accents moves no column). Trailing blanks and
// control characters (a CR, a stray end-of-text byte) are no part of a line's length.

#include <cstddef>
#include <string_view>
#include <vector>

namespace meridan {

class FixedColumns {
public:
    FixedColumns() = default;
    explicit FixedColumns(std::string_view line) { assign(line); }

    // Takes a new line (the text must outlive the use of this object); keeps the buffers.
    void assign(std::string_view line);

    // Characters of the line without its trailing blanks and control characters.
    std::size_t length() const { return length_; }

    // The `count` characters from 1-based position `start`; shorter or empty past the end.
    std::string_view at(std::size_t start, std::size_t count) const;
    // The same without leading and trailing blanks.
    std::string_view trimmed(std::size_t start, std::size_t count) const;
    // Everything from 1-based position `start` to the end of the line.
    std::string_view from(std::size_t start) const;

private:
    std::size_t byteOffset(std::size_t character) const;

    std::string_view line_;
    bool ascii_ = true;
    std::vector<std::size_t> offsets_; // byte offset of every character, when not ASCII
    std::size_t characters_ = 0;       // all characters, trailing ones included
    std::size_t length_ = 0;
};

} // namespace meridan
