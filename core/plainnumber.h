#pragma once
// The quick reading of the plain numbers that fill every record line: "[-]ddd[.ddd]" with
// blanks (characters of code 32 or less) around it and digits on both sides of a point.
// Whatever else a field holds (".5", "5.", a sign alone, twenty digits) is left to the
// general readers of core/formats.h, which give the same value for every text read here.

#include <cstdint>

namespace meridan {

struct PlainNumber {
    bool negative = false;
    std::uint64_t digits = 0; // every digit, the point left out
    int count = 0;            // of digits
    int decimals = 0;         // digits after the point
};

// Reads a plain number from `p` on and the blanks behind it; returns where it stopped, or
// nullptr when the text there is not a plain number of at most 19 digits. The caller decides
// whether what follows (the end, a comma) ends the field.
inline const char* scanPlainNumber(const char* p, const char* end, PlainNumber& number)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    const auto digitValue = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; };
    while (p != end && blank(*p))
        ++p;
    if (p != end && *p == '-') {
        number.negative = true;
        ++p;
    }
    const char* const first = p;
    std::uint64_t digits = 0;
    for (unsigned d; p != end && (d = digitValue(*p)) <= 9; ++p)
        digits = digits * 10 + d;
    const auto before = static_cast<int>(p - first);
    int decimals = 0;
    if (p != end && *p == '.') {
        const char* const firstDecimal = ++p;
        for (unsigned d; p != end && (d = digitValue(*p)) <= 9; ++p)
            digits = digits * 10 + d;
        decimals = static_cast<int>(p - firstDecimal);
        if (decimals == 0)
            return nullptr;
    }
    const int count = before + decimals;
    if (before == 0 || count > 19)
        return nullptr;
    while (p != end && blank(*p))
        ++p;
    number.digits = digits;
    number.count = count;
    number.decimals = decimals;
    return p;
}

// The value of a plain number as an int: up to 9 digits and no decimals, which always fit.
inline bool plainIntegerValue(const PlainNumber& number, int& value)
{
    if (number.decimals != 0 || number.count > 9)
        return false;
    const auto magnitude = static_cast<int>(number.digits);
    value = number.negative ? -magnitude : magnitude;
    return true;
}

// The value of a plain number as a double: digits up to 2^53 and a power of ten up to 10^22
// are exact doubles, so one division gives the correctly rounded value, as the general
// reader does. "-0" is minus zero.
inline bool plainRealValue(const PlainNumber& number, double& value)
{
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (number.digits > (std::uint64_t{1} << 53))
        return false;
    const double magnitude = static_cast<double>(number.digits) / kTens[number.decimals];
    value = number.negative ? -magnitude : magnitude;
    return true;
}

} // namespace meridan
