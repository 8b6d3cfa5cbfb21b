#pragma once
// The point lists of the coordinate tools: "3,7-12" names points 3 and 7 to 12 (or rows,
// where a tool takes rows). One parser for every tool, so "--points" reads alike everywhere.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::cli {

struct NumberRange {
    std::int64_t first = 0;
    std::int64_t last = 0; // inclusive; equal to first for a single number
};

struct NumberList {
    std::vector<NumberRange> ranges; // in the order given
    bool contains(std::int64_t number) const;
    // Every number of the ranges, in the order given (a range counts up).
    std::vector<std::int64_t> expand() const;
};

// Parses "N,N-M,...": whole numbers of 0 to 99999999, a range not running downwards.
// Nothing (and `error` set to a message naming the bad item) when the text is not such a list.
std::optional<NumberList> parseNumberList(const std::string& text, std::string& error);

// The rows an optional --points stands for: every point when the option was not given.
struct PointSelection {
    std::optional<NumberList> list; // nothing: --points was not given
    // Whether the point whose number text is `number` is selected; with a list, a text that
    // is not a point number never is.
    bool selects(std::string_view number) const;
};
// Nothing (and `error` set) when the text of a given --points is not a number list.
std::optional<PointSelection> parsePointSelection(const std::optional<std::string>& text, std::string& error);

// "A,B" or "A,B,C": exactly `count` point numbers, for options such as --line A,B.
std::optional<std::vector<std::int64_t>> parsePointNumbers(const std::string& text, std::size_t count,
                                                           std::string& error);

} // namespace meridan::cli
