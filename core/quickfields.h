#pragma once
// The quick way of appendField (core/formats.h) for writers of many record lines: a number
// field written straight into a character buffer rather than appended to a string.
//
// Each writes exactly the text appendField appends, right-aligned in `width` characters
// from `at`, and returns its end. It returns nullptr when the quick way does not apply (a
// width above kMaxWidth, a number longer than its field, a value that needs the general
// rounding): the caller then appends the field with appendField. Either way the
// kRoom characters from `at` may have been written.

#include <cstdint>

namespace meridan::quickfields {

inline constexpr int kMaxWidth = 16;
inline constexpr int kRoom = 32;

char* put(char* at, std::int64_t value, int width);
char* put(char* at, double value, int width, int decimals);

} // namespace meridan::quickfields
