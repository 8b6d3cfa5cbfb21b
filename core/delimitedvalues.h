#pragma once
// Reading the comma-or-line-delimited value files of the settings (block settings,
// tree names): every line is split at its commas; a value that starts with a double
// quote runs to the next double quote (commas inside it belong to the value) and the
// quotes are removed; other values are trimmed of blanks and tabs. Blank lines hold
// no value.

#include <string>
#include <string_view>
#include <vector>

namespace meridan {

std::vector<std::string> readDelimitedValues(std::string_view text);

// The parts of a text between its separators, as they stand: "a,,b" gives "a", "", "b";
// an empty text gives one empty part.
std::vector<std::string> splitAt(std::string_view text, char separator);

// The lines of a text without their line ends (CR LF or LF); views into `text`.
std::vector<std::string_view> textLines(std::string_view text);

} // namespace meridan
