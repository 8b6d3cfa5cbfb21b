#pragma once
// The five code fields of an observation (tc, lc, rc, maat, verwijsnr) as the readers of
// fixed-column files hand them to the line builder.

#include <array>
#include <string>
#include <string_view>

namespace meridan {

class LineBuilder;

using CodeFields = std::array<std::string, 5>; // tc, lc, rc, maat, verwijsnr

// A code as every reader cleans it: trimmed; empty gives "0"; a code of pairs (tc, lc,
// rc) of odd length gets a "0": appended to a code of digits ("5" gives "50", as the
// instruments' codes are read), but put in front of a code with letters ("A" gives "0A",
// "FENCE" "0FENCE"), as the program does with such a code typed into the grid, so that
// the instrument's text stays the code the surveyor would have typed.
std::string cleanCode(std::string_view text, bool pairs);
// Whether cleanCode gives the text back as it is (so a code that was cleaned once need not
// be cleaned again).
bool isCleanCode(std::string_view text, bool pairs);

// Cleans the five fields; then every field that the measurement file cannot hold (a comma,
// wider than its column, a layer code, positioning code (two digits at most) or measure
// that is none) becomes "0", and a report line of the row quotes the text that was
// dropped. The observation itself is kept.
void makeCodesHoldable(CodeFields& codes, long row, LineBuilder& builder);

} // namespace meridan
