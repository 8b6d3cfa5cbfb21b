#include "reduction/conversion.h"

#include "core/catalogue.h"
#include "core/formats.h"

#include <algorithm>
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

// A calculation record of the measurement in hand while the rules decide it. Its texts are
// views of the measurement, of its code pairs, of literals or of texts the converter keeps:
// building one copies nothing, and only the used ones become records at the end.
struct Slot {
    bool used = false;
    int32_t rc = 0;
    std::string_view tc;
    std::string_view lc;
    std::string_view verwijsnr; // "0" when left empty
    std::string_view info;
};

constexpr std::array<Slot, kSlotCount> kUnusedSlots{};

// A number written as digits, kept where a slot's view can point at it.
class NumberText {
public:
    std::string_view set(int64_t value)
    {
        size_ = static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_);
        return {digits_, size_};
    }

private:
    char digits_[20]{}; // the sign and the 19 digits of any 64-bit value
    std::size_t size_ = 0;
};

// The layer stored for one line number: at most two characters, and whether a record may
// take it (a layer code of digits and letters).
struct StoredLayer {
    std::array<char, 2> text{};
    std::size_t size = 0;
    bool valid = true; // nothing stored yet: the record's layer is emptied

    std::string_view view() const { return {text.data(), size}; }
};

// The trunk and crown diameters of a tree, from its reference number.
struct Tree {
    int64_t trunk = 0;
    int64_t crown = 0;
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
    std::array<StoredLayer, kLayerMemorySize> layers; // per line number
};

// The texts of the flags and report lines in the language of the conversion, taken from the
// catalogue once per conversion rather than once per line.
struct ConversionTexts {
    std::string distance = msgText(kFlagDistance);
    std::string recoding = msgText(kFlagRecoding);
    std::string base = msgText(kFlagBase);
    std::string measure = msgText(kFlagMeasure);
    std::string noDistance = msgText(kFlagNoDistance);
    std::string constant = msgText(kFlagConstant);
    std::string measureAndConstant = measure + constant;
    std::string doubleExtension = msgText(1299);
    std::string invalidReference = msgText(1306);
    std::string crownBelowTrunk = msgText(1866);
    std::string missingDistance = msgText(1312);
    std::string collimation = msgText(1301);
    std::string toDirection = msgText(1302);
    std::string gon = msgText(1303);
    std::string index = msgText(1304);
    std::string invalidDirection = msgText(1305);
    std::string constructionAt = msgText(1309);
    std::string hasNoDirection = msgText(1069);
    std::string noLayerMemory = msgText(2500);
    std::string successful = msgText(1540);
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

// A field trimmed as trimView trims it. Fields read from a file come trimmed, and those
// are taken as they are, without the call.
std::string_view trimmedField(std::string_view text)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    return text.empty() || (!blank(text.front()) && !blank(text.back())) ? text : trimView(text);
}

// Whether `code` starts with the two characters of `pair` ("00", "60").
bool startsWithPair(std::string_view code, const char (&pair)[3])
{
    return code.size() >= 2 && code[0] == pair[0] && code[1] == pair[1];
}

// Only digits (and at least one): a reference number that is a valid, non-negative real
// without parsing it.
bool isPlainDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The plain decimal digits of a number ("-" before a negative one), appended in place.
void appendInteger(std::string& out, int64_t value)
{
    char buffer[20];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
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
        const std::string_view code = trimmedField(field);
        const std::size_t from = oddLayers && code.size() % 2 == 1 ? 1 : 0;
        const std::size_t count = std::min(code.size(), text_.size() - from);
        for (std::size_t i = 0; i < count; ++i)
            text_[from + i] = code[i];
    }

    std::string_view operator[](std::size_t pair) const { return {text_.data() + 2 * pair, 2}; }
    void swap(std::size_t a, std::size_t b)
    {
        std::swap(text_[2 * a], text_[2 * b]);
        std::swap(text_[2 * a + 1], text_[2 * b + 1]);
    }

private:
    std::array<char, 8> text_{'0', '0', '0', '0', '0', '0', '0', '0'};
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
        if (previousExtension_ || oneOf(m.rc, {72, 78}))
            rememberPrevious(m);
    }

    void finish()
    {
        report_ += kCrLf;
        report_ += texts_.successful;
        report_ += kCrLf;
    }

private:
    Slot& slot(int number) { return slots_[static_cast<std::size_t>(number - 1)]; }

    void useSlot(int number) { slot(number).used = true; }

    void setRc(int from, int to, int32_t rc)
    {
        for (int n = from; n <= to; ++n)
            slot(n).rc = rc;
    }

    void flag(int from, int to, std::string_view text)
    {
        for (int n = from; n <= to; ++n)
            slot(n).info = text;
    }

    void setReference(int from, int to, std::string_view reference)
    {
        for (int n = from; n <= to; ++n)
            slot(n).verwijsnr = reference;
    }

    int firstUsedPairSlot()
    {
        for (int n = kFirstPairSlot; n <= kLastPairSlot; ++n)
            if (slot(n).used)
                return n;
        return kLastPairSlot;
    }

    // Report lines, appended in place.
    void endLine() { report_ += kCrLf; }
    // A point as the report names it: its number, and its id when it has one.
    void appendPoint(int64_t puntnr)
    {
        appendInteger(report_, puntnr);
        if (!options_.pointIds.empty())
            report_ += options_.pointIds.suffix(puntnr);
    }
    // The same after a blank (a "-" for a negative number), as messages write numbers.
    void appendPointAfterBlank(int64_t puntnr)
    {
        if (puntnr >= 0)
            report_ += ' ';
        appendPoint(puntnr);
    }
    void pointLine(std::string_view text, int64_t puntnr)
    {
        report_ += text;
        appendPoint(puntnr);
        endLine();
    }

    void convertOne(const CMes& m, std::vector<CCal>& records);
    void rememberPrevious(const CMes& m);
    bool sameExtensionAsPrevious(const CMes& m) const;
    bool totalStationCodes(const CMes& m);
    void compareFace2(const CMes& m);
    void seriesRecord(const CMes& m, std::string_view closingCode);
    void constructionCodes(const CMes& m, bool withClosingRecord);
    void referenceRecords();
    std::string_view layerFromMemory(std::string_view tc, std::string_view lc, int32_t puntnr);
    void appendRecord(const CMes& m, const Slot& s, bool observed, bool noDistance, const Tree* tree,
                      std::vector<CCal>& records);

    ConversionOptions options_;
    ConversionTexts texts_;
    RunningState state_;
    int32_t previousRc_ = 0; // the code of the measurement before the current one
    std::array<Slot, kSlotCount> slots_;
    // The numbers that the reference records (slots 1 and 2) and a rc 75 record refer to.
    std::array<NumberText, 2> previousPointTexts_;
    NumberText referenceText_;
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
           trimmedField(m.tc) == previousExtension_->tc && trimmedField(m.lc) == previousExtension_->lc;
}

void MeasurementConverter::Converter::convertOne(const CMes& m, std::vector<CCal>& records)
{
    const int32_t rc = m.rc;

    // Running points and the previous code.
    if (rc != kReference) {
        state_.lastPoints[0] = state_.lastPoints[1];
        state_.lastPoints[1] = state_.lastPoints[2];
        state_.lastPoints[2] = m.puntnr;
    }
    previousRc_ = state_.previousRc;
    state_.previousRc = rc;

    // The same extension measured twice in a row.
    if (previousExtension_ && sameExtensionAsPrevious(m))
        pointLine(texts_.doubleExtension, m.puntnr);

    // Code pairs, a "90" moved before the code it belongs to.
    slots_ = kUnusedSlots;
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
        Slot& s = slot(kFirstPairSlot + static_cast<int>(q));
        s.used = true;
        s.tc = tc[q];
        s.lc = lc[q] == "00" ? lc[3] : lc[q];
    }

    bool handled = false;
    if (!options_.gps) {
        if (rc == kDirectionFace2) {
            compareFace2(m);
            return; // a face II reading never reaches the calculation
        }
        handled = totalStationCodes(m);
    }

    std::string_view reference = trimmedField(m.verwijsnr);
    if (rc == kReference) {
        setRc(kFirstPairSlot, kLastPairSlot, kReference);
        if (!isInteger(reference)) {
            pointLine(texts_.invalidReference, m.puntnr);
            reference = "0";
        }
        const int64_t value = leadingInteger(reference);
        if (value != 0)
            setReference(kFirstPairSlot, kLastPairSlot, referenceText_.set(value));
        else
            setReference(kFirstPairSlot, kExtraSlot, referenceText_.set(state_.lastPoints[2]));
    } else if (oneOf(rc, {72, 74, 76, 78})) {
        constructionCodes(m, false);
    } else if (oneOf(rc, {71, 79})) {
        constructionCodes(m, true);
    } else if (rc == kSeriesMeasure) {
        if (!options_.gps && m.maat != state_.seriesMeasure)
            flag(kFirstPairSlot, kExtraSlot, texts_.measure);
        // A point the surveyor coded 86 already carries its height text.
        bool drawn = false;
        bool heightText = false;
        for (int n = kFirstPairSlot; n <= kLastPairSlot; ++n) {
            drawn = drawn || (slot(n).used && slot(n).tc != "77");
            heightText = heightText || (slot(n).used && slot(n).tc == "86");
        }
        if (drawn && !heightText) {
            useSlot(kExtraSlot);
            slot(kExtraSlot).tc = "86";
            slot(kExtraSlot).lc = slot(kLastPairSlot).lc;
        }
        setRc(kFirstPairSlot, kExtraSlot, kSeriesMeasure);
    } else if (rc == 82 || rc == 83) {
        setRc(kFirstPairSlot, kLastPairSlot, rc);
        if (!options_.gps && m.maat != state_.seriesMeasure)
            flag(kFirstPairSlot, kLastPairSlot, texts_.measure);
    } else if (!handled) {
        setRc(kFirstPairSlot, kLastPairSlot, rc);
    }

    // Tree (60) or fruit tree (61): trunk and crown from a reference number such as 30.150.
    std::optional<Tree> tree;
    {
        const std::string_view code = trimmedField(m.tc);
        bool treeCode = false;
        for (std::size_t k = 0; k + 2 <= code.size() && !treeCode; k += 2)
            treeCode = startsWithPair(code.substr(k), "60") || startsWithPair(code.substr(k), "61");
        const std::size_t dot = treeCode ? reference.find('.') : std::string_view::npos;
        if (dot != std::string_view::npos && isReal(reference) && realValue(reference).value_or(0) > 0) {
            const std::size_t crownLength = dot + 1 < 8 ? 8 - (dot + 1) : 0;
            tree = Tree{leadingInteger(reference.substr(0, dot)), leadingInteger(reference.substr(dot + 1, crownLength))};
            if (tree->crown < tree->trunk)
                pointLine(texts_.crownBelowTrunk, m.puntnr);
        }
    }

    // Reference numbers.
    if (!tree && slot(kLastPairSlot).rc != kReference) {
        bool numbered = false;
        for (int n = kFirstPairSlot; n <= kExtraSlot; ++n)
            numbered = numbered || (slot(n).used && slot(n).tc == "90");
        if (numbered) {
            for (int n = kFirstPairSlot; n <= kLastPairSlot; ++n) {
                Slot& s = slot(n);
                if (s.tc == "90" || s.rc == 82 || s.rc == 83)
                    s.verwijsnr = reference;
            }
        } else {
            // Most references are plain digits, which need no reading.
            if (!isPlainDigits(reference) && (!isReal(reference) || realValue(reference).value_or(0) < 0)) {
                pointLine(texts_.invalidReference, m.puntnr);
                reference = "0";
            }
            setReference(kFirstPairSlot, kLastPairSlot, reference);
        }
    }

    // A sight that needs a distance and has none.
    const bool noDistance = !options_.gps && (oneOf(rc, {52, 54, 56}) || (rc >= 81 && rc <= 89)) && m.sd == 0;
    if (noDistance)
        pointLine(texts_.missingDistance, m.puntnr);

    // The two reference records of a construction (slots 1 and 2) take no observation.
    for (int n = 1; n <= kSlotCount; ++n)
        if (slot(n).used)
            appendRecord(m, slot(n), n >= kFirstPairSlot, noDistance, tree ? &*tree : nullptr, records);
}

// The record of a used slot, with what every record of the measurement carries.
void MeasurementConverter::Converter::appendRecord(const CMes& m, const Slot& s, bool observed, bool noDistance,
                                                   const Tree* tree, std::vector<CCal>& records)
{
    CCal& r = records.emplace_back();
    r.puntnr = m.puntnr;
    r.rc = s.rc;
    r.maat = m.maat;
    if (tree) {
        r.stam = static_cast<double>(tree->trunk);
        r.kroon = static_cast<double>(tree->crown);
    }
    r.tc = s.tc;
    r.verwijsnr = s.verwijsnr.empty() ? std::string_view("0") : s.verwijsnr;
    r.info = observed && noDistance ? std::string_view(texts_.noDistance) : s.info;
    if (observed) {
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
    }
    r.linenr = m.linenr;
    r.lc = layerFromMemory(s.tc, s.lc, m.puntnr);
}

// Codes that only total-station measurements carry; true when the code was handled.
bool MeasurementConverter::Converter::totalStationCodes(const CMes& m)
{
    switch (m.rc) {
    case kStation:
    case kStationOther:
        setRc(kFirstPairSlot, kLastPairSlot, m.rc);
        state_.stationNumber = clampToLong(leadingInteger(trimmedField(m.verwijsnr)));
        state_.directionCount = 0;
        return true;
    case kDirectionFace1: {
        slot(kLastPairSlot).rc = m.rc;
        const Direction direction{clampToLong(leadingInteger(trimmedField(m.verwijsnr))), m.V, m.hz};
        if (state_.directionCount == 0)
            state_.first = direction;
        else if (state_.directionCount == 1)
            state_.second = direction;
        ++state_.directionCount;
        return true;
    }
    case kDirection:
        slot(kLastPairSlot).rc = m.rc;
        return true;
    case kDistanceCheck:
        setRc(kFirstPairSlot, kLastPairSlot, m.rc);
        if (m.sd - m.maat < 0.00001)
            flag(kFirstPairSlot, kExtraSlot, texts_.distance);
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
        if (measureDiffers && constantDiffers)
            flag(kLastPairSlot, kExtraSlot, texts_.measureAndConstant);
        else if (measureDiffers)
            flag(kLastPairSlot, kExtraSlot, texts_.measure);
        else if (constantDiffers)
            flag(kLastPairSlot, kExtraSlot, texts_.constant);
        return true;
    }
    case kSeriesEnd:
        seriesRecord(m, "88");
        if (m.maat != state_.seriesMeasure)
            flag(kLastPairSlot, kExtraSlot, texts_.measure);
        state_.seriesConstant = m.mm;
        return true;
    default:
        return false;
    }
}

// Slot 6 keeps the series code; slot 7 closes the series with rc 55.
void MeasurementConverter::Converter::seriesRecord(const CMes& m, std::string_view closingCode)
{
    slot(kLastPairSlot).rc = m.rc;
    useSlot(kExtraSlot);
    Slot& closing = slot(kExtraSlot);
    closing.rc = kSeriesClose;
    closing.tc = closingCode;
    closing.verwijsnr = trimmedField(m.verwijsnr);
}

// A face II direction: the reading differences against the stored face I reading of the
// same direction, in gon.
void MeasurementConverter::Converter::compareFace2(const CMes& m)
{
    const int32_t number = clampToLong(leadingInteger(trimmedField(m.verwijsnr)));
    Direction* stored = nullptr;
    if (number == state_.first.number && state_.directionCount >= 1)
        stored = &state_.first;
    else if (number == state_.second.number && state_.directionCount >= 2)
        stored = &state_.second;
    if (!stored) {
        report_ += texts_.invalidDirection;
        appendPointAfterBlank(state_.stationNumber);
        endLine();
        return;
    }
    if (stored->hz > m.hz)
        stored->hz -= 400;
    // Both lines name the station and the direction alike: the second copies the first's.
    report_ += texts_.collimation;
    const std::size_t whereStart = report_.size();
    appendPointAfterBlank(state_.stationNumber);
    report_ += texts_.toDirection;
    appendPointAfterBlank(number);
    report_ += ": ";
    const std::size_t whereLength = report_.size() - whereStart;
    appendField(report_, m.hz - stored->hz - 200, 11, 4);
    report_ += texts_.gon;
    endLine();
    report_ += texts_.index;
    report_.append(report_, whereStart, whereLength);
    appendField(report_, m.V + stored->V - 400, 11, 4);
    report_ += texts_.gon;
    endLine();
}

// Constructions on the two previous points (72, 74, 76, 78), and those with a closing
// record (71, 79).
void MeasurementConverter::Converter::constructionCodes(const CMes& m, bool withClosingRecord)
{
    const int32_t rc = m.rc;
    const int lastFlagged = withClosingRecord ? kExtraSlot : kLastPairSlot;
    if (!options_.gps && m.sd != 0)
        flag(kFirstPairSlot, lastFlagged, texts_.distance);
    const bool recoded = withClosingRecord ? oneOf(previousRc_, {71, 79})
                                           : oneOf(rc, {72, 78}) && oneOf(previousRc_, {72, 78});
    if (recoded)
        flag(kFirstPairSlot, lastFlagged, texts_.recoding);
    if (withClosingRecord)
        setRc(kFirstPairSlot, kExtraSlot, kReference);
    else
        setRc(1, kLastPairSlot, kReference);
    slot(firstUsedPairSlot()).rc = rc;
    for (int n = kFirstPairSlot; n <= kLastPairSlot; ++n)
        if (slot(n).used && slot(n).tc == "90")
            slot(n).verwijsnr = trimmedField(m.verwijsnr);
    referenceRecords();
    if (withClosingRecord) {
        useSlot(kExtraSlot);
        Slot& closing = slot(kExtraSlot);
        closing.tc = "86";
        closing.lc = slot(kLastPairSlot).lc;
        closing.rc = kReference;
    } else if (state_.lastPoints[0] == state_.lastPoints[1]) {
        report_ += texts_.constructionAt;
        appendPoint(m.puntnr);
        report_ += texts_.hasNoDirection;
        endLine();
        flag(kLastPairSlot, kLastPairSlot, texts_.base);
    }
}

// Slots 1 and 2 refer to the second-previous and the previous point.
void MeasurementConverter::Converter::referenceRecords()
{
    for (std::size_t i = 0; i < 2; ++i) {
        Slot& s = slots_[i];
        s.used = true;
        s.tc = "77";
        s.lc = "77";
        s.rc = kReference;
        s.info = "dum";
        s.verwijsnr = previousPointTexts_[i].set(state_.lastPoints[i]);
    }
}

// The layer of a record with code `tc` and layer `lc`. Line codes (a pair below 50, not
// "00") take the layer stored for their line number; a first character "." stores the
// record's own layer for that line first.
std::string_view MeasurementConverter::Converter::layerFromMemory(std::string_view tc, std::string_view lc,
                                                                  int32_t puntnr)
{
    if (tc.size() < 2 || startsWithPair(tc, "00"))
        return lc;
    const bool leadingDigit = tc[0] >= '0' && tc[0] <= '9';
    if (leadingDigit && leadingInteger(tc.substr(0, 2)) >= kFirstBlockCode)
        return lc;
    const int lineNumber = codeDigitValue(tc[1]);
    const int lastLine = options_.alphanumericCodes ? 35 : 9;
    if (lineNumber < 1 || lineNumber > lastLine) {
        // No entry for this line: the record keeps the layer of its own measurement.
        pointLine(texts_.noLayerMemory, puntnr);
        return lc;
    }
    StoredLayer& stored = state_.layers[static_cast<std::size_t>(lineNumber)];
    if (tc[0] == '.') {
        const std::string_view layer = lc.substr(0, 2);
        stored.size = layer.size();
        std::copy(layer.begin(), layer.end(), stored.text.begin());
        stored.valid = isValidLayerCode(layer, true);
    }
    // A stored text that is no layer code leaves the record's own.
    return stored.valid ? stored.view() : lc;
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
