#include "import/gsimeasurementwriter.h"

#include "core/formats.h"
#include "core/records.h"
#include "import/codefields.h"
#include "import/coordinatelines.h"
#include "import/gsiword.h"
#include "import/stakeoutfile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace meridan {
namespace {

constexpr std::size_t kWidth = 16;
constexpr long kBlockNumbers = 10000;

// The first word's index and information: the block type and four digits of its number.
std::string blockHead(int type, long blockNumber)
{
    std::string head = std::to_string(type) + "0000";
    for (long number = blockNumber % kBlockNumbers, i = 5; i >= 2; --i, number /= 10)
        head[static_cast<std::size_t>(i)] = static_cast<char>('0' + number % 10);
    return head;
}

// A reading in units of 10^-5 (gon or metres); nothing when it is negative or too long.
std::optional<std::uint64_t> fiveDecimals(double value)
{
    const double units = std::nearbyint(value * 1e5);
    if (!(units >= 0 && units < 1e16))
        return std::nullopt;
    return static_cast<std::uint64_t>(units);
}

std::string measureText(double value)
{
    char text[48];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

// The data of the five code words of a record, as the surveyor keys them in.
CodeFields codeTexts(const CMes& record)
{
    return {std::string(record.tc.view()), std::string(record.lc.view()), std::to_string(record.rc),
            measureText(record.maat), std::string(record.verwijsnr.view())};
}

// What the reader makes of code words holding `texts`: leading zeros lost, then cleaned.
CodeFields readBack(const CodeFields& texts)
{
    CodeFields cleaned;
    for (std::size_t i = 0; i < texts.size(); ++i)
        cleaned[i] = cleanCode(stripLeadingZeros(texts[i]), i <= kRc);
    return cleaned;
}

// Whether a measurement row made of `codes` has the codes of `record`.
bool codesAre(const CodeFields& codes, const CMes& record)
{
    CMes read;
    return read.set_tc(codes[kTc]) && read.set_lc(codes[kLc]) && read.set_rc(codes[kRc]) &&
           read.set_maat(codes[kMaat]) && read.set_verwijsnr(codes[kVerwijsnr]) && read.tc == record.tc &&
           read.lc == record.lc && read.rc == record.rc && read.maat == record.maat &&
           read.verwijsnr == record.verwijsnr;
}

// Word 51: ppm in the characters before the last four, whole millimetres in those four.
bool appendCorrectionWord(std::string& line, std::int32_t ppm, double mm)
{
    const double wholeMm = std::nearbyint(mm);
    if (wholeMm != mm || wholeMm <= -1000 || wholeMm >= 10000)
        return false;
    std::string millimetres = std::to_string(std::abs(static_cast<long>(wholeMm)));
    millimetres.insert(0, (wholeMm < 0 ? 3 : 4) - millimetres.size(), '0');
    if (wholeMm < 0)
        millimetres.insert(0, 1, '-');
    std::string ppmDigits = std::to_string(std::abs(static_cast<long long>(ppm)));
    ppmDigits.insert(0, kWidth - 4 - ppmDigits.size(), '0');
    line += " 51....";
    line += ppm < 0 ? '-' : '+';
    line += ppmDigits + millimetres;
    return true;
}

// The blocks of the records one by one, keeping what the reader will hold after each.
class GsiMeasurementText {
public:
    bool add(const CMes& record)
    {
        const CodeFields carried = carriedCodes();
        if (codesAre(carried, record)) {
            codes_ = carried;
        } else {
            const CodeFields texts = codeTexts(record);
            const CodeFields cleaned = readBack(texts);
            if (!codesAre(cleaned, record) || !appendCodeBlock(texts))
                return false;
            codes_ = cleaned;
            codeBlockRead_ = true;
        }
        return appendMeasurementBlock(record);
    }

    const std::string& text() const { return text_; }

private:
    CodeFields carriedCodes() const
    {
        CodeFields carried = codes_;
        if (codeBlockRead_)
            carried[kTc] = GsiParser::carryOverCode(carried[kTc]);
        return carried;
    }

    bool appendCodeBlock(const CodeFields& texts)
    {
        static constexpr std::array<const char*, 4> kFollowingWords{"42....", "43....", "44....", "45...."};
        std::string line = "*";
        bool fits = appendGsiWord(line, blockHead(41, ++blockNumber_), '+', texts[kTc], kWidth);
        for (std::size_t i = 1; i < texts.size() && fits; ++i)
            fits = appendGsiWord(line += ' ', kFollowingWords[i - 1], '+', texts[i], kWidth);
        if (fits)
            text_ += line + " \r\n";
        return fits;
    }

    bool appendMeasurementBlock(const CMes& record)
    {
        const auto hz = fiveDecimals(record.hz), V = fiveDecimals(record.V), sd = fiveDecimals(record.sd);
        std::string line = "*";
        const bool fits =
            record.puntnr > 0 && hz && V && sd &&
            appendGsiWord(line, blockHead(11, ++blockNumber_), '+', static_cast<std::uint64_t>(record.puntnr), kWidth) &&
            appendGsiWord(line += ' ', "21.322", '+', *hz, kWidth) &&
            appendGsiWord(line += ' ', "22.322", '+', *V, kWidth) &&
            appendGsiWord(line += ' ', "31..08", '+', *sd, kWidth) &&
            ((record.ppm == ppm_ && record.mm == mm_) || appendCorrectionWord(line, record.ppm, record.mm));
        if (!fits)
            return false;
        ppm_ = record.ppm;
        mm_ = record.mm;
        text_ += line + " \r\n";
        return true;
    }

    std::string text_;
    CodeFields codes_ = readBack({}); // what the reader holds before any code word
    bool codeBlockRead_ = false;
    std::int32_t ppm_ = 0;
    double mm_ = 0;
    long blockNumber_ = 0;
};

} // namespace

bool writeGsiMeasurements(std::span<const CMes> records, const std::filesystem::path& path)
{
    GsiMeasurementText gsi;
    for (const CMes& record : records) {
        if (!gsi.add(record)) {
            showValueDoesNotFit(record.puntnr);
            return false;
        }
    }
    return saveCoordinateFile(path, gsi.text());
}

} // namespace meridan
