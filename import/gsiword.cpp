/*
 * Turns the words of a GSI block into the values a GsiParser keeps across a file, and writes words
 * in the same layout. parseGsiWord picks each word's field by its two-digit index. Angle, distance
 * and coordinate words go through gsiValue, which converts by the units digit and reports flags
 * and data that hold no number. setCoordinate then records whether a number was present. Code
 * words are stored raw, with their sign, until cleanCodes strips them once per code word.
 * gsiBlockHead, gsiBlockText and forEachGsiWord cut a line into its head and words, and
 * appendGsiWord builds words for the writers.
 */
#include "import/gsiword.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/records.h"
#include "import/codefields.h"
#include "import/leadingnumber.h"
#include "import/units.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace meridan {
namespace {

// Messages of this reader's report lines.
constexpr int kMsgWarningRow = 845;        // "Warning: Row nr."
constexpr int kMsgNoCompensator = 846;     // " measured without height-index and/or compensator."
constexpr int kMsgNoHzCorrection = 847;    // " measured without Hz-corrections."
constexpr int kMsgUnitsNine = 848;
constexpr int kMsgUnitsNotANumber = 849;
constexpr int kMsgWordPrefix = 2401;       // ": word "
constexpr int kMsgHoldsNoNumber = 2402;    // " holds no number."
constexpr int kMsgBadSexagesimal = 2403;   // " holds an invalid sexagesimal angle."

// An empty view when `from` lies past the end, so a short word gives empty info or data instead of
// throwing from substr.
std::string_view slice(std::string_view text, std::size_t from, std::size_t count = std::string_view::npos)
{
    return from >= text.size() ? std::string_view{} : text.substr(from, count);
}

// value(first n-k characters) + value(last k characters) / 10^k, both by leading-numeric
// conversion: the data of a word carry k implied decimals. `digits` is the value of the
// whole data when digitsValue could read it (every word of a measurement block): the two
// parts are then its quotient and remainder by 10^k, the same numbers.
template <std::size_t k>
double impliedDecimals(std::string_view data, std::optional<std::uint64_t> digits)
{
    // Indexed by k, so k may be at most 5; the callers use 3, 4 and 5.
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5};
    static constexpr std::uint64_t kUnit[] = {1, 10, 100, 1000, 10000, 100000};
    // Integer part and fraction are converted separately: digits 123456 with k = 3 give 123 + 456
    // / 1000 = 123.456.
    if (digits)
        return static_cast<double>(*digits / kUnit[k]) + static_cast<double>(*digits % kUnit[k]) / kScale[k];
    // Data shorter than k give split 0, so all of the data is taken as the fraction part.
    const std::size_t split = data.size() > k ? data.size() - k : 0;
    return leadingReal(data.substr(0, split)) + leadingReal(data.substr(split)) / kScale[k];
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so text that a replacement just produced is not
    // replaced again in the same call.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

} // namespace

GsiParser::GsiParser(std::function<void(const std::string&)> report) : report_(std::move(report)) {}

void GsiParser::warn(int messageAfterRow)
{
    report_(msgText(kMsgWarningRow) + numberText(row) + msgText(messageAfterRow));
}

void GsiParser::warnText(const std::string& textAfterRow)
{
    report_(msgText(kMsgWarningRow) + numberText(row) + textAfterRow);
}

bool GsiParser::hasAttributes() const
{
    for (const auto& value : values.attributes)
        if (!value.empty())
            return true;
    return false;
}

double GsiParser::gsiValue(std::string_view signAndData, std::string_view info)
{
    // The compensator and correction flags are warned about before the data are checked, so a word
    // whose data hold no number can still give these warnings.
    if (info.size() > 1 && info[1] == '0')
        warn(kMsgNoCompensator);
    if (info.size() > 2 && info[2] == '3')
        warn(kMsgNoHzCorrection);

    // The data without their sign character.
    const std::string_view data = slice(signAndData, 1);
    // Dashes or letters where the number should be mean "no value" to the instrument
    // (a height that was not measured); reading them as 0 would invent a value.
    const std::optional<std::uint64_t> digits = digitsValue(data);
    // A run of more than 19 digits also counts as a number; impliedDecimals then reads it by
    // leadingReal, because `digits` is empty.
    lastValueIsNumber_ = digits || (data.size() > 19 && allDigits(data));
    // No units are read for such a word; setCoordinate then marks the field as absent.
    if (!lastValueIsNumber_) {
        report_(msgText(kMsgWarningRow) + numberText(row) + msgText(kMsgWordPrefix) + wordIndexText_.data() +
                msgText(kMsgHoldsNoNumber));
        return 0.0;
    }

    // A missing fourth information character becomes a blank, which gets the "not a number"
    // warning and the value 0.
    const char units = info.size() > 3 ? info[3] : ' ';
    int digit = -1;
    // A units position holding '.' or '-' is read like units 0.
    if (units >= '0' && units <= '9')
        digit = units - '0';
    else if (units == '.' || units == '-')
        digit = 0;
    else {
        warn(kMsgUnitsNotANumber);
        return 0.0;
    }

    double value = 0.0;
    switch (digit) {
    // Units 0 with data "00012345" give 12.345; units 2 give gon with five decimals, wrapped to
    // one full circle.
    case 0: value = impliedDecimals<3>(data, digits); break;
    case 1: value = impliedDecimals<3>(data, digits) * kFootMetres; break;
    case 2: value = wrapFullCircle(impliedDecimals<5>(data, digits)); break;
    case 3: value = wrapFullCircle(degreesToGon(impliedDecimals<5>(data, digits))); break;
    // With data "01234530", the degrees are "012" and the fraction is "34530": 34 minutes and 53.0
    // seconds.
    case 4: {
        // Sexagesimal degrees DDD.MMSSs: whole degrees, minutes, seconds and tenths.
        const std::size_t split = data.size() > 5 ? data.size() - 5 : 0;
        const std::string_view fraction = data.substr(split);
        bool valid = true;
        const double degrees = sexagesimalDegrees(data.substr(0, split), fraction, valid);
        // The warning does not stop the conversion: the value sexagesimalDegrees returned is still
        // used.
        if (fraction.size() < 5 || !valid)
            report_(msgText(kMsgWarningRow) + numberText(row) + msgText(kMsgWordPrefix) + wordIndexText_.data() +
                    msgText(kMsgBadSexagesimal));
        value = wrapFullCircle(degreesToGon(degrees));
        break;
    }
    // Units 5 to 8 carry four decimals, except units 8, which carry five; units 9 gets its own
    // warning and the value 0.
    case 5: value = wrapFullCircle(milToGon(impliedDecimals<4>(data, digits))); break;
    case 6: value = impliedDecimals<4>(data, digits); break;
    case 7: value = impliedDecimals<4>(data, digits) * kFootMetres; break;
    case 8: value = impliedDecimals<5>(data, digits); break;
    default: warn(kMsgUnitsNine); return 0.0;
    }
    // The sign is applied after conversion and wrapping, so "-" on an angle gives a negative angle
    // that is not wrapped again.
    return !signAndData.empty() && signAndData[0] == '-' ? -value : value;
}

void GsiParser::setCoordinate(double& field, bool& present, std::string_view signAndData, std::string_view info)
{
    field = gsiValue(signAndData, info);
    // `present` is false when the data held no number; the field is then 0.
    present = lastValueIsNumber_;
}

void GsiParser::parseGsiWord(std::string_view word)
{
    // A word not led by two digits is recorded under index -1, once, because unreadWords is a set;
    // an empty word is not recorded.
    if (word.size() < 2 || word[0] < '0' || word[0] > '9' || word[1] < '0' || word[1] > '9') {
        if (!word.empty())
            unreadWords.insert(-1);
        return;
    }
    const int wi = (word[0] - '0') * 10 + (word[1] - '0');
    // NUL-ended so that .data() can be joined into warning texts.
    wordIndexText_ = {word[0], word[1], 0};
    const std::string_view info = slice(word, 2, 4);
    const std::string_view signAndData = slice(word, 6);
    const std::string_view data = slice(signAndData, 1);

    switch (wi) {
    case 11: {
        // The number is in the last 8 characters of sign and data. In GSI8 the sign alone comes
        // before them; in GSI16 the sign and 8 leading data characters do.
        const std::string_view last8 = signAndData.size() > 8 ? signAndData.substr(signAndData.size() - 8) : signAndData;
        const std::string_view before = signAndData.substr(0, signAndData.size() - last8.size());
        const std::size_t significant = data.find_first_not_of('0');
        // All zeros give an empty point id.
        values.pointId.assign(significant == std::string_view::npos ? std::string_view() : data.substr(significant));
        // A point number is at most 8 digits: an id with letters, or with digits beyond
        // the last 8, would otherwise become a different point.
        std::string_view digits = last8;
        // The sign is looked at only when the whole of sign and data fits in 8 characters.
        const bool negative = before.empty() && !digits.empty() && digits[0] == '-';
        if (before.empty() && !digits.empty() && (digits[0] == '+' || digits[0] == '-'))
            digits.remove_prefix(1);
        // Nearly always digits, read at once; anything else by leading-numeric conversion.
        const std::optional<std::uint64_t> number = digitsValue(digits);
        // Data "0000000000001234" give puntnr 1234 and a usable id; with "0000000100001234",
        // puntnr is still 1234, but the nonzero digit before the last 8 makes the id unusable.
        if (number)
            values.puntnr = negative ? -static_cast<long>(*number) : static_cast<long>(*number);
        else
            values.puntnr = leadingInteger(last8);
        const std::string_view beforeData = slice(before, 1);
        values.pointIdUsable = number && beforeData.find_first_not_of('0') == std::string_view::npos;
        break;
    }
    // Words 12 and 13 keep their sign character along with the data.
    case 12: values.instrumentId = std::string(signAndData); break;
    case 13: values.instrumentType = std::string(signAndData); break;
    case 21: setCoordinate(values.hz, values.hasHz, signAndData, info); break;
    case 22: setCoordinate(values.V, values.hasV, signAndData, info); break;
    case 31: setCoordinate(values.sd, values.hasSd, signAndData, info); break;
    // Words 41-45 and 72-76 fill the same five code fields; only 41-45 set codeWord. The field
    // keeps its sign until cleanCodes runs.
    case 41: case 42: case 43: case 44: case 45:
        values.codes[static_cast<std::size_t>(wi - 41)] = std::string(signAndData);
        values.codeRaw[static_cast<std::size_t>(wi - 41)] = true;
        values.codeWord = true;
        codesCleaned_ = false;
        break;
    case 46: case 47: case 48: case 49:
        // Words 46-49 and 77-80 share the four attribute fields, taken without sign and leading
        // zeros.
        values.attributes[static_cast<std::size_t>(wi - 46)] = stripLeadingZeros(data);
        break;
    case 51: {
        // Sign and data "+0000000000120003" give ppm 12 and mm 3; units '6' in the information
        // characters make this 0.3.
        const std::size_t split = signAndData.size() > 4 ? signAndData.size() - 4 : 0;
        values.ppm = leadingInteger(signAndData.substr(0, split));
        const std::string_view millimetres = signAndData.substr(split);
        const std::optional<std::uint64_t> digits = digitsValue(millimetres);
        values.mm = digits ? static_cast<double>(*digits) : leadingReal(millimetres);
        if (slice(info, 3, 1) == "6")
            values.mm /= 10.0;
        break;
    }
    case 58: values.mm = leadingReal(signAndData) * 10.0; break;
    case 59: values.ppm = leadingInteger(signAndData); break;
    case 72: case 73: case 74: case 75: case 76:
        values.codes[static_cast<std::size_t>(wi - 72)] = std::string(signAndData);
        values.codeRaw[static_cast<std::size_t>(wi - 72)] = true;
        codesCleaned_ = false;
        break;
    case 77: case 78: case 79: case 80:
        values.attributes[static_cast<std::size_t>(wi - 77)] = stripLeadingZeros(data);
        break;
    case 81: setCoordinate(values.x, values.hasX, signAndData, info); break;
    case 82: setCoordinate(values.y, values.hasY, signAndData, info); break;
    case 83:
        setCoordinate(values.z, values.hasZ, signAndData, info);
        // The height is set to kUnknownHeight instead of the 0 gsiValue gave, so a dashed height
        // is not taken as zero.
        if (!values.hasZ)
            values.z = kUnknownHeight; // a height the instrument did not measure stays unknown
        break;
    default:
        // Indices are 0-99 here, within the 100 flags, and each index enters unreadWords only
        // once.
        if (!unreadSeen_[static_cast<std::size_t>(wi)]) {
            unreadSeen_[static_cast<std::size_t>(wi)] = true;
            unreadWords.insert(wi);
        }
        break;
    }
}

void GsiParser::cleanCodes()
{
    if (codesCleaned_)
        return; // no code word since the last cleaning: most blocks of a file
    for (std::size_t i = 0; i < values.codes.size(); ++i) {
        std::string& code = values.codes[i];
        // tc, lc and rc (indices 0-2) are the fields cleaned in pairs.
        const bool pairs = i <= kRc;
        // A raw field loses its sign character and leading zeros before cleanCode. A field that is
        // no longer raw and already clean is left as it is, so a code that carryOverCode rewrote
        // keeps its form.
        if (values.codeRaw[i]) {
            code = stripLeadingZeros(slice(code, 1));
            values.codeRaw[i] = false;
        } else if (isCleanCode(code, pairs)) {
            continue; // as it was cleaned for an earlier block
        }
        code = cleanCode(code, pairs);
    }
    codesCleaned_ = true;
}

std::string GsiParser::carryOverCode(std::string code)
{
    // Only "." and a 1 or 2 followed by a digit change: most codes go through as they are.
    bool changes = false;
    // A quick scan that leaves most codes untouched and uncopied.
    for (std::size_t i = 0; i < code.size() && !changes; ++i)
        changes = code[i] == '.' ||
                  ((code[i] == '1' || code[i] == '2') && i + 1 < code.size() && code[i + 1] >= '0' && code[i + 1] <= '9');
    if (!changes)
        return code;
    // Each replacement keeps the length of the code. Within one d, "2d" is rewritten before "1d",
    // so a "2d" just made from "1d" is not turned into "0d" in the same step: "15" gives "25", and
    // "25" gives "05".
    replaceAll(code, ".", "0");
    for (char d = '0'; d <= '9'; ++d) {
        const char two[2] = {'2', d}, one[2] = {'1', d}, zero[2] = {'0', d};
        replaceAll(code, std::string_view(two, 2), std::string_view(zero, 2));
        replaceAll(code, std::string_view(one, 2), std::string_view(two, 2));
    }
    return code;
}

bool appendGsiWord(std::string& block, std::string_view indexAndInfo, char sign, std::uint64_t digits,
                   std::size_t width)
{
    // Twenty characters hold the largest 64-bit unsigned value, so to_chars cannot run out of
    // room.
    char text[20];
    const auto end = std::to_chars(text, text + sizeof text, digits).ptr;
    return appendGsiWord(block, indexAndInfo, sign, std::string_view(text, static_cast<std::size_t>(end - text)),
                         width);
}

bool appendGsiWord(std::string& block, std::string_view indexAndInfo, char sign, std::string_view data,
                   std::size_t width)
{
    // Refused, not cut short, and nothing is appended.
    if (data.size() > width)
        return false;
    block += indexAndInfo;
    block += sign;
    // Data 1234 with width 8 and sign '+' give "+00001234".
    block.append(width - data.size(), '0');
    block += data;
    return true;
}

GsiBlockHead gsiBlockHead(std::string_view line)
{
    const std::string_view block = !line.empty() && line[0] == '*' ? line.substr(1) : line;
    // Nearly always digits, read at once; anything else by leading-numeric conversion.
    const auto number = [](std::string_view text) {
        const std::optional<std::uint64_t> digits = digitsValue(text);
        return digits ? static_cast<long>(*digits) : leadingInteger(text);
    };
    GsiBlockHead head;
    const std::string_view typeAndRow = slice(block, 0, 6);
    // A head of six digits such as "110001" gives type 11 and row 1 by one quotient and remainder.
    if (const auto digits = typeAndRow.size() == 6 ? digitsValue(typeAndRow) : std::nullopt) {
        head.type = static_cast<int>(*digits / 10000);
        head.row = static_cast<long>(*digits % 10000);
        return head;
    }
    // Otherwise type and row are each read from their own characters.
    head.type = static_cast<int>(number(slice(block, 0, 2)));
    head.row = number(slice(block, 2, 4));
    return head;
}

std::string_view gsiBlockText(std::string_view line)
{
    if (!line.empty() && line[0] == '*')
        line.remove_prefix(1);
    // Drops blanks, CR, LF and any other character with a code of 32 or less.
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32)
        line.remove_suffix(1);
    return line;
}

std::vector<std::string_view> gsiWords(std::string_view block)
{
    std::vector<std::string_view> words;
    forEachGsiWord(block, [&words](std::string_view word) {
        words.push_back(word);
        // Returns true so that every word of the block is collected.
        return true;
    });
    return words;
}

} // namespace meridan
