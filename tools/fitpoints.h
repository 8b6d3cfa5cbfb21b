#pragma once
// What every regression fit takes and gives: the points as plain arrays, the document they
// come from, and a refusal as the message box would name it.
//
// Usage:
//   const FitPoints points = fitPointsFrom(table.enabledPoints());
//   const FitContext context{"/job/site.coo", todayText(), timeText()};
//   const CircleFit fit = fitCircle(points, context);
//   if (fit.refusal) host.error(refusalText(fit.refusal)); else saveLog(fit.report, ...);
//
// Coordinates in metres; z is kUnknownHeight (core/records.h) for a point without height.

#include "tools/pointtable.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace meridan::tools {

struct FitPoints {
    std::vector<std::string> numbers; // as the grid shows them
    std::vector<double> x, y, z;

    std::size_t size() const { return x.size(); }
    void add(std::string number, double px, double py, double pz);
};

// The points in the order given (the caller passes the enabled rows of the selection).
FitPoints fitPointsFrom(std::span<const TablePoint> points);

// The document and the moment a report names in its first lines.
struct FitContext {
    std::string documentPath; // as the editor shows it
    std::string date;         // todayText() of core/formats.h
    std::string time;         // timeText()
};

// Why a fit gives no figure: a catalogue message and, where the message is about one point,
// that point's number. `message` 0: no refusal.
struct Refusal {
    int message = 0;
    std::string point;
    explicit operator bool() const { return message != 0; }
};

// The message box text: the message, and the point number with "." when there is one.
std::string refusalText(const Refusal& refusal);

// Refuses with "No height known at point N." for the first point without height: the
// spatial fits do not guess one.
Refusal firstPointWithoutHeight(const FitPoints& points);

// The refusal for too few points: 1753 when the fit was asked for all rows, 1754 when for
// a selection.
inline constexpr int kNotEnoughDataPoints = 1753;
inline constexpr int kNotEnoughSelected = 1754;
Refusal tooFewPoints(const FitPoints& points, std::size_t least, bool fromSelection);

// Where the editor saves a fit's report: the document path with "log" after its last ".".
std::filesystem::path fitReportPath(const std::filesystem::path& documentPath);

} // namespace meridan::tools
