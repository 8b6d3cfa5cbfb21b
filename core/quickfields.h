#pragma once
// The quick way of appendField (core/formats.h) for writers of many record lines: a number
// field written straight into a character buffer rather than appended to a string.
//
// Each writes exactly the text appendField appends, right-aligned in `width` characters
// from `at`, and returns its end. It returns nullptr when the quick way does not apply (a
// width above kMaxWidth, a number longer than its field, a value that needs the general
// rounding): the caller then appends the field with appendField. Either way the
// kRoom characters from `at` may have been written.
//
// The common fields are written here, inline, without a call: a record writer lays down a
// line of a dozen numbers for every record of a file.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace meridan::quickfields {

inline constexpr int kMaxWidth = 16;
inline constexpr int kRoom = 32;

// 10^0 ... 10^19, every power of ten below 2^64.
inline constexpr std::array<std::uint64_t, 20> kPowersOf10 = [] {
    std::array<std::uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// "00" to "99", for writing two digits at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

inline constexpr char kBlanks[kMaxWidth + 1] = "                ";

// Writes the digits of `value` (one for 0) so that they end at `end`; returns where they
// start.
[[gnu::always_inline]] inline char* writeDigitsBackwards(char* end, std::uint64_t value)
{
    const auto pairAt = [](char* to, std::uint32_t twoDigits) { std::memcpy(to, &kDigitPairs[2 * twoDigits], 2); };
    // Four digits at a time down to the last four, which most numbers of a record line
    // (point numbers, angles, distances) do not exceed: those in 32-bit arithmetic.
    for (; value >= 10000; value /= 10000) {
        const auto four = static_cast<std::uint32_t>(value % 10000);
        end -= 4;
        pairAt(end, four / 100);
        pairAt(end + 2, four % 100);
    }
    auto rest = static_cast<std::uint32_t>(value);
    if (rest >= 100) {
        end -= 2;
        pairAt(end, rest % 100);
        rest /= 100;
    }
    if (rest >= 10) {
        end -= 2;
        pairAt(end, rest);
    } else {
        *--end = static_cast<char>('0' + rest);
    }
    return end;
}

// Writes the fixed text of `units` (units of 10^-decimals, at most 20 decimals) so that it
// ends at `end`, as appendField writes it: at least one digit before the point, no "-"
// before a zero. Returns where the text starts; it takes at most 23 characters. The usual
// decimals of a record line (0-4) are written without a loop.
[[gnu::always_inline]] inline char* writeFixedBackwards(char* end, std::uint64_t units, int decimals, bool negative)
{
    const bool minus = negative && units != 0;
    char* p = end;
    std::uint64_t whole = units;
    const auto pairAt = [](char* to, std::uint64_t twoDigits) { std::memcpy(to, &kDigitPairs[2 * twoDigits], 2); };
    // Three or four decimals are worked out in 32-bit arithmetic, the cheaper.
    switch (decimals) {
    case 0:
        break;
    case 1:
        p -= 2;
        whole = units / 10;
        p[1] = static_cast<char>('0' + units % 10);
        break;
    case 2:
        p -= 3;
        whole = units / 100;
        pairAt(p + 1, units % 100);
        break;
    case 3: {
        p -= 4;
        whole = units / 1000;
        const auto rest = static_cast<std::uint32_t>(units % 1000);
        p[1] = static_cast<char>('0' + rest / 100);
        pairAt(p + 2, rest % 100);
        break;
    }
    case 4: {
        p -= 5;
        whole = units / 10000;
        const auto rest = static_cast<std::uint32_t>(units % 10000);
        pairAt(p + 1, rest / 100);
        pairAt(p + 3, rest % 100);
        break;
    }
    default: // the decimals two at a time from the last
        int remaining = decimals;
        for (; remaining >= 2; remaining -= 2, whole /= 100) {
            p -= 2;
            pairAt(p, whole % 100);
        }
        if (remaining > 0) {
            *--p = static_cast<char>('0' + whole % 10);
            whole /= 10;
        }
        --p;
        break;
    }
    if (decimals > 0)
        *p = '.';
    p = writeDigitsBackwards(p, whole);
    if (minus)
        *--p = '-';
    return p;
}

// The value rounded half away from zero to `decimals` decimals, in units of 10^-decimals,
// read straight from the binary value, as appendField rounds it (15 significant digits
// first, then half away from zero), when the value lies so far from a half unit that those
// digits could not round the other way: they differ from the value by at most 5e-15 of it,
// and the product by 10^decimals adds one rounding of 1.2e-16 of it. False near a half unit
// (the ties), for more than 9 decimals, and outside 1e-9 <= |value| with
// |value| * 10^decimals < 1e15 (zero, infinities and NaN included).
[[gnu::always_inline]] inline bool unitsFarFromHalf(double value, int decimals, std::uint64_t& units)
{
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9)
        return false;
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * kScale[decimals];
    if (!(magnitude >= 1e-9 && scaled < 1e15))
        return false;
    const auto whole = static_cast<std::int64_t>(scaled);         // signed: one instruction
    const double fraction = scaled - static_cast<double>(whole); // exact below 2^52
    if (std::fabs(fraction - 0.5) <= scaled * 1e-14)
        return false;
    units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

// Right-aligns `units` (see writeFixedBackwards) in `width` characters from `at`; nullptr
// when the text is longer than `width`.
[[gnu::always_inline]] inline char* putUnits(char* at, std::uint64_t units, int width, int decimals, bool negative)
{
    // The characters left for the whole part, which has at least one digit.
    const int wholeRoom = width - (negative && units != 0 ? 1 : 0) - (decimals > 0 ? decimals + 1 : 0);
    if (wholeRoom < 1)
        return nullptr;
    const int digitRoom = wholeRoom + decimals;
    if (digitRoom < static_cast<int>(kPowersOf10.size()) && units >= kPowersOf10[static_cast<std::size_t>(digitRoom)])
        return nullptr;
    std::memcpy(at, kBlanks, kMaxWidth);
    char* const end = at + width;
    writeFixedBackwards(end, units, decimals, negative);
    return end;
}

// A number other than zero (zero too, but put() writes it without a call), the general way.
char* putNumber(char* at, double value, int width, int decimals);

[[gnu::always_inline]] inline char* put(char* at, std::int64_t value, int width)
{
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int digitRoom = width - (value < 0 ? 1 : 0);
    if (width > kMaxWidth || digitRoom < 1 || magnitude >= kPowersOf10[static_cast<std::size_t>(digitRoom)])
        return nullptr;
    std::memcpy(at, kBlanks, kMaxWidth);
    char* const end = at + width;
    char* const start = writeDigitsBackwards(end, magnitude);
    if (value < 0)
        start[-1] = '-';
    return end;
}

[[gnu::always_inline]] inline char* put(char* at, double value, int width, int decimals)
{
    if (width > kMaxWidth)
        return nullptr;
    if (value == 0) {
        if (decimals < 0 || decimals > 14)
            return putNumber(at, value, width, decimals);
        // Most record fields are zero: "0", "0.0", ... "0.00000000000000" in two stores (the
        // second may reach beyond the field's end; what follows overwrites it).
        const int length = decimals > 0 ? decimals + 2 : 1;
        if (length > width)
            return nullptr;
        std::memcpy(at, kBlanks, kMaxWidth);
        std::memcpy(at + width - length, "0.00000000000000", 16);
        return at + width;
    }
    std::uint64_t units = 0;
    if (unitsFarFromHalf(value, decimals, units))
        return putUnits(at, units, width, decimals, std::signbit(value));
    return putNumber(at, value, width, decimals);
}

} // namespace meridan::quickfields
