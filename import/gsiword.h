#pragma once
// Leica GSI words. A block (one line) is a sequence of words separated by single blanks;
// a word is the word index (2 digits), four information characters (the 2nd is the
// index/compensator flag, the 3rd the correction flag, the 4th the units digit), a sign
// and 8 (GSI8) or 16 (GSI16) data characters.
//
// GsiParser keeps, across a whole file, the current value of every field a word can set;
// a field keeps its value until a word sets it again.

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

inline constexpr std::size_t kGsi8WordLength = 15;
inline constexpr std::size_t kGsi16WordLength = 23;

// Block types the readers know.
inline constexpr int kGsiMeasurementBlock = 11;
inline constexpr int kGsiCodeBlock = 41;

// Code fields 1-5 as they are passed to the line builder.
enum GsiCode { kTc = 0, kLc, kRc, kMaat, kVerwijsnr };

struct GsiValues {
    long puntnr = 0;
    // The point id as written, without sign and leading zeros; `pointIdUsable` is false
    // when it is not a number of at most 8 digits (letters, or digits beyond the 8th).
    std::string pointId;
    bool pointIdUsable = true;

    std::string instrumentId;   // word 12, kept but not written
    std::string instrumentType; // word 13, kept but not written

    // Angles in gon, distances and coordinates in metres.
    double hz = 0.0, V = 0.0, sd = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
    bool hasHz = false, hasV = false, hasSd = false;
    bool hasX = false, hasY = false, hasZ = false;

    // tc, lc, rc, maat, verwijsnr. `codeRaw` is true while a field still holds the sign and
    // data of its word (not yet cleaned).
    std::array<std::string, 5> codes;
    std::array<bool, 5> codeRaw{};
    bool codeWord = false; // a word 41-45 was read since the last measurement block

    // Attributes 1-4 of the pending attribute record; empty texts are unset.
    std::array<std::string, 4> attributes;

    long ppm = 0;    // parts per million
    double mm = 0.0; // additive constant, mm
};

class GsiParser {
public:
    // Report lines (without line end) go to `report`.
    explicit GsiParser(std::function<void(const std::string&)> report);

    GsiValues values;
    // Row number of the block being read: it is quoted in warnings.
    long row = 0;
    // Word indices that were met but that no field takes (reported once per file).
    std::set<int> unreadWords;

    // Applies one word to the current values.
    void parseGsiWord(std::string_view word);

    // The value of a word by its units digit: metres, feet (converted to metres), gon, or
    // degrees and mil (converted to gon). `info` is the word's characters 3-6 and
    // `signAndData` its characters from 7 on. Adds warnings for the word's flags, an
    // unknown units digit and data that hold no number to the report.
    double gsiValue(std::string_view signAndData, std::string_view info);

    // Last value given by gsiValue held a number (data of digits only).
    bool lastValueIsNumber() const { return lastValueIsNumber_; }

    // Clears the pending attribute record.
    void clearAttributes() { values.attributes = {}; }
    bool hasAttributes() const;

    // Cleans the five code fields for a measurement record: a field that still holds its
    // word's sign and data loses the sign and its leading zeros, an empty field becomes "0",
    // and tc, lc and rc of odd length get a "0" appended. Fields are cleaned again only
    // after a code word: a caller that changes a cleaned field itself keeps it clean (as
    // carryOverCode does: same length, no blanks added).
    void cleanCodes();

    // Rewrites a carried-over object code: "." becomes "0", then for each digit d in
    // ascending order "2d" becomes "0d" and "1d" becomes "2d" (15 -> 25 -> 05).
    static std::string carryOverCode(std::string code);

private:
    void warn(int messageAfterRow);
    void warnText(const std::string& textAfterRow);
    void setCoordinate(double& field, bool& present, std::string_view signAndData, std::string_view info);

    std::function<void(const std::string&)> report_;
    bool lastValueIsNumber_ = true;
    bool codesCleaned_ = false; // no code word was read since cleanCodes
    std::array<char, 3> wordIndexText_{}; // of the word being parsed, for warnings (NUL-ended)
    std::array<bool, 100> unreadSeen_{}; // the word indices in unreadWords
};

// Appends one word as an instrument reads it: the word index and the four information
// characters (`indexAndInfo`, six characters), the sign and `digits` zero-padded to
// `width` (8 in GSI8, 16 in GSI16). False, and nothing appended, when `digits` needs more
// than `width` characters: a shortened number would be another number.
bool appendGsiWord(std::string& block, std::string_view indexAndInfo, char sign, std::uint64_t digits,
                   std::size_t width);
// The same for data given as text (a point id with letters).
bool appendGsiWord(std::string& block, std::string_view indexAndInfo, char sign, std::string_view data,
                   std::size_t width);

// Type (characters 1-2) and row number (characters 3-6) of a block, by leading-numeric
// conversion (text that is not a number gives 0). The leading "*" of GSI16 is removed first.
struct GsiBlockHead {
    int type = 0;
    long row = 0;
};
GsiBlockHead gsiBlockHead(std::string_view line);

// The line without a leading "*" and without trailing blanks and line-end characters.
std::string_view gsiBlockText(std::string_view line);

// The words of a block cut at each blank. A trailing blank is no word; two adjacent blanks
// give an empty word (which a measurement block refuses).
std::vector<std::string_view> gsiWords(std::string_view block);
// The same words handed one by one to `word`, which returns false to stop.
template <typename WordFunction>
void forEachGsiWord(std::string_view block, WordFunction&& word)
{
    if (block.empty())
        return;
    for (std::size_t start = 0;;) {
        const std::size_t blank = block.find(' ', start);
        if (!word(block.substr(start, blank == std::string_view::npos ? blank : blank - start)))
            return;
        if (blank == std::string_view::npos || blank + 1 == block.size())
            return; // a trailing blank ends the block, it starts no word
        start = blank + 1;
    }
}

} // namespace meridan
