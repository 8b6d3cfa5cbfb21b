#pragma once
// Inside the construction pass: the list being built, with what each point is to the pass
// (which line it belongs to, whether it holds the place of a rectangle's fourth corner),
// and the steps that the 2D and the 3D pass share. Not for use outside drawing/.
//
// A line point is one whose object code reads below 50 and whose last character is a line
// identifier (1 ... 9, or 1 ... 35 with alphanumeric codes): the same reading as the
// line-code check, so every point the check accepts is drawn. Its first character is the
// action ("." start, "0" vertex, "1" arc middle, "2" arc end, "3" third circle point, "4"
// third rectangle corner, "-" close).

#include "core/records.h"
#include "drawing/constructions.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::construction {

// The construction dummy's object code.
inline constexpr const char* kDummyCode = "77";

// The line identifier (1 ... 35) of a line point's object code, 0 for anything else.
int lineIdentifier(std::string_view tc, bool alphanumeric);
// The action character of an object code ('\0' for an empty code).
char actionOf(std::string_view tc);
// `action` followed by the identifier character of `tc` (its last character).
std::string lineCode(char action, std::string_view tc);
// The block number 50 ... 99 when the code is exactly that number, else 0.
int blockNumber(std::string_view tc);

// The report texts of the pass: a point number after a message ending in a blank is
// written without the leading blank of numbers in messages, a coordinate in its plain
// decimal form.
std::string plainNumber(double value);

class WorkingList {
public:
    std::vector<CCpt> points;

    void push(const CCpt& point, int line, bool slot = false);
    std::size_t size() const { return points.size(); }
    int line(std::size_t i) const { return lines_[i]; }
    bool isSlot(std::size_t i) const { return i < slots_.size() && slots_[i] != 0; }
    void clearSlot(std::size_t i) { slots_[i] = 0; }
    char action(std::size_t i) const { return actionOf(points[i].tc); }
    // A point of line `line` that is still drawn as part of it (not a dummy).
    bool isOfLine(std::size_t i, int line) const;
    bool isOfLine(std::size_t i, int line, char action) const { return isOfLine(i, line) && this->action(i) == action; }
    // Gives point i the code `action` + its identifier.
    void recode(std::size_t i, char action);
    // Keeps only the points for which keep(point) holds, in order.
    template <typename Keep>
    void keepOnly(Keep keep)
    {
        std::size_t out = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!keep(points[i]))
                continue;
            if (out != i) {
                points[out] = std::move(points[i]);
                lines_[out] = lines_[i];
                slots_[out] = slots_[i];
            }
            ++out;
        }
        points.resize(out);
        lines_.resize(out);
        slots_.resize(out);
    }

private:
    std::vector<int> lines_;
    std::vector<char> slots_;
};

// The line points of `detailPoints` grouped by line identifier (1 first) and in
// detail-list order within a line. After each point is appended at position k,
// `appended(list, k)` may recode it or append the place of a fourth corner. One pass over
// the points and one over the groups.
template <typename Appended>
WorkingList groupLinePoints(std::span<const CCpt> detailPoints, bool alphanumeric, Appended appended);
// The symbols 50 ... 99 that `include` accepts, by block number and then in
// detail-list order, appended to `list`.
template <typename Include>
void appendSymbols(WorkingList& list, std::span<const CCpt> detailPoints, Include include);

// Every rectangle corner whose fourth-corner place follows it: checked and completed
// (equal corners compare x, y and, in 3D, z). A corner that cannot make a rectangle
// leaves a plain line C1, C2, C3 and a construction dummy at C3 with a report line.
void completeRectangles(WorkingList& list, bool is3D, bool square, std::string& report);

// ---------------------------------------------------------------------------------------

template <typename Appended>
WorkingList groupLinePoints(std::span<const CCpt> detailPoints, bool alphanumeric, Appended appended)
{
    constexpr int kIdentifiers = 36;
    std::vector<int> identifiers(detailPoints.size(), 0);
    std::vector<std::size_t> start(kIdentifiers + 1, 0);
    for (std::size_t i = 0; i < detailPoints.size(); ++i) {
        const int line = lineIdentifier(detailPoints[i].tc, alphanumeric);
        identifiers[i] = line;
        if (line != 0)
            ++start[static_cast<std::size_t>(line) + 1];
    }
    for (int line = 1; line <= kIdentifiers; ++line)
        start[static_cast<std::size_t>(line)] += start[static_cast<std::size_t>(line) - 1];
    std::vector<const CCpt*> grouped(start[kIdentifiers]);
    for (std::size_t i = 0; i < detailPoints.size(); ++i)
        if (const int line = identifiers[i]; line != 0)
            grouped[start[static_cast<std::size_t>(line)]++] = &detailPoints[i];

    WorkingList list;
    // Room for the fourth corners without moving the list again.
    list.points.reserve(grouped.size() + grouped.size() / 4 + 16);
    for (const CCpt* point : grouped) {
        list.push(*point, lineIdentifier(point->tc, alphanumeric));
        appended(list, list.size() - 1);
    }
    return list;
}

template <typename Include>
void appendSymbols(WorkingList& list, std::span<const CCpt> detailPoints, Include include)
{
    std::vector<std::vector<const CCpt*>> byBlock(50);
    for (const CCpt& point : detailPoints)
        if (const int block = blockNumber(point.tc); block != 0 && include(point))
            byBlock[static_cast<std::size_t>(block - 50)].push_back(&point);
    for (const auto& symbols : byBlock)
        for (const CCpt* point : symbols)
            list.push(*point, 0);
}

} // namespace meridan::construction
