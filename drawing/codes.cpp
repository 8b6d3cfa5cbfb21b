#include "drawing/codes.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace meridan {
namespace {

// The leading decimal number of a text: an optional sign, digits, a point and digits;
// reading stops at the first other character ("5." is 5, ".3" is 0.3, "0A" is 0).
double leadingDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0.0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = value * 10.0 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value += (text[i++] - '0') * scale;
            scale /= 10.0;
        }
    }
    return negative ? -value : value;
}

std::string trimmedCode(const CCal& record) { return trimText(record.tc); }

// The positioning codes of points only, and of line points and blocks.
constexpr std::array kStationCodes{35, 39, 45, 46, 47, 48, 49, 81, 82, 83, 84, 88, 89};
constexpr std::array kPointCodes{51, 52, 54, 55, 56, 58, 59, 71, 72, 74, 75, 76, 78, 79, 85};

template <std::size_t N>
bool contains(const std::array<int, N>& codes, int rc)
{
    return std::find(codes.begin(), codes.end(), rc) != codes.end();
}

// "0", "00" or empty: a point that is only computed, never drawn.
bool isPointOnlyCode(std::string_view tc) { return tc.find_first_not_of('0') == std::string_view::npos; }

// Catalogue numbers of the reasons of checkLineCodes.
enum Reason : int {
    kDoubleStart = 1110,
    kArcNotCompleted = 1111,
    kCircleClosed = 1112,
    kRectangleClosed = 1113,
    kLineClosed = 1114,
    kBeginArcMissing = 1115,
    kMiddleArcMissing = 1116,
    kRectangleSequence = 1117,
    kCircleAlreadyClosed = 1118,
    kLineAlreadyClosed = 1120,
    kCloseAfterPoint = 1121,
    kCloseAfterSegment = 1122,
    kStartNotContinued = 1123,
    kThirdPointMissing = 1124,
    kStartMissing = 1125,
};

// The reason why a point with action `action` may not follow the points with actions
// `previous` and `beforePrevious` of the same line ('\0' for none), or nothing.
std::optional<int> lineCodeError(char action, char previous, char beforePrevious)
{
    const bool none = previous == '\0';
    // After a closed circle, rectangle or line, only a new start or a close may follow.
    auto closedShape = [previous]() -> std::optional<int> {
        switch (previous) {
        case '3': return kCircleClosed;
        case '4': return kRectangleClosed;
        case '-': return kLineClosed;
        default: return std::nullopt;
        }
    };
    switch (action) {
    case '.':
        if (previous == '.')
            return kDoubleStart;
        if (previous == '1')
            return kArcNotCompleted;
        return std::nullopt;
    case '0':
        if (none)
            return kStartMissing;
        if (previous == '1')
            return kArcNotCompleted;
        return closedShape();
    case '1':
        if (none)
            return kStartMissing;
        if (previous == '1')
            return kArcNotCompleted;
        if (previous == '2')
            return kBeginArcMissing;
        return closedShape();
    case '2':
    case '3':
        if (previous != '1')
            return kMiddleArcMissing;
        return std::nullopt;
    case '4':
        if (!(beforePrevious == '.' && previous == '0'))
            return kRectangleSequence;
        return std::nullopt;
    case '-':
        if (none)
            return kStartMissing;
        if (previous == '1')
            return kThirdPointMissing;
        if (previous == '3')
            return kCircleAlreadyClosed;
        if (previous == '-')
            return kLineAlreadyClosed;
        if (previous == '.')
            return kCloseAfterPoint;
        if (previous == '0' && beforePrevious == '.')
            return kCloseAfterSegment;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The warning of a failed check; the editor's cursor goes to the record's line.
void reportAtRecord(const std::string& text, const CCal& record)
{
    warning(text);
    host().showRow(record.linenr);
}

bool failLineCode(const CCal& offending, int reason, const CCal* previous)
{
    std::string text = msgText(1035) + numberText(offending.puntnr) + "." + kCrLf + msgText(reason) + ".";
    if (previous)
        text += kCrLf + msgText(1096) + numberText(previous->puntnr) + ".";
    reportAtRecord(text, offending);
    return false;
}

} // namespace

double objectCodeValue(std::string_view tc)
{
    if (tc.empty())
        return 0.0;
    const char last = tc.back();
    if (static_cast<unsigned char>(last) <= 64)
        return leadingDecimal(tc);
    std::string replaced(tc.substr(0, tc.size() - 1));
    replaced += std::to_string(codeDigitValue(last) % 10 + 1);
    return leadingDecimal(replaced);
}

double codeClassValue(std::string_view tc, bool alphanumeric)
{
    if (!alphanumeric || tc.empty())
        return leadingDecimal(tc);
    std::string read(1, tc.front());
    read += std::to_string(codeDigitValue(tc.back())).front();
    return leadingDecimal(read);
}

bool codeCombinationAllowed(double classValue, int rc, bool blockAvailable)
{
    if (classValue == 0.0)
        return contains(kStationCodes, rc);
    if (classValue < 50.0)
        return contains(kPointCodes, rc);
    if (classValue <= 99.0)
        return contains(kPointCodes, rc) || (blockAvailable && (rc == 82 || rc == 83));
    return true;
}

bool checkLineCodes(std::span<const CCal> records)
{
    // One pass keeps the state of every line at once; the lines are judged in the order
    // of their identifiers, so the first error of the lowest identifier is the one shown.
    struct LineState {
        char previous = '\0';
        char beforePrevious = '\0';
        const CCal* previousRecord = nullptr;
        const CCal* offending = nullptr;
        int reason = 0;
    };
    const int identifiers = alphanumericObjectCodes() ? 35 : 9;
    std::array<LineState, 36> lines{};
    for (const CCal& record : records) {
        if (!record.enabled)
            continue;
        const std::string tc = trimmedCode(record);
        if (tc.empty())
            continue;
        const int identifier = codeDigitValue(tc.back());
        if (identifier < 1 || identifier > identifiers || !(objectCodeValue(tc) < 50.0))
            continue;
        LineState& line = lines[static_cast<std::size_t>(identifier)];
        if (line.offending)
            continue;
        const char action = tc.front();
        if (const auto reason = lineCodeError(action, line.previous, line.beforePrevious)) {
            line.offending = &record;
            line.reason = *reason;
            continue;
        }
        line.beforePrevious = line.previous;
        line.previous = action;
        line.previousRecord = &record;
    }
    for (int identifier = 1; identifier <= identifiers; ++identifier) {
        const LineState& line = lines[static_cast<std::size_t>(identifier)];
        if (line.offending)
            return failLineCode(*line.offending, line.reason, line.previousRecord);
        // A line may not end on a lone start or on an arc middle point; the last point
        // is then both the offending and the conflicting one.
        if (line.previous == '.')
            return failLineCode(*line.previousRecord, kStartNotContinued, line.previousRecord);
        if (line.previous == '1')
            return failLineCode(*line.previousRecord, kThirdPointMissing, line.previousRecord);
    }
    return true;
}

bool checkCodeCombinations(std::span<const CCal> records)
{
    const bool alphanumeric = alphanumericObjectCodes();
    const Settings& current = settings();
    for (const CCal& record : records) {
        if (!record.enabled)
            continue;
        const std::string tc = trimmedCode(record);
        const double classValue = codeClassValue(tc, alphanumeric);
        const bool isBlock = classValue >= 50.0 && classValue <= 99.0;
        const int block = static_cast<int>(classValue);
        const bool available = isBlock && current.blockSettingsValid && BlockList::isBlockNumber(block) &&
                               current.blocks.entry(block).inProfiel;
        if (codeCombinationAllowed(classValue, record.rc, available))
            continue;
        // The conversion gives every measured point a record of its own with object code
        // "00" and the point's positioning code, beside the records of its drawing codes.
        if (isPointOnlyCode(tc) && contains(kPointCodes, record.rc))
            continue;
        if (isBlock && (record.rc == 82 || record.rc == 83))
            reportAtRecord(msgText(1179) + numberText(record.puntnr) + "." + kCrLf + msgText(1180), record);
        else
            reportAtRecord(msgText(1049) + numberText(record.puntnr) + ".", record);
        return false;
    }
    return true;
}

} // namespace meridan
