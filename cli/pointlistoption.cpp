/*
 * Parses point or row numbers given as lists such as "3,7-12". The text is split at every comma,
 * and each item is read as one whole number or a range N-M of numbers from 0 to 99999999. The
 * resulting NumberList answers membership or expands to every number. PointSelection wraps an
 * optional list, so an absent --points selects every point, and parsePointNumbers reads a fixed
 * count of single numbers.
 */
#include "cli/pointlistoption.h"

#include <charconv>

namespace meridan::cli {
namespace {

constexpr std::int64_t kLargestPointNumber = 99999999;

std::optional<std::int64_t> wholeNumber(std::string_view text)
{
    // At most 8 characters, so the value stays within the 99999999 limit's digits. "123456789" is
    // refused by length, and "-3" parses but fails the check below 0.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > kLargestPointNumber)
        return std::nullopt;
    return value;
}

// Empty items are kept: "3,,7" gives "3", "" and "7", and an empty text gives one empty item,
// which wholeNumber then refuses.
std::vector<std::string_view> splitCommas(std::string_view text)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return items;
        start = comma + 1;
    }
}

} // namespace

bool NumberList::contains(std::int64_t number) const
{
    for (const NumberRange& range : ranges)
        if (number >= range.first && number <= range.last)
            return true;
    return false;
}

// Ranges expand upward: "7-9,3" gives 7, 8, 9, 3.
std::vector<std::int64_t> NumberList::expand() const
{
    std::vector<std::int64_t> numbers;
    for (const NumberRange& range : ranges)
        for (std::int64_t n = range.first; n <= range.last; ++n)
            numbers.push_back(n);
    return numbers;
}

std::optional<NumberList> parseNumberList(const std::string& text, std::string& error)
{
    NumberList list;
    for (const std::string_view item : splitCommas(text)) {
        // The search for the dash starts after the first character, so a leading '-' is not a
        // range separator; "-5" then reaches wholeNumber whole and is refused. "7-12" splits into
        // 7 and 12.
        const std::size_t dash = item.find('-', 1);
        const auto first = wholeNumber(item.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : wholeNumber(item.substr(dash + 1));
        // A range running downwards, such as "12-7", is refused like a non-number.
        if (!first || !last || *last < *first) {
            error = "\"" + std::string(item) + "\" in \"" + text +
                    "\" is not a number or a range N-M of numbers from 0 to 99999999";
            return std::nullopt;
        }
        list.ranges.push_back({*first, *last});
    }
    return list;
}

bool PointSelection::selects(std::string_view number) const
{
    if (!list)
        return true;
    // Leading spaces of the number text are skipped, so "   42" reads as 42; a trailing space
    // still makes the text fail.
    while (!number.empty() && number.front() == ' ')
        number.remove_prefix(1);
    const auto value = wholeNumber(number);
    return value && list->contains(*value);
}

std::optional<PointSelection> parsePointSelection(const std::optional<std::string>& text, std::string& error)
{
    PointSelection selection;
    // Without the option the list stays empty, which selects every point.
    if (text && !(selection.list = parseNumberList(*text, error)))
        return std::nullopt;
    return selection;
}

std::optional<std::vector<std::int64_t>> parsePointNumbers(const std::string& text, std::size_t count,
                                                           std::string& error)
{
    std::vector<std::int64_t> numbers;
    for (const std::string_view item : splitCommas(text)) {
        const auto number = wholeNumber(item);
        if (!number) {
            error = "\"" + std::string(item) + "\" in \"" + text + "\" is not a point number";
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    // The count is checked only after every item has parsed: "1,2,3" with a count of 2 is an
    // error.
    if (numbers.size() != count) {
        error = "\"" + text + "\" must name " + std::to_string(count) + " point numbers";
        return std::nullopt;
    }
    return numbers;
}

} // namespace meridan::cli
