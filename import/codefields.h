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

// Whether a measurement row holds the cleaned `code` in field `field` (0 tc ... 4
// verwijsnr): no comma; an object code of at most 8 characters, each a digit, "." or "-"
// (or a capital with alphanumeric object codes), whatever its pairs mean; layer codes; a positioning code of two
// digits at most; a measure and a reference that are numbers of their columns.
bool codeHoldable(std::size_t field, const std::string& code);

// The one rule of every reader: the import's code table (import/codetable.h), when it has
// one, codes the row from its description first; then the five fields are cleaned, and
// every field that the measurement row cannot hold becomes "0". One report line of the
// row quotes the texts dropped, and the line builder keeps them for the row's point in the
// job's .attr file. The observation itself is kept.
void makeCodesHoldable(CodeFields& codes, long row, LineBuilder& builder);

} // namespace meridan
