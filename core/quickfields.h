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
#include <cstring>

namespace meridan::quickfields {

inline constexpr int kMaxWidth = 16;
inline constexpr int kRoom = 32;

char* put(char* at, std::int64_t value, int width);
// A number other than zero (zero too, but put() writes it without a call).
char* putNumber(char* at, double value, int width, int decimals);

inline char* put(char* at, double value, int width, int decimals)
{
    if (value == 0 && decimals >= 0 && decimals <= 14 && width <= kMaxWidth) {
        // Most record fields are zero: "0", "0.0", ... "0.00000000000000" in two stores (the
        // second may reach beyond the field's end; what follows overwrites it).
        const int length = decimals > 0 ? decimals + 2 : 1;
        if (length > width)
            return nullptr;
        std::memcpy(at, "                ", kMaxWidth);
        std::memcpy(at + width - length, "0.00000000000000", 16);
        return at + width;
    }
    return putNumber(at, value, width, decimals);
}

} // namespace meridan::quickfields
