#pragma once
// Reading the leading numeric part of a text, as instrument files need it: a field such as
// "00001234", "+0000+000" or "12.5abc" is read up to the first character that cannot
// continue the number, and a text that does not start with a number reads as 0.

#include <cstdint>
#include <optional>
#include <string_view>

namespace meridan {

// Leading blanks, an optional sign, digits and at most one "." followed by digits.
// "." is the decimal separator whatever the locale. "abc" gives 0; "-12.5x" gives -12.5.
double leadingReal(std::string_view text);

// Leading blanks, an optional sign and digits; anything after them is ignored.
// Saturates at the limits of long rather than wrapping.
long leadingInteger(std::string_view text);

// True when the text is not empty and every character is a digit 0-9.
bool allDigits(std::string_view text);

// The value of a text of 1 to 19 characters that are all digits 0-9 (so it fits 64 bits);
// empty for any other text. Reads eight digits at a time.
std::optional<std::uint64_t> digitsValue(std::string_view text);

} // namespace meridan
