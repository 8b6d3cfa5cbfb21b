#include "reduction/conversion.h"

#include "core/catalogue.h"
#include "core/formats.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace meridan {
namespace {

// Positioning codes (rc) the conversion knows.
constexpr int kStation = 35;
constexpr int kStationOther = 39;
constexpr int kDirectionFace1 = 45;
constexpr int kDirection = 46;
constexpr int kDirectionFace2 = 47;
constexpr int kDistanceCheck = 51;
constexpr int kSeriesClose = 55;
constexpr int kReference = 75;
constexpr int kSeriesStart = 81;
constexpr int kSeriesMeasure = 85;
constexpr int kSeriesEnd = 88;

// Flags written into `info`.
constexpr int kFlagDistance = 1307;
constexpr int kFlagRecoding = 1308;
constexpr int kFlagBase = 1310;
constexpr int kFlagMeasure = 1311;
constexpr int kFlagNoDistance = 1313;
constexpr int kFlagConstant = 1867;

// A code pair whose numeric value is below this is a line code (it uses the layer memory).
constexpr int kFirstBlockCode = 50;
constexpr int kLayerMemorySize = 36; // line numbers 1..35; entry 0 unused

// Slots of one measurement, numbered 1 to 7 as the layout of the output describes them:
// 1, 2 reference records of a construction; 3..5 code pairs 1..3; 6 code pair 4 (always
// used); 7 the closing record of a series or the "86" record of a construction.
constexpr int kSlotCount = 7;
constexpr int kFirstPairSlot = 3;
constexpr int kLastPairSlot = 6;
constexpr int kExtraSlot = 7;

struct Slot {
    bool used = false;
    CCal record;
};

struct Direction {
    int32_t number = 0;
    double V = 0; // gon
    double hz = 0; // gon
};

// What a conversion carries from one measurement to the next.
struct RunningState {
    std::array<int32_t, 3> lastPoints{0, 0, 0}; // of records whose rc is not 75, the latest last
    int32_t previousRc = 0;
    int32_t stationNumber = 0;
    int directionCount = 0; // rc 45 records since the last station record
    Direction first;
    Direction second;
    double seriesMeasure = 0;  // maat of the last rc 81
    double seriesConstant = 0; // mm of the last rc 81 or 88
    std::array<std::string, kLayerMemorySize> layers; // per line number; empty when none stored
};

bool oneOf(int32_t rc, std::initializer_list<int32_t> codes)
{
    for (const int32_t code : codes)
        if (rc == code)
            return true;
    return false;
}

// The value of the leading integer of a text ("30" of "30abc"; 0 when there is none).
int64_t leadingInteger(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    int64_t value = 0;
    const bool negative = start < text.size() && text[start] == '-';
    if (negative)
        ++start;
    for (std::size_t i = start; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

int32_t clampToLong(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string integerText(int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A code field cut into four pairs of two characters: trimmed, cut to 8 characters, padded
// with "0".
class CodePairs {
public:
    // `oddLayers`: the layer field as the measurement file holds it, where an odd-length code
    // stands for one with a "0" in front ("5" is layer 05, as the measurement writer puts it
    // on disk).
    explicit CodePairs(std::string_view field, bool oddLayers = false)
    {
        std::string_view code = trimView(field);
        std::size_t at = 0;
        if (oddLayers && code.size() % 2 == 1)
            text_[at++] = '0';
        for (std::size_t i = 0; i < code.size() && at < text_.size(); ++i)
            text_[at++] = code[i];
        while (at < text_.size())
            text_[at++] = '0';
    }

    std::string_view operator[](std::size_t pair) const { return {text_.data() + 2 * pair, 2}; }
    void swap(std::size_t a, std::size_t b)
    {
        std::swap(text_[2 * a], text_[2 * b]);
        std::swap(text_[2 * a + 1], text_[2 * b + 1]);
    }

private:
    std::array<char, 8> text_{};
};

// The number of records a measurement gives, to size the output once: a conversion of a
// million measurements then touches its memory only once. Only a capacity hint: a wrong
// count costs time, never a record.
std::size_t expectedRecords(const CMes& m, const ConversionOptions& options)
{
    if (!options.gps && m.rc == kDirectionFace2)
        return 0;
    const CodePairs tc(m.tc);
    std::size_t count = 1; // the record of code pair 4
    bool drawn = tc[3] != "77";
    for (std::size_t q = 0; q < 3; ++q) {
        if (tc[q] != "00") {
            ++count;
            drawn = drawn || tc[q] != "77";
        }
    }
    if (oneOf(m.rc, {71, 72, 74, 76, 78, 79}))
        count += 2;
    if (oneOf(m.rc, {71, 79}) || (!options.gps && oneOf(m.rc, {kSeriesStart, 84, kSeriesEnd, 89})) ||
        (m.rc == kSeriesMeasure && drawn))
        ++count;
    return count;
}

} // namespace

class MeasurementConverter::Converter {
public:
    Converter(const ConversionOptions& options, std::string& report) : options_(options), report_(report) {}

    void convert(const CMes& m, std::vector<CCal>& records)
    {
        convertOne(m, records);
        rememberPrevious(m);
    }

    void finish()
    {
        report_ += kCrLf;
        report_ += msgText(1540);
        report_ += kCrLf;
    }

private:
    Slot& slot(int number) { return slots_[static_cast<std::size_t>(number - 1)]; }

    void useSlot(int number, const CMes& m)
    {
        Slot& s = slot(number);
        s.used = true;
        s.record.puntnr = m.puntnr;
    }

    void setRc(int from, int to, int32_t rc)
    {
        for (int n = from; n <= to; ++n)
            slot(n).record.rc = rc;
    }

    void flag(int from, int to, int message) { flagText(from, to, msgText(message)); }

    void flagText(int from, int to, const std::string& text)
    {
        for (int n = from; n <= to; ++n)
            slot(n).record.info = text;
    }

    void setReference(int from, int to, const std::string& reference)
    {
        for (int n = from; n <= to; ++n)
            slot(n).record.verwijsnr = reference;
    }

    int firstUsedPairSlot()
    {
        for (int n = kFirstPairSlot; n <= kLastPairSlot; ++n)
            if (slot(n).used)
                return n;
        return kLastPairSlot;
    }

    void line(const std::string& text)
    {
        report_ += text;
        report_ += kCrLf;
    }

    void resetSlots()
    {
        // Copied from an empty record: the texts keep their memory, nothing is built anew.
        static const CCal kEmptyRecord;
        for (Slot& s : slots_) {
            s.used = false;
            s.record = kEmptyRecord;
        }
    }

    void convertOne(const CMes& m, std::vector<CCal>& records);
    void rememberPrevious(const CMes& m);
    bool sameExtensionAsPrevious(const CMes& m) const;
    bool totalStationCodes(const CMes& m);
    void compareFace2(const CMes& m);
    void seriesRecord(const CMes& m, const char* closingCode);
    void constructionCodes(const CMes& m, bool withClosingRecord);
    void referenceRecords(const CMes& m);
    void applyLayerMemory(CCal& record);

    ConversionOptions options_;
    RunningState state_;
    int32_t previousRc_ = 0; // the code of the measurement before the current one
    std::array<Slot, kSlotCount> slots_;
    std::string& report_;
    // The codes of the measurement before, kept when it was an extension (72 or 78): the
    // same extension measured twice in a row is reported.
    struct Extension {
        std::string tc, lc; // trimmed
        double maat = 0;
    };
    std::optional<Extension> previousExtension_;
};

void MeasurementConverter::Converter::rememberPrevious(const CMes& m)
{
    if (oneOf(m.rc, {72, 78}))
        previousExtension_ = Extension{trimText(m.tc), trimText(m.lc), m.maat};
    else
        previousExtension_.reset();
}

bool MeasurementConverter::Converter::sameExtensionAsPrevious(const CMes& m) const
{
    return previousExtension_ && oneOf(m.rc, {72, 78}) && m.rc == previousRc_ && m.maat == previousExtension_->maat &&
           trimView(m.tc) == previousExtension_->tc && trimView(m.lc) == previousExtension_->lc;
}

void MeasurementConverter::Converter::convertOne(const CMes& m, std::vector<CCal>& records)
{
    const int32_t rc = m.rc;
    // Only a measurement the report names needs its label.
    const auto pointText = [this, &m] { return options_.pointIds.label(m.puntnr); };

    // Running points and the previous code.
    if (rc != kReference) {
        state_.lastPoints[0] = state_.lastPoints[1];
        state_.lastPoints[1] = state_.lastPoints[2];
        state_.lastPoints[2] = m.puntnr;
    }
    previousRc_ = state_.previousRc;
    state_.previousRc = rc;

    // The same extension measured twice in a row.
    if (sameExtensionAsPrevious(m))
        line(msgText(1299) + pointText());

    // Code pairs, a "90" moved before the code it belongs to.
    resetSlots();
    CodePairs tc(m.tc);
    CodePairs lc(m.lc, true);
    for (std::size_t p = 3; p >= 1; --p) {
        if (tc[p] == "90" && tc[p - 1] != "00") {
            tc.swap(p, p - 1);
            lc.swap(p, p - 1);
        }
    }
    for (std::size_t q = 0; q < 4; ++q) {
        if (tc[q] == "00" && q != 3)
            continue;
        const int n = kFirstPairSlot + static_cast<int>(q);
        useSlot(n, m);
        slot(n).record.tc = tc[q];
        slot(n).record.lc = lc[q] == "00" ? lc[3] : lc[q];
    }

    bool handled = false;
    if (!options_.gps) {
        if (rc == kDirectionFace2) {
            compareFace2(m);
            return; // a face II reading never reaches the calculation
        }
        handled = totalStationCodes(m);
    }

    std::string reference = trimText(m.verwijsnr);
    if (rc == kReference) {
        setRc(kFirstPairSlot, kLastPairSlot, kReference);
        if (!isInteger(reference)) {
            line(msgText(1306) + pointText());
            reference = "0";
        }
        const int64_t value = leadingInteger(reference);
        if (value != 0)
            setReference(kFirstPairSlot, kLastPairSlot, integerText(value));
        else
            setReference(kFirstPairSlot, kExtraSlot, integerText(state_.lastPoints[2]));
    } else if (oneOf(rc, {72, 74, 76, 78})) {
        constructionCodes(m, false);
    } else if (oneOf(rc, {71, 79})) {
        constructionCodes(m, true);
    } else if (rc == kSeriesMeasure) {
        if (!options_.gps && m.maat != state_.seriesMeasure)
            flag(kFirstPairSlot, kExtraSlot, kFlagMeasure);
        // A point the surveyor coded 86 already carries its height text.
        bool drawn = false;
        bool heightText = false;
        for (int n = kFirstPairSlot; n <= kLastPairSlot; ++n) {
            drawn = drawn || (slot(n).used && slot(n).record.tc != "77");
            heightText = heightText || (slot(n).used && slot(n).record.tc == "86");
        }
        if (drawn && !heightText) {
            useSlot(kExtraSlot, m);
            slot(kExtraSlot).record.tc = "86";
            slot(kExtraSlot).record.lc = slot(kLastPairSlot).record.lc;
        }
        setRc(kFirstPairSlot, kExtraSlot, kSeriesMeasure);
    } else if (rc == 82 || rc == 83) {
        setRc(kFirstPairSlot, kLastPairSlot, rc);
        if (!options_.gps && m.maat != state_.seriesMeasure)
            flag(kFirstPairSlot, kLastPairSlot, kFlagMeasure);
    } else if (!handled) {
        setRc(kFirstPairSlot, kLastPairSlot, rc);
    }

    // Tree (60) or fruit tree (61): trunk and crown from a reference number such as 30.150.
    bool tree = false;
    int64_t trunk = 0;
    int64_t crown = 0;
    {
        const std::string_view code = trimView(m.tc);
        bool treeCode = false;
        for (std::size_t k = 0; k + 2 <= code.size() && !treeCode; k += 2)
            treeCode = code.compare(k, 2, "60") == 0 || code.compare(k, 2, "61") == 0;
        const std::size_t dot = reference.find('.');
        if (treeCode && dot != std::string::npos && isReal(reference) && realValue(reference).value_or(0) > 0) {
            tree = true;
            trunk = leadingInteger(std::string_view(reference).substr(0, dot));
            const std::size_t crownLength = dot + 1 < 8 ? 8 - (dot + 1) : 0;
            crown = leadingInteger(std::string_view(reference).substr(dot + 1, crownLength));
            if (crown < trunk)
                line(msgText(1866) + pointText());
        }
    }

    // Reference numbers.
    if (!tree && slot(kLastPairSlot).record.rc != kReference) {
        bool numbered = false;
        for (int n = kFirstPairSlot; n <= kExtraSlot; ++n)
            numbered = numbered || (slot(n).used && slot(n).record.tc == "90");
        if (numbered) {
            for (int n = kFirstPairSlot; n <= kLastPairSlot; ++n) {
                CCal& r = slot(n).record;
                if (r.tc == "90" || r.rc == 82 || r.rc == 83)
                    r.verwijsnr = reference;
            }
        } else {
            if (!isReal(reference) || realValue(reference).value_or(0) < 0) {
                line(msgText(1306) + pointText());
                reference = "0";
            }
            setReference(kFirstPairSlot, kLastPairSlot, reference);
        }
    }

    // A sight that needs a distance and has none.
    const bool noDistance = !options_.gps && (oneOf(rc, {52, 54, 56}) || (rc >= 81 && rc <= 89)) && m.sd == 0;
    if (noDistance)
        line(msgText(1312) + pointText());

    // What every record of the measurement carries; the two reference records of a
    // construction (slots 1 and 2) take no observation.
    for (int n = 1; n <= kSlotCount; ++n) {
        Slot& s = slot(n);
        if (!s.used)
            continue;
        CCal& r = s.record;
        r.maat = m.maat;
        if (tree) {
            r.stam = static_cast<double>(trunk);
            r.kroon = static_cast<double>(crown);
        }
        if (r.verwijsnr.empty())
            r.verwijsnr = "0";
        if (n >= kFirstPairSlot) {
            if (options_.gps) {
                r.x = m.x;
                r.y = m.y;
                r.z = m.z;
            } else {
                r.hz = m.hz;
                r.V = m.V;
                r.face = m.V >= 200 ? 2 : 1;
                r.sd = m.sd;
                r.ppm = m.ppm;
                r.mm = m.mm;
            }
            if (noDistance)
                r.info = msgText(kFlagNoDistance);
        }
        r.enabled = true;
        r.linenr = m.linenr;
        applyLayerMemory(r);
        records.push_back(std::move(r));
    }
}

// Codes that only total-station measurements carry; true when the code was handled.
bool MeasurementConverter::Converter::totalStationCodes(const CMes& m)
{
    switch (m.rc) {
    case kStation:
    case kStationOther:
        setRc(kFirstPairSlot, kLastPairSlot, m.rc);
        state_.stationNumber = clampToLong(leadingInteger(trimView(m.verwijsnr)));
        state_.directionCount = 0;
        return true;
    case kDirectionFace1: {
        slot(kLastPairSlot).record.rc = m.rc;
        const Direction direction{clampToLong(leadingInteger(trimView(m.verwijsnr))), m.V, m.hz};
        if (state_.directionCount == 0)
            state_.first = direction;
        else if (state_.directionCount == 1)
            state_.second = direction;
        ++state_.directionCount;
        return true;
    }
    case kDirection:
        slot(kLastPairSlot).record.rc = m.rc;
        return true;
    case kDistanceCheck:
        setRc(kFirstPairSlot, kLastPairSlot, m.rc);
        if (m.sd - m.maat < 0.00001)
            flag(kFirstPairSlot, kExtraSlot, kFlagDistance);
        return true;
    case kSeriesStart:
        seriesRecord(m, "88");
        state_.seriesMeasure = m.maat;
        state_.seriesConstant = m.mm;
        return true;
    case 84:
    case 89: {
        seriesRecord(m, "84");
        const bool measureDiffers = m.maat != state_.seriesMeasure;
        const bool constantDiffers = m.mm != state_.seriesConstant;
        std::string text;
        if (measureDiffers)
            text = msgText(kFlagMeasure);
        if (constantDiffers)
            text += msgText(kFlagConstant);
        if (!text.empty())
            flagText(kLastPairSlot, kExtraSlot, text);
        return true;
    }
    case kSeriesEnd:
        seriesRecord(m, "88");
        if (m.maat != state_.seriesMeasure)
            flag(kLastPairSlot, kExtraSlot, kFlagMeasure);
        state_.seriesConstant = m.mm;
        return true;
    default:
        return false;
    }
}

// Slot 6 keeps the series code; slot 7 closes the series with rc 55.
void MeasurementConverter::Converter::seriesRecord(const CMes& m, const char* closingCode)
{
    slot(kLastPairSlot).record.rc = m.rc;
    useSlot(kExtraSlot, m);
    CCal& closing = slot(kExtraSlot).record;
    closing.rc = kSeriesClose;
    closing.tc = closingCode;
    closing.verwijsnr = trimText(m.verwijsnr);
}

// A face II direction: the reading differences against the stored face I reading of the
// same direction, in gon.
void MeasurementConverter::Converter::compareFace2(const CMes& m)
{
    const int32_t number = clampToLong(leadingInteger(trimView(m.verwijsnr)));
    Direction* stored = nullptr;
    if (number == state_.first.number && state_.directionCount >= 1)
        stored = &state_.first;
    else if (number == state_.second.number && state_.directionCount >= 2)
        stored = &state_.second;
    if (!stored) {
        line(msgText(1305) + numberText(state_.stationNumber) + options_.pointIds.suffix(state_.stationNumber));
        return;
    }
    if (stored->hz > m.hz)
        stored->hz -= 400;
    const std::string where = numberText(state_.stationNumber) + options_.pointIds.suffix(state_.stationNumber) +
                              msgText(1302) + numberText(number) + options_.pointIds.suffix(number) + ": ";
    line(msgText(1301) + where + formatField(m.hz - stored->hz - 200, 11, 4) + msgText(1303));
    line(msgText(1304) + where + formatField(m.V + stored->V - 400, 11, 4) + msgText(1303));
}

// Constructions on the two previous points (72, 74, 76, 78), and those with a closing
// record (71, 79).
void MeasurementConverter::Converter::constructionCodes(const CMes& m, bool withClosingRecord)
{
    const int32_t rc = m.rc;
    const int lastFlagged = withClosingRecord ? kExtraSlot : kLastPairSlot;
    if (!options_.gps && m.sd != 0)
        flag(kFirstPairSlot, lastFlagged, kFlagDistance);
    const bool recoded = withClosingRecord ? oneOf(previousRc_, {71, 79})
                                           : oneOf(rc, {72, 78}) && oneOf(previousRc_, {72, 78});
    if (recoded)
        flag(kFirstPairSlot, lastFlagged, kFlagRecoding);
    if (withClosingRecord)
        setRc(kFirstPairSlot, kExtraSlot, kReference);
    else
        setRc(1, kLastPairSlot, kReference);
    slot(firstUsedPairSlot()).record.rc = rc;
    for (int n = kFirstPairSlot; n <= kLastPairSlot; ++n)
        if (slot(n).used && slot(n).record.tc == "90")
            slot(n).record.verwijsnr = trimText(m.verwijsnr);
    referenceRecords(m);
    if (withClosingRecord) {
        useSlot(kExtraSlot, m);
        CCal& closing = slot(kExtraSlot).record;
        closing.tc = "86";
        closing.lc = slot(kLastPairSlot).record.lc;
        closing.rc = kReference;
    } else if (state_.lastPoints[0] == state_.lastPoints[1]) {
        line(msgText(1309) + options_.pointIds.label(m.puntnr) + msgText(1069));
        flag(kLastPairSlot, kLastPairSlot, kFlagBase);
    }
}

// Slots 1 and 2 refer to the second-previous and the previous point.
void MeasurementConverter::Converter::referenceRecords(const CMes& m)
{
    for (int n = 1; n <= 2; ++n) {
        useSlot(n, m);
        CCal& r = slot(n).record;
        r.tc = "77";
        r.lc = "77";
        r.rc = kReference;
        r.info = "dum";
        r.verwijsnr = integerText(state_.lastPoints[static_cast<std::size_t>(n - 1)]);
    }
}

// Line codes (a pair below 50, not "00") take the layer stored for their line number; a
// first character "." stores the record's own layer for that line first.
void MeasurementConverter::Converter::applyLayerMemory(CCal& record)
{
    const std::string_view tc = record.tc;
    if (tc.size() < 2 || tc.compare(0, 2, "00") == 0)
        return;
    const bool leadingDigit = tc[0] >= '0' && tc[0] <= '9';
    if (leadingDigit && leadingInteger(std::string_view(tc).substr(0, 2)) >= kFirstBlockCode)
        return;
    const int lineNumber = codeDigitValue(tc[1]);
    const int lastLine = options_.alphanumericCodes ? 35 : 9;
    if (lineNumber < 1 || lineNumber > lastLine) {
        // No entry for this line: the record keeps the layer of its own measurement.
        line(msgText(2500) + options_.pointIds.label(record.puntnr));
        return;
    }
    std::string& stored = state_.layers[static_cast<std::size_t>(lineNumber)];
    if (tc[0] == '.')
        stored = record.lc.substr(0, 2);
    record.set_lc(stored);
}

MeasurementConverter::MeasurementConverter(const ConversionOptions& options, std::string& report)
    : converter_(std::make_unique<Converter>(options, report))
{
}

MeasurementConverter::~MeasurementConverter() = default;

void MeasurementConverter::convert(const CMes& measurement, std::vector<CCal>& records)
{
    converter_->convert(measurement, records);
}

void MeasurementConverter::finish() { converter_->finish(); }

ConversionResult convertMeasurements(std::span<const CMes> measurements, const ConversionOptions& options)
{
    ConversionResult result;
    std::size_t expected = 0;
    for (const CMes& m : measurements)
        expected += expectedRecords(m, options);
    result.records.reserve(expected);
    MeasurementConverter converter(options, result.report);
    for (const CMes& m : measurements)
        converter.convert(m, result.records);
    converter.finish();
    return result;
}

} // namespace meridan
