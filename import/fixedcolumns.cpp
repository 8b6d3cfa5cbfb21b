/*
 * Cuts 1-based character columns out of a line held as UTF-8 bytes. assign scans the line once:
 * for a pure-ASCII line, character and byte positions coincide; otherwise it records where each
 * character starts, skipping UTF-8 continuation bytes. at, trimmed and from all reach bytes
 * through byteOffset, which clamps any position past the end to the line's size.
 */
#include "import/fixedcolumns.h"

#include "core/formats.h"

#include <algorithm>

namespace meridan {

void FixedColumns::assign(std::string_view line)
{
    line_ = line;
    ascii_ = std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    offsets_.clear();
    if (ascii_) {
        characters_ = line.size();
    } else {
        for (std::size_t i = 0; i < line.size(); ++i)
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
                offsets_.push_back(i);
        characters_ = offsets_.size();
    }
    // Blanks and control characters are single bytes, so each trailing one is a character.
    std::size_t trailing = 0;
    // The loop stops at the first byte above 32, so a fully blank line gets length 0.
    while (trailing < line.size() && static_cast<unsigned char>(line[line.size() - 1 - trailing]) <= 32)
        ++trailing;
    length_ = characters_ - trailing;
}

std::size_t FixedColumns::byteOffset(std::size_t character) const
{
    if (ascii_)
        return std::min(character, line_.size());
    return character < offsets_.size() ? offsets_[character] : line_.size();
}

std::string_view FixedColumns::at(std::size_t start, std::size_t count) const
{
    if (start == 0 || start > characters_)
        return {};
    const std::size_t first = byteOffset(start - 1);
    // Testing count against characters_ first keeps start - 1 + count from wrapping on a huge
    // count. Example: "ab€ " has offsets {0,1,2,5}, so at(3,1) takes bytes 2 to 5, the three bytes
    // of "€".
    const std::size_t last = count > characters_ ? line_.size() : byteOffset(start - 1 + count);
    return line_.substr(first, last - first);
}

std::string_view FixedColumns::trimmed(std::size_t start, std::size_t count) const
{
    return trimView(at(start, count));
}

std::string_view FixedColumns::from(std::size_t start) const { return at(start, characters_); }

} // namespace meridan
