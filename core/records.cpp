#include "core/records.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/plainnumber.h"
#include "core/quickfields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

namespace meridan {
namespace {

// ---------------------------------------------------------------------------------------
// Splitting a line at its commas, without copies.

class Fields {
public:
    static constexpr std::size_t kMax = 16;

    explicit Fields(std::string_view line) : line_(line)
    {
        start_[0] = 0;
        const char* const text = line.data();
        const std::size_t size = line.size();
        std::size_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Eight characters at a time: a record line is about a hundred of them and its
            // fields are short, so a test per character or a call per comma costs more.
            for (; i + 8 <= size; i += 8) {
                std::uint64_t word;
                std::memcpy(&word, text + i, 8);
                for (std::uint64_t commas = commaBytes(word); commas != 0; commas &= commas - 1)
                    addComma(i + static_cast<std::size_t>(std::countr_zero(commas)) / 8);
            }
        }
        for (; i < size; ++i)
            if (text[i] == ',')
                addComma(i);
        if (count_ <= kMax)
            start_[count_] = size + 1; // as if a comma followed the last field
    }

    // Every field, also those beyond kMax.
    std::size_t count() const { return count_; }
    // Field i, for i below count() and kMax.
    std::string_view operator[](std::size_t i) const { return line_.substr(start_[i], start_[i + 1] - 1 - start_[i]); }
    // Field `from` and all after it, commas included (the info of a calculation line).
    std::string_view restFrom(std::size_t from) const
    {
        return from < count_ && from < kMax ? line_.substr(start_[from]) : std::string_view();
    }

private:
    // The high bit of each byte of `word` that is a comma, and no other bit.
    static std::uint64_t commaBytes(std::uint64_t word)
    {
        constexpr std::uint64_t kCommas = 0x2C2C2C2C2C2C2C2CULL;
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        const std::uint64_t zeroWhereComma = word ^ kCommas;
        // A byte's high bit is set here unless the byte is zero; no carry crosses bytes.
        const std::uint64_t nonZero = ((zeroWhereComma & kLow7) + kLow7) | zeroWhereComma;
        return ~nonZero & ~kLow7;
    }
    void addComma(std::size_t position)
    {
        if (count_ <= kMax)
            start_[count_] = position + 1;
        ++count_;
    }

    std::string_view line_;
    // Where each field starts; filled up to count_ (and one beyond, for the end of the last).
    std::array<std::size_t, kMax + 1> start_;
    std::size_t count_ = 1;
};

// Eight characters at a time, as one 64-bit word. Each mask has the high bit of the bytes it
// names, and no other bit; no carry crosses a byte, as the sums are of bytes below 0x80.
namespace words {

constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
constexpr std::uint64_t each(unsigned char c) { return 0x0101010101010101ULL * c; }

std::uint64_t load(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

std::uint64_t digitBytes(std::uint64_t word)
{
    const std::uint64_t low7 = word & ~kHigh;
    return (low7 + each(0x80 - '0')) & ~(low7 + each(0x80 - '9' - 1)) & ~word & kHigh;
}

// Characters of code 32 or less.
std::uint64_t blankBytes(std::uint64_t word)
{
    const std::uint64_t low7 = word & ~kHigh;
    return ~(low7 + each(0x80 - 33)) & ~word & kHigh;
}

std::uint64_t letterBytes(std::uint64_t word)
{
    const std::uint64_t lower = (word | each(0x20)) & ~kHigh; // letters in lower case
    return (lower + each(0x80 - 'a')) & ~(lower + each(0x80 - 'z' - 1)) & ~word & kHigh;
}

} // namespace words

// Strips the ";*" prefix of a disabled record.
std::string_view stripDisabled(std::string_view line, bool& enabled)
{
    enabled = !(line.size() >= 2 && line[0] == ';' && line[1] == '*');
    return enabled ? line : line.substr(2);
}

// ---------------------------------------------------------------------------------------
// Field setters shared by the classes. Each leaves `field` alone when it refuses the text.

bool setUnsigned(std::int32_t& field, std::string_view text)
{
    // Read once: an integer without a minus sign.
    const std::string_view trimmed = trimView(text);
    if (!trimmed.empty() && trimmed.front() == '-')
        return false;
    const auto value = integerValue(trimmed);
    if (!value)
        return false;
    field = *value;
    return true;
}

bool setInteger(std::int32_t& field, std::string_view text)
{
    const auto value = integerValue(text); // nothing when the text is no integer
    if (!value)
        return false;
    field = *value;
    return true;
}

// A whole number held as a Double (tree trunk and crown diameters).
bool setWholeNumber(double& field, std::string_view text)
{
    std::int32_t value = 0;
    if (!setInteger(value, text))
        return false;
    field = value;
    return true;
}

bool setReal(double& field, std::string_view text)
{
    const auto value = realValue(text); // nothing when the text is no real
    if (!value)
        return false;
    field = *value;
    return true;
}

template <typename Text>
bool setReference(Text& field, std::string_view text)
{
    if (characterCount(text) > 16)
        return false;
    field.assign(trimView(text));
    return true;
}

// ---------------------------------------------------------------------------------------
// Writing fields. Each appends the field to the line and returns false when a number does
// not fit its width; the full number is then written all the same, never a different one.

class LineWriter {
public:
    explicit LineWriter(std::string& out) : out_(out) {}
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // The line's fields go to the output string; the first field that did not fit (or empty).
    std::string_view finish()
    {
        out_.append(buffer_.data(), static_cast<std::size_t>(p_ - buffer_.data()));
        p_ = buffer_.data();
        return overflow_;
    }

    [[gnu::always_inline]] void text(std::string_view value, int width)
    {
        if (width >= 0 && width <= quickfields::kRoom && value.size() <= static_cast<std::size_t>(std::min(width, kQuickWidth))) {
            // Nothing to cut: blanks for the characters the text lacks, then the text, which
            // as a rule is ASCII: one byte a character.
            quickRoom();
            std::memcpy(p_, kBlanks, kQuickWidth);
            if (width > kQuickWidth)
                std::memcpy(p_ + kQuickWidth, kBlanks, kQuickWidth);
            if (copyShortText(p_ + width - value.size(), value)) {
                p_ += width;
                return;
            }
        }
        generalText(value, width);
    }
    template <std::size_t N>
    void literal(const char (&value)[N])
    {
        static_assert(N - 1 <= kQuickWidth);
        quickRoom();
        std::memcpy(p_, value, N - 1);
        p_ += N - 1;
    }
    // Fields written before, with the first of them that did not fit (or empty).
    void written(std::string_view fields, std::string_view overflow)
    {
        if (fields.size() <= kHalf) {
            // Half the buffer is left for the rest of the line.
            room(fields.size() + kHalf);
            std::memcpy(p_, fields.data(), fields.size());
            p_ += fields.size();
        } else {
            flush();
            out_ += fields;
        }
        if (!overflow.empty())
            noteOverflow(overflow);
    }

    // The quick ways of the number fields are inlined where a line is written (a line is a
    // dozen of them, each a few instructions once its width is known); what they leave goes
    // to the general way, out of line.
    [[gnu::always_inline]] void integer(std::int32_t value, int width, std::string_view name)
    {
        quickRoom();
        if (char* end = quickfields::put(p_, std::int64_t{value}, width)) {
            p_ = end;
            return;
        }
        generalField(static_cast<long long>(value), width, 0, name);
    }
    [[gnu::always_inline]] void real(double value, int width, int decimals, std::string_view name)
    {
        quickRoom();
        if (char* end = quickfields::put(p_, value, width, decimals)) {
            p_ = end;
            return;
        }
        generalField(value, width, decimals, name);
    }
    // A code written in 2 characters with every space a "0" ("05", "00").
    void zeroFilled(std::int32_t value, std::string_view name)
    {
        quickRoom();
        if (value >= 0 && value < 100) {
            std::memcpy(p_, &quickfields::kDigitPairs[2 * static_cast<std::size_t>(value)], 2);
            p_ += 2;
            return;
        }
        if (char* end = quickfields::put(p_, std::int64_t{value}, 2)) {
            zeroBlanks(p_, end);
            p_ = end;
            return;
        }
        flush();
        const std::size_t at = out_.size();
        if (!appendField(out_, static_cast<long long>(value), 2))
            noteOverflow(name);
        zeroBlanks(out_.data() + at, out_.data() + out_.size());
    }
    // A zero-filled code right-aligned in a wider field (the measurement line's "      05").
    void zeroFilledIn(std::int32_t value, int width, std::string_view name)
    {
        std::array<char, 16> buffer{'0'};
        char* const start = buffer.data() + 1; // after the "0" that a single digit gets
        const auto [end, ec] = std::to_chars(start, buffer.data() + buffer.size(), value);
        (void)ec;
        const std::string_view code = end - start < 2 ? std::string_view(buffer.data(), 2) : std::string_view(start, end);
        if (static_cast<int>(code.size()) > width)
            noteOverflow(name);
        const std::size_t blanks = static_cast<int>(code.size()) < width ? width - code.size() : 0;
        room(blanks + code.size() + kHalf);
        std::memset(p_, ' ', blanks);
        std::memcpy(p_ + blanks, code.data(), code.size());
        p_ += blanks + code.size();
    }
    [[gnu::always_inline]] void zeroFilledText(std::string_view value)
    {
        if (value.size() <= 2 && plainCharacters(value)) {
            // Nothing to trim, and a "0" for each character the text lacks.
            quickRoom();
            std::memcpy(p_, "00", 2);
            copyShortText(p_ + 2 - value.size(), value);
            p_ += 2;
            return;
        }
        generalZeroFilledText(value);
    }

private:
    [[gnu::noinline]] void generalText(std::string_view value, int width)
    {
        flush();
        appendField(out_, value, width);
    }
    [[gnu::noinline]] void generalZeroFilledText(std::string_view value)
    {
        flush();
        const std::size_t start = out_.size();
        appendField(out_, trimView(value), 2);
        zeroBlanks(out_.data() + start, out_.data() + out_.size());
    }

    static constexpr int kQuickWidth = quickfields::kMaxWidth;
    static constexpr const char* kBlanks = quickfields::kBlanks;

    template <typename Number>
    [[gnu::noinline]] void generalField(Number value, int width, int decimals, std::string_view name)
    {
        flush();
        bool fits = false;
        if constexpr (std::is_floating_point_v<Number>)
            fits = appendField(out_, value, width, decimals);
        else
            fits = appendField(out_, value, width);
        if (!fits)
            noteOverflow(name);
    }
    static void zeroBlanks(char* from, char* to) { std::replace(from, to, ' ', '0'); }
    // Copies a text of at most 16 bytes as a first and a last piece of fixed width, which
    // overlap where the text is not a whole number of them, and tells whether it is ASCII.
    [[gnu::always_inline]] static bool copyShortText(char* to, std::string_view text)
    {
        const char* const from = text.data();
        const std::size_t size = text.size();
        std::uint64_t bytes = 0;
        if (size >= 8) {
            bytes = copyEnds<std::uint64_t>(to, from, size);
        } else if (size >= 4) {
            bytes = copyEnds<std::uint32_t>(to, from, size);
        } else if (size >= 2) {
            bytes = copyEnds<std::uint16_t>(to, from, size);
        } else if (size == 1) {
            to[0] = from[0];
            bytes = static_cast<unsigned char>(from[0]);
        }
        return (bytes & 0x8080808080808080ULL) == 0;
    }
    // The first and the last sizeof(Word) bytes; the bits of both, or-ed.
    template <typename Word>
    static std::uint64_t copyEnds(char* to, const char* from, std::size_t size)
    {
        Word head, tail;
        std::memcpy(&head, from, sizeof head);
        std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
        std::memcpy(to, &head, sizeof head);
        std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
        return static_cast<std::uint64_t>(head | tail);
    }
    // Every character ASCII and above the blank.
    static bool plainCharacters(std::string_view text)
    {
        for (const char c : text)
            if (static_cast<unsigned char>(c) - 33u > 126u - 33u)
                return false;
        return true;
    }
    // The fixed fields of a line (numbers of at most kMaxWidth characters, texts of at most
    // kRoom, literals) ask for no room: each writes at most kRoom characters from where it
    // starts and moves on by its width, whatever its value, and the fixed fields of a line
    // take fewer than kHalf - kRoom characters (a calculation line, the longest, 101), so
    // they stay within the buffer. The fields of other sizes ask for room and leave half the
    // buffer to what follows them (the numbers of a measurement line). Debug builds check it
    // at every fixed field.
    static constexpr std::size_t kHalf = 256;
    static constexpr std::size_t kBufferSize = 2 * kHalf + quickfields::kRoom;
    void quickRoom() const { assert(buffer_.data() + buffer_.size() - p_ >= quickfields::kRoom); }
    // Room for `size` more characters in the buffer (the written ones go to the output).
    void room(std::size_t size)
    {
        if (static_cast<std::size_t>(buffer_.data() + buffer_.size() - p_) < size) [[unlikely]]
            flush();
    }
    [[gnu::noinline]] void flush()
    {
        if (p_ == buffer_.data())
            return; // nothing to add (and no read of the buffer before anything is written)
        out_.append(buffer_.data(), static_cast<std::size_t>(p_ - buffer_.data()));
        p_ = buffer_.data();
    }
    void noteOverflow(std::string_view name)
    {
        if (overflow_.empty())
            overflow_ = name;
    }

    std::string& out_;
    std::string_view overflow_;
    // A record line is built here and goes to the output in one piece: far cheaper than
    // growing the string field by field. Left uninitialised: only what is written is used.
    std::array<char, kBufferSize> buffer_;
    char* p_ = buffer_.data();
};

template <typename Record, typename... Args>
std::string saveLine(const Record& record, Args... args)
{
    std::string line;
    line.reserve(128);
    record.appendLine(line, args...);
    return line;
}

template <typename Record, typename... Args>
std::string_view overflowOf(const Record& record, Args... args)
{
    std::string line;
    line.reserve(128);
    return record.appendLine(line, args...);
}

} // namespace

// =======================================================================================
// CMes

static_assert(sizeof(void*) != 8 || sizeof(CMes) == 128, "a record per line of a measurement file: keep it compact");
// A text's heap address then lies on a word boundary, where a leak checker looks for one.
static_assert(offsetof(CMes, tc) % 8 == 0 && offsetof(CMes, lc) % 8 == 0 && offsetof(CMes, verwijsnr) % 8 == 0);

namespace {

// Steps through the fields of a line from the first, each up to its comma.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view line) : p_(line.data()), end_(line.data() + line.size()) {}

    // A plain number (core/plainnumber.h) that fills the next field; the last field of the
    // line must end it, any other its comma.
    bool plainNumber(PlainNumber& number, bool last)
    {
        const char* const after = scanPlainNumber(p_, end_, number);
        if (after == nullptr || (last ? after != end_ : after == end_ || *after != ','))
            return false;
        p_ = last ? after : after + 1;
        return true;
    }
    bool integer(std::int32_t& value, bool last = false)
    {
        PlainNumber number;
        return plainNumber(number, last) && plainIntegerValue(number, value);
    }
    bool real(double& value, bool last = false)
    {
        PlainNumber number;
        return plainNumber(number, last) && plainRealValue(number, value);
    }
    // What follows the fields read so far, commas included.
    std::string_view rest() const { return std::string_view(p_, static_cast<std::size_t>(end_ - p_)); }
    // The next field, which a comma ends.
    bool text(std::string_view& field)
    {
        const auto* const comma = static_cast<const char*>(std::memchr(p_, ',', static_cast<std::size_t>(end_ - p_)));
        if (comma == nullptr)
            return false;
        field = std::string_view(p_, static_cast<std::size_t>(comma - p_));
        p_ = comma + 1;
        return true;
    }

private:
    const char* p_;
    const char* end_;
};

// normalizeObjectCode of the text, trimmed, without the two copies: with a "0" put in front
// only the end of the text can lose blanks.
void assignObjectCode(decltype(CMes::tc)& code, std::string_view text)
{
    const bool odd = characterCount(text) % 2 == 1;
    std::string_view kept = text;
    if (odd) {
        while (!kept.empty() && static_cast<unsigned char>(kept.back()) <= 32)
            kept.remove_suffix(1);
    } else {
        kept = trimView(text);
        if (std::none_of(kept.begin(), kept.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            code.assign(kept); // nothing to change, as with the usual digits
            return;
        }
    }
    std::string normalized;
    std::array<char, 32> buffer;
    char* const first = kept.size() < buffer.size() ? buffer.data() : (normalized.resize(kept.size() + 1), normalized.data());
    first[0] = '0';
    char* const start = first + (odd ? 0 : 1);
    if (!kept.empty())
        std::memcpy(first + 1, kept.data(), kept.size());
    const std::string_view result(start, kept.size() + (odd ? 1 : 0));
    for (char* c = start; c != start + result.size(); ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    code.assign(result);
}

// isValidLayerCodes(text, true), eight characters at a time.
bool isLayerCodesWithLetters(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = words::load(text.data() + i);
        if ((words::digitBytes(word) | words::blankBytes(word) | words::letterBytes(word)) != words::kHigh)
            return false;
    }
    return (i > 0 && i == text.size()) || isValidLayerCodes(text.substr(i), true);
}

// At most the 16 characters of a reference field. No more characters than bytes: a text of
// up to 16 bytes needs no count.
bool fitsReference(std::string_view text) { return text.size() <= 16 || characterCount(text) <= 16; }

// A measurement line whose fields are all of the usual kind (plain numbers, a layer code
// of digits and letters, a reference of at most 16 characters), read in one pass. False,
// with nothing changed, for any other line: the setters then read it and give the verdict.
bool readUsualMeasurement(CMes& record, std::string_view line, bool gps)
{
    FieldCursor field(line);
    std::int32_t puntnr = 0, rc = 0, ppm = 0;
    double maat = 0, a = 0, b = 0, c = 0, mm = 0;
    std::string_view tc, lc, verwijsnr;
    PlainNumber number;
    if (!field.plainNumber(number, false) || number.negative || !plainIntegerValue(number, puntnr))
        return false;
    if (!field.text(tc) || !field.text(lc) || !isLayerCodesWithLetters(lc))
        return false;
    if (!field.integer(rc) || !field.real(maat) || !field.text(verwijsnr) || !fitsReference(verwijsnr))
        return false;
    if (!field.real(a) || !field.real(b) || !field.real(c, gps))
        return false;
    if (!gps && !(field.integer(ppm) && field.real(mm, true)))
        return false;
    record.puntnr = puntnr;
    assignObjectCode(record.tc, tc);
    record.lc.assign(lc);
    record.rc = rc;
    record.maat = maat;
    record.verwijsnr.assign(trimView(verwijsnr));
    if (gps) {
        record.x = a;
        record.y = b;
        record.z = c;
    } else {
        record.hz = a;
        record.V = b;
        record.sd = c;
        record.ppm = ppm;
        record.mm = mm;
    }
    return true;
}

} // namespace

CImportResultaat CMes::laad(std::string_view line, bool gps)
{
    CImportResultaat result;
    if (readUsualMeasurement(*this, line, gps)) {
        result.gelukt = true;
        return result;
    }
    const Fields f(line);
    if (f.count() != (gps ? 9u : 11u)) {
        result.msg = msgText(251);
        return result;
    }
    const auto refuse = [&result](std::string_view name) {
        result.msg = msgText(1875) + std::string(name);
        return result;
    };
    if (!set_puntnr(f[0]))
        return refuse(msgText(230));
    set_tc(f[1]);
    if (!set_lc(f[2]))
        return refuse(msgText(466));
    if (!set_rc(f[3]))
        return refuse(msgText(467));
    if (!set_maat(f[4]))
        return refuse(msgText(468));
    if (!set_verwijsnr(f[5]))
        return refuse(msgText(469));
    if (gps) {
        if (!set_x(f[6]))
            return refuse("x");
        if (!set_y(f[7]))
            return refuse("y");
        if (!set_z(f[8]))
            return refuse("z");
    } else {
        if (!set_hz(f[6]))
            return refuse("HZ");
        if (!set_V(f[7]))
            return refuse("V");
        if (!set_sd(f[8]))
            return refuse("SD");
        if (!set_ppm(f[9]))
            return refuse("PPM");
        if (!set_mm(f[10]))
            return refuse("MM");
    }
    result.gelukt = true;
    return result;
}

namespace {

// The fields from tc to verwijsnr, each after its comma.
void appendMesCodeFields(const CMes& record, LineWriter& w)
{
    w.literal(",");
    w.text(record.tc, 8);
    w.literal(",");
    std::string layer = trimText(record.lc);
    if (layer.size() % 2 == 1)
        layer.insert(0, 1, '0');
    w.text(layer, 8);
    w.literal(",");
    w.zeroFilledIn(record.rc, 8, "rc");
    w.literal(",");
    w.real(record.maat, 8, maatDecimals(), "maat");
    w.literal(",");
    w.text(record.verwijsnr, 16);
}

// The line with `codeFields(w)` writing the fields from tc to verwijsnr.
template <typename CodeFields>
std::string_view appendMesLine(const CMes& record, std::string& out, bool gps, CodeFields codeFields)
{
    LineWriter w(out);
    w.integer(record.puntnr, 8, "puntnr");
    codeFields(w);
    w.literal(",");
    if (gps) {
        w.real(record.x, 11, 4, "x");
        w.literal(",");
        w.real(record.y, 11, 4, "y");
        w.literal(",");
        w.real(record.z, 11, 4, "z");
    } else {
        w.real(record.hz, 8, 4, "hz");
        w.literal(",");
        w.real(record.V, 8, 4, "V");
        w.literal(",");
        w.real(record.sd, 9, sdDecimals(), "sd");
        w.literal(",");
        w.integer(record.ppm, 4, "ppm");
        w.literal(",");
        w.real(record.mm, 4, mmDecimals(), "mm");
    }
    return w.finish();
}

} // namespace

std::string_view CMes::appendLine(std::string& out, bool gps) const
{
    return appendMesLine(*this, out, gps, [this](LineWriter& w) { appendMesCodeFields(*this, w); });
}

CMesCodeFields CMes::codeFields() const
{
    CMesCodeFields fields;
    LineWriter w(fields.text);
    appendMesCodeFields(*this, w);
    fields.overflow = w.finish();
    return fields;
}

std::string_view CMes::appendLine(std::string& out, bool gps, const CMesCodeFields& codes) const
{
    return appendMesLine(*this, out, gps, [&codes](LineWriter& w) { w.written(codes.text, codes.overflow); });
}

std::string CMes::Save(bool gps) const { return saveLine(*this, gps); }
std::string_view CMes::overflowingField(bool gps) const { return overflowOf(*this, gps); }

bool CMes::set_puntnr(std::string_view text) { return setUnsigned(puntnr, text); }
bool CMes::set_tc(std::string_view text)
{
    assignObjectCode(tc, text);
    return true;
}
bool CMes::set_lc(std::string_view text)
{
    if (!isValidLayerCodes(text, true))
        return false;
    lc = text;
    return true;
}
bool CMes::set_rc(std::string_view text) { return setInteger(rc, text); }
bool CMes::set_maat(std::string_view text) { return setReal(maat, text); }
bool CMes::set_verwijsnr(std::string_view text) { return setReference(verwijsnr, text); }
bool CMes::set_hz(std::string_view text) { return setReal(hz, text); }
bool CMes::set_V(std::string_view text) { return setReal(V, text); }
bool CMes::set_sd(std::string_view text) { return setReal(sd, text); }
bool CMes::set_ppm(std::string_view text) { return setInteger(ppm, text); }
bool CMes::set_mm(std::string_view text) { return setReal(mm, text); }
bool CMes::set_x(std::string_view text) { return setReal(x, text); }
bool CMes::set_y(std::string_view text) { return setReal(y, text); }
bool CMes::set_z(std::string_view text) { return setReal(z, text); }

// =======================================================================================
// CCal

static_assert(sizeof(void*) != 8 || sizeof(CCal) == 144, "a record per line of a calculation file: keep it compact");
// A text's heap address then lies on a word boundary, where a leak checker looks for one.
static_assert(offsetof(CCal, tc) % 8 == 0 && offsetof(CCal, lc) % 8 == 0 && offsetof(CCal, verwijsnr) % 8 == 0 &&
              offsetof(CCal, info) % 8 == 0);

namespace {

// A calculation line whose numeric fields are all plain numbers and whose codes and reference
// are of the usual kind, read in one pass. False, with nothing changed, for any other line:
// the setters then read it and give the verdict.
bool readUsualCalculation(CCal& record, std::string_view line, bool gps)
{
    FieldCursor field(line);
    std::int32_t puntnr = 0, rc = 0, stam = 0, kroon = 0, ppm = 0;
    double maat = 0, a = 0, b = 0, c = 0, mm = 0;
    std::string_view tc, lc, verwijsnr;
    PlainNumber number;
    if (!field.plainNumber(number, false) || number.negative || !plainIntegerValue(number, puntnr))
        return false;
    if (!field.text(tc) || (tc = trimView(tc)).size() > 2 || !field.text(lc) || !isValidLayerCode(lc, true))
        return false;
    if (!field.integer(rc) || !field.real(maat) || !field.text(verwijsnr) || !fitsReference(verwijsnr))
        return false;
    if (!field.integer(stam) || !field.integer(kroon) || !field.real(a) || !field.real(b) || !field.real(c))
        return false;
    if (!gps && !(field.integer(ppm) && field.real(mm)))
        return false;
    record.puntnr = puntnr;
    record.tc.assign(tc);
    record.lc.assign(lc);
    record.rc = rc;
    record.maat = maat;
    record.verwijsnr.assign(trimView(verwijsnr));
    record.stam = stam;
    record.kroon = kroon;
    if (gps) {
        record.x = a;
        record.y = b;
        record.z = c;
    } else {
        record.hz = a;
        record.V = b;
        record.face = b >= 200.0 ? 2 : 1;
        record.sd = c;
        record.ppm = ppm;
        record.mm = mm;
    }
    record.info.assign(trimView(field.rest()));
    return true;
}

} // namespace

bool CCal::laad(std::string_view line, bool gps)
{
    line = stripDisabled(line, enabled);
    if (readUsualCalculation(*this, line, gps)) {
        stplnr = 0;
        IH = 0;
        return true;
    }
    const Fields f(line);
    const std::size_t infoField = gps ? 11 : 13;
    if (f.count() < infoField + 1)
        return false;
    bool ok = set_puntnr(f[0]);
    ok = set_tc(f[1]) && ok;
    ok = set_lc(f[2]) && ok;
    ok = set_rc(f[3]) && ok;
    ok = set_maat(f[4]) && ok;
    ok = set_verwijsnr(f[5]) && ok;
    ok = set_stam(f[6]) && ok;
    ok = set_kroon(f[7]) && ok;
    if (gps) {
        ok = set_x(f[8]) && ok;
        ok = set_y(f[9]) && ok;
        ok = set_z(f[10]) && ok;
    } else {
        ok = set_hz(f[8]) && ok;
        ok = set_V(f[9]) && ok;
        ok = set_sd(f[10]) && ok;
        ok = set_ppm(f[11]) && ok;
        ok = set_mm(f[12]) && ok;
    }
    ok = set_info(f.restFrom(infoField)) && ok;
    stplnr = 0;
    IH = 0;
    return ok;
}

std::string_view CCal::appendLine(std::string& out, bool gps) const
{
    LineWriter w(out);
    if (!enabled)
        w.literal(";*");
    w.integer(puntnr, 8, "puntnr");
    w.literal(",");
    w.text(tc, 2);
    w.literal(",");
    w.zeroFilledText(lc);
    w.literal(",");
    w.zeroFilled(rc, "rc");
    w.literal(",");
    w.real(maat, 7, maatDecimals(), "maat");
    w.literal(",");
    w.text(verwijsnr, 16);
    w.literal(", ");
    w.real(stam, 3, 0, "stam");
    w.literal(", ");
    w.real(kroon, 4, 0, "kroon");
    w.literal(",");
    if (gps) {
        w.real(x, 11, 4, "x");
        w.literal(",");
        w.real(y, 11, 4, "y");
        w.literal(",");
        w.real(z, 11, 4, "z");
    } else {
        w.real(hz, 8, 4, "hz");
        w.literal(",");
        w.real(V, 8, 4, "V");
        w.literal(",");
        w.real(sd, 9, sdDecimals(), "sd");
        w.literal(",");
        w.integer(ppm, 3, "ppm");
        w.literal(",");
        w.real(mm, 4, mmDecimals(), "mm");
    }
    w.literal(",");
    w.text(info, 8);
    return w.finish();
}

std::string CCal::Save(bool gps) const { return saveLine(*this, gps); }
std::string_view CCal::overflowingField(bool gps) const { return overflowOf(*this, gps); }

void CCal::copyCoo(const CCoo& coo)
{
    puntnr = coo.puntnr;
    x = coo.x;
    y = coo.y;
    z = coo.z;
    enabled = coo.enabled;
    verwijsnr = coo.info.empty() ? std::string("0") : coo.info;
}

bool CCal::set_puntnr(std::string_view text) { return setUnsigned(puntnr, text); }
bool CCal::set_tc(std::string_view text)
{
    const std::string_view code = trimView(text);
    if (characterCount(code) > 2)
        return false;
    tc.assign(code);
    return true;
}
bool CCal::set_lc(std::string_view text)
{
    if (!isValidLayerCode(text, true))
        return false;
    lc = text;
    return true;
}
bool CCal::set_rc(std::string_view text) { return setInteger(rc, text); }
bool CCal::set_maat(std::string_view text) { return setReal(maat, text); }
bool CCal::set_verwijsnr(std::string_view text) { return setReference(verwijsnr, text); }
bool CCal::set_stam(std::string_view text) { return setWholeNumber(stam, text); }
bool CCal::set_kroon(std::string_view text) { return setWholeNumber(kroon, text); }
bool CCal::set_hz(std::string_view text) { return setReal(hz, text); }
bool CCal::set_V(std::string_view text)
{
    if (!setReal(V, text))
        return false;
    face = V >= 200.0 ? 2 : 1;
    return true;
}
bool CCal::set_sd(std::string_view text) { return setReal(sd, text); }
bool CCal::set_ppm(std::string_view text) { return setInteger(ppm, text); }
bool CCal::set_mm(std::string_view text) { return setReal(mm, text); }
bool CCal::set_x(std::string_view text) { return setReal(x, text); }
bool CCal::set_y(std::string_view text) { return setReal(y, text); }
bool CCal::set_z(std::string_view text) { return setReal(z, text); }
bool CCal::set_info(std::string_view text)
{
    info.assign(trimView(text));
    return true;
}

// =======================================================================================
// CCoo

bool CCoo::laad(std::string_view line)
{
    line = stripDisabled(line, enabled);
    const Fields f(line);
    if (f.count() < 4)
        return false;
    // The number field is 8 wide: a longer one (padding included) is not a number of ours.
    bool ok = characterCount(f[0]) < 9 && set_puntnr(f[0]);
    ok = set_x(f[1]) && ok;
    ok = set_y(f[2]) && ok;
    ok = set_z(f[3]) && ok;
    ok = set_info(f.restFrom(4)) && ok;
    return ok;
}

namespace {
std::string_view appendCoo(const CCoo& coo, std::string& out, char separator, bool withPrefix)
{
    LineWriter w(out);
    const char sep[2] = {separator, '\0'};
    if (withPrefix && !coo.enabled)
        w.literal(";*");
    w.integer(coo.puntnr, 8, "puntnr");
    w.literal(sep);
    w.real(coo.x, 12, 4, "x");
    w.literal(sep);
    w.real(coo.y, 12, 4, "y");
    w.literal(sep);
    w.real(coo.z, 12, 4, "z");
    w.literal(sep);
    w.text(coo.info, 20);
    return w.finish();
}
} // namespace

std::string_view CCoo::appendLine(std::string& out) const { return appendCoo(*this, out, ',', true); }
std::string CCoo::Save() const { return saveLine(*this); }
std::string_view CCoo::overflowingField() const { return overflowOf(*this); }

std::string CCoo::savecsv() const
{
    std::string line;
    appendCoo(*this, line, ';', false);
    return line;
}

void CCoo::copyChp(const CChp& chp)
{
    puntnr = chp.puntnr;
    x = chp.x;
    y = chp.y;
    z = chp.z;
    info.clear();
}

bool CCoo::set_puntnr(std::string_view text) { return setUnsigned(puntnr, text); }
bool CCoo::set_x(std::string_view text) { return setReal(x, text); }
bool CCoo::set_y(std::string_view text) { return setReal(y, text); }
bool CCoo::set_z(std::string_view text) { return setReal(z, text); }
bool CCoo::set_info(std::string_view text)
{
    info.assign(trimView(text));
    return true;
}

// =======================================================================================
// CChp

bool CChp::laad(std::string_view line)
{
    const Fields f(line);
    if (f.count() < 4)
        return false;
    bool ok = set_puntnr(f[0]);
    ok = set_x(f[1]) && ok;
    ok = set_y(f[2]) && ok;
    ok = set_z(f[3]) && ok;
    Extra = 0;
    status = 1;
    return ok;
}

std::string_view CChp::appendLine(std::string& out, int decimals) const
{
    LineWriter w(out);
    w.integer(puntnr, 8, "puntnr");
    w.literal(",");
    w.real(x, 12, decimals, "x");
    w.literal(",");
    w.real(y, 12, decimals, "y");
    w.literal(",");
    w.real(z, 12, decimals, "z");
    return w.finish();
}

std::string CChp::Save(int decimals) const { return saveLine(*this, decimals); }
std::string_view CChp::overflowingField(int decimals) const { return overflowOf(*this, decimals); }

void CChp::copyCoo(const CCoo& coo)
{
    puntnr = coo.puntnr;
    x = coo.x;
    y = coo.y;
    z = coo.z;
}

bool CChp::set_puntnr(std::string_view text) { return setUnsigned(puntnr, text); }
bool CChp::set_x(std::string_view text) { return setReal(x, text); }
bool CChp::set_y(std::string_view text) { return setReal(y, text); }
bool CChp::set_z(std::string_view text) { return setReal(z, text); }

// =======================================================================================
// CCpt

bool CCpt::laad(std::string_view line)
{
    const Fields f(line);
    if (f.count() != 11)
        return false;
    bool ok = set_puntnr(f[0]);
    ok = set_tc(f[1]) && ok;
    ok = set_lc(f[2]) && ok;
    ok = set_rc(f[3]) && ok;
    ok = set_verwijsnr(f[4]) && ok;
    ok = set_x(f[5]) && ok;
    ok = set_y(f[6]) && ok;
    ok = set_z(f[7]) && ok;
    ok = set_stplnr(f[8]) && ok;
    ok = set_stam(f[9]) && ok;
    ok = set_kroon(f[10]) && ok;
    return ok;
}

std::string_view CCpt::appendLine(std::string& out) const
{
    LineWriter w(out);
    w.integer(puntnr, 8, "puntnr");
    w.literal(",");
    w.text(tc, 2);
    w.literal(",");
    w.zeroFilledText(lc);
    w.literal(",");
    w.zeroFilled(rc, "rc");
    w.literal(",");
    w.text(verwijsnr, 16);
    w.literal(",");
    w.real(x, 11, 4, "x");
    w.literal(",");
    w.real(y, 11, 4, "y");
    w.literal(",");
    w.real(z, 11, 4, "z");
    w.literal(",");
    w.integer(stplnr, 8, "stplnr");
    w.literal(", ");
    w.real(stam, 3, 0, "stam");
    w.literal(", ");
    w.real(kroon, 4, 0, "kroon");
    return w.finish();
}

std::string CCpt::Save() const { return saveLine(*this); }
std::string_view CCpt::overflowingField() const { return overflowOf(*this); }

bool CCpt::set_puntnr(std::string_view text) { return setUnsigned(puntnr, text); }
bool CCpt::set_tc(std::string_view text)
{
    tc.assign(trimView(text));
    return true;
}
bool CCpt::set_lc(std::string_view text)
{
    if (!isValidLayerCode(text, true))
        return false;
    lc = text;
    return true;
}
bool CCpt::set_rc(std::string_view text) { return setInteger(rc, text); }
bool CCpt::set_verwijsnr(std::string_view text) { return setReference(verwijsnr, text); }
bool CCpt::set_x(std::string_view text) { return setReal(x, text); }
bool CCpt::set_y(std::string_view text) { return setReal(y, text); }
bool CCpt::set_z(std::string_view text) { return setReal(z, text); }
bool CCpt::set_stplnr(std::string_view text) { return setInteger(stplnr, text); }
bool CCpt::set_stam(std::string_view text) { return setWholeNumber(stam, text); }
bool CCpt::set_kroon(std::string_view text) { return setWholeNumber(kroon, text); }

// =======================================================================================
// CPro

bool CPro::laad(std::string_view line)
{
    const Fields f(line);
    if (f.count() != 8)
        return false;
    bool ok = set_profielnr(f[0]);
    ok = set_lc(f[1]) && ok;
    ok = set_puntnr(f[2]) && ok;
    ok = set_x(f[3]) && ok;
    ok = set_y(f[4]) && ok;
    ok = set_z(f[5]) && ok;
    ok = set_tc(f[6]) && ok;
    ok = set_rc(f[7]) && ok;
    x_dxf = 0;
    y_dxf = 0;
    x_tekst = 0;
    maat_blok = 0;
    return ok;
}

std::string_view CPro::appendLine(std::string& out) const
{
    LineWriter w(out);
    w.integer(profielnr, 8, "profielnr");
    w.literal(",");
    w.zeroFilledText(lc);
    w.literal(",");
    w.integer(puntnr, 8, "puntnr");
    w.literal(",");
    w.real(x, 12, 4, "x");
    w.literal(",");
    w.real(y, 12, 4, "y");
    w.literal(",");
    w.real(z, 12, 4, "z");
    w.literal(",");
    w.text(tc, 2);
    w.literal(",");
    w.zeroFilled(rc, "rc");
    return w.finish();
}

std::string CPro::Save() const { return saveLine(*this); }
std::string_view CPro::overflowingField() const { return overflowOf(*this); }

void CPro::copyCpt(const CCpt& cpt)
{
    puntnr = cpt.puntnr;
    tc = cpt.tc;
    rc = cpt.rc;
    x = cpt.x;
    y = cpt.y;
    z = cpt.z;
    set_lc(cpt.lc);
    set_profielnr(cpt.verwijsnr);
}

bool CPro::set_profielnr(std::string_view text) { return setUnsigned(profielnr, text); }
bool CPro::set_lc(std::string_view text)
{
    if (!isValidLayerCode(text, false))
        return false;
    lc = text;
    return true;
}
bool CPro::set_puntnr(std::string_view text) { return setUnsigned(puntnr, text); }
bool CPro::set_x(std::string_view text) { return setReal(x, text); }
bool CPro::set_y(std::string_view text) { return setReal(y, text); }
bool CPro::set_z(std::string_view text) { return setReal(z, text); }
bool CPro::set_tc(std::string_view text)
{
    tc.assign(trimView(text));
    return true;
}
bool CPro::set_rc(std::string_view text) { return setInteger(rc, text); }

// =======================================================================================
// CAttr

bool CAttr::laad(std::string_view line)
{
    const std::size_t comma = line.find(',');
    if (!set_puntnr(line.substr(0, comma)))
        return false;
    values_.clear();
    if (comma == std::string_view::npos)
        return true;
    std::string_view rest = line.substr(comma + 1);
    const auto skipSpaces = [&rest] {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
    };
    int pos = 0;
    while (true) {
        skipSpaces();
        if (rest.empty())
            return true;
        if (rest.front() != '"')
            return false;
        rest.remove_prefix(1);
        std::string value;
        while (true) {
            const std::size_t quote = rest.find('"');
            if (quote == std::string_view::npos)
                return false; // no closing quote
            value.append(rest.substr(0, quote));
            rest.remove_prefix(quote + 1);
            if (!rest.empty() && rest.front() == '"') { // a doubled quote stands for one
                value.push_back('"');
                rest.remove_prefix(1);
                continue;
            }
            break;
        }
        setVal(++pos, value);
        skipSpaces();
        if (rest.empty())
            return true;
        if (rest.front() != ',')
            return false;
        rest.remove_prefix(1);
    }
}

std::string_view CAttr::appendLine(std::string& out) const
{
    out += formatField(puntnr, 0); // plain digits, no padding
    out += export_(1);
    return {};
}

std::string CAttr::Save() const { return saveLine(*this); }
std::string_view CAttr::overflowingField() const { return {}; }

std::string CAttr::getVal(int pos) const
{
    if (pos < 1 || pos > getSize())
        return {};
    return values_[static_cast<std::size_t>(pos - 1)];
}

void CAttr::setVal(int pos, std::string_view text)
{
    if (pos < 1)
        return;
    if (pos > getSize())
        values_.resize(static_cast<std::size_t>(pos));
    values_[static_cast<std::size_t>(pos - 1)] = text;
}

std::string CAttr::export_(int from) const
{
    std::string out;
    for (int pos = std::max(from, 1); pos <= getSize(); ++pos) {
        out += ",\"";
        for (const char c : values_[static_cast<std::size_t>(pos - 1)]) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

bool CAttr::set_puntnr(std::string_view text) { return setUnsigned(puntnr, text); }

// =======================================================================================
// CCooCal

std::int32_t CCooCal::puntnr() const
{
    return std::visit([](const auto& r) { return r.puntnr; }, record_);
}
double CCooCal::x() const
{
    return std::visit([](const auto& r) { return r.x; }, record_);
}
double CCooCal::y() const
{
    return std::visit([](const auto& r) { return r.y; }, record_);
}
double CCooCal::z() const
{
    return std::visit([](const auto& r) { return r.z; }, record_);
}
bool CCooCal::enabled() const
{
    return std::visit([](const auto& r) { return r.enabled; }, record_);
}
void CCooCal::setx(double v)
{
    std::visit([v](auto& r) { r.x = v; }, record_);
}
void CCooCal::sety(double v)
{
    std::visit([v](auto& r) { r.y = v; }, record_);
}
void CCooCal::setz(double v)
{
    std::visit([v](auto& r) { r.z = v; }, record_);
}

// =======================================================================================
// CHashMap

void CHashMap::set_(std::int32_t key, std::int32_t value)
{
    const auto [it, inserted] = index_.try_emplace(key, values_.size());
    if (inserted) {
        keys_.push_back(key);
        values_.push_back(value);
    } else {
        values_[it->second] = value;
    }
}

std::int32_t CHashMap::get_(std::int32_t key) const
{
    const auto it = index_.find(key);
    return it == index_.end() ? 0 : values_[it->second];
}

bool CHashMap::exists(std::int32_t key) const { return index_.contains(key); }

} // namespace meridan
