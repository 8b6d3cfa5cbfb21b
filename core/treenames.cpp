/*
 * Keeps one name per code in a fixed code range, read from delimited "code name" values and
 * written back one per line. Parsing skips any value with no space or with a prefix that is not a
 * valid code; a later value for the same code replaces an earlier one.
 */
#include "core/treenames.h"

#include "core/catalogue.h"
#include "core/delimitedvalues.h"

#include <algorithm>

namespace meridan {
namespace {

std::optional<int> layerCode(std::string_view digits)
{
    // Three digits at most, so the value cannot overflow before the range check; "" or "1a" give
    // nothing.
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return TreeNameList::isCode(value) ? std::optional<int>(value) : std::nullopt;
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

const std::string& TreeNameList::name(int code) const
{
    // A static empty string lets a reference be returned for a code outside the range.
    static const std::string none;
    return isCode(code) ? names_[static_cast<std::size_t>(code - kFirstCode)] : none;
}

void TreeNameList::setName(int code, std::string name)
{
    if (isCode(code))
        names_[static_cast<std::size_t>(code - kFirstCode)] = std::move(name);
}

std::optional<int> TreeNameList::codeOf(std::string_view name, int exceptCode) const
{
    // The lowest matching code wins.
    for (int code = kFirstCode; code <= kLastCode; ++code)
        if (code != exceptCode && this->name(code) == name)
            return code;
    return std::nullopt;
}

TreeNameList TreeNameList::parse(std::string_view text)
{
    TreeNameList list;
    for (const std::string& value : readDelimitedValues(text)) {
        const auto space = value.find(' ');
        if (space == std::string::npos)
            continue;
        // Only the first space splits: "12  Oak tree " gives code 12 and name "Oak tree".
        const auto code = layerCode(std::string_view(value).substr(0, space));
        if (!code)
            continue;
        list.setName(*code, std::string(trimmed(std::string_view(value).substr(space + 1))));
    }
    return list;
}

std::string TreeNameList::fileText() const
{
    std::string out;
    // Every code in the range is written, an unnamed one as "code " with nothing after it.
    for (int code = kFirstCode; code <= kLastCode; ++code)
        out += std::to_string(code) + " " + name(code) + kCrLf;
    return out;
}

} // namespace meridan
