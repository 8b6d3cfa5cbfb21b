#include "import/codefields.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/records.h"
#include "import/linebuilder.h"

#include <algorithm>

namespace meridan {
namespace {

constexpr int kMsgWarningRow = 845;   // "Warning: Row nr."
constexpr int kMsgCodeDropped = 3703; // ": code not held by the measurement file, imported as 0: "
constexpr int kMsgKeptIn = 6622;      // " (kept in "

enum { kTc, kLc, kRc, kMaat, kVerwijsnr };

} // namespace

bool codeHoldable(std::size_t field, const std::string& code)
{
    if (code.find(',') != std::string::npos)
        return false;
    CMes probe;
    switch (field) {
    case kTc: {
        // The characters a file's object code holds; the pairs' meaning is the code checks' concern.
        const bool letters = alphanumericObjectCodes();
        return characterCount(code) <= 8 && std::all_of(code.begin(), code.end(), [letters](char c) {
                   return (c >= '0' && c <= '9') || c == '.' || c == '-' || (letters && c >= 'A' && c <= 'Z');
               });
    }
    case kLc: return characterCount(code) <= 8 && probe.set_lc(code);
    case kRc: return code.size() <= 2 && isUnsignedInteger(code); // as the grid takes a positioning code
    case kMaat: return probe.set_maat(code) && tryFormatField(probe.maat, 8, maatDecimals()).has_value();
    default: return probe.set_verwijsnr(code);
    }
}

std::string cleanCode(std::string_view text, bool pairs)
{
    std::string code = trimText(text);
    if (code.empty())
        code.assign(1, '0');
    if (!pairs || characterCount(code) % 2 == 0)
        return code;
    const bool digitsOnly = code.find_first_not_of("0123456789.-") == std::string::npos;
    if (digitsOnly)
        code += '0';
    else
        code.insert(0, 1, '0');
    return code;
}

bool isCleanCode(std::string_view text, bool pairs)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    return !text.empty() && !blank(text.front()) && !blank(text.back()) && (!pairs || characterCount(text) % 2 == 0);
}

void makeCodesHoldable(CodeFields& codes, long row, LineBuilder& builder)
{
    builder.applyCodeTable(codes);
    std::vector<std::string> dropped;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        std::string& code = codes[i];
        std::string cleaned = cleanCode(code, i <= kRc);
        if (i == kTc && alphanumericObjectCodes())
            cleaned = normalizeObjectCode(cleaned);
        if (codeHoldable(i, cleaned)) {
            code = std::move(cleaned);
            continue;
        }
        dropped.push_back(trimText(code));
        code.assign(1, '0');
    }
    if (!dropped.empty()) {
        std::string line = msgText(kMsgWarningRow) + numberText(row) + msgText(kMsgCodeDropped);
        for (std::size_t i = 0; i < dropped.size(); ++i)
            line += (i ? ", \"" : "\"") + dropped[i] + "\"";
        builder.addReportLine(line + msgText(kMsgKeptIn) + builder.attributeFile().filename().string() + ")");
    }
    // Also when none were dropped: texts of a row that was never handed on go with it.
    builder.keepDroppedCodes(std::move(dropped));
}

} // namespace meridan
