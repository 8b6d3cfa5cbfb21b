/*
 * Turns table points into the parallel arrays the regression fits read, and builds the refusals a
 * fit returns before computing anything. fitPointsFrom copies the rows in the order given.
 * firstPointWithoutHeight and tooFewPoints give an empty Refusal when the check passes.
 * refusalText turns a refusal into the message box line.
 */
#include "tools/fitpoints.h"

#include "core/catalogue.h"
#include "core/paths.h"

namespace meridan::tools {

inline constexpr int kNoHeightAtPoint = 5207; // "No height known at point"

void FitPoints::add(std::string number, double px, double py, double pz)
{
    // size() counts only x, so numbers, y and z must grow with it; appending all four here keeps
    // index i the same point in each.
    numbers.push_back(std::move(number));
    x.push_back(px);
    y.push_back(py);
    z.push_back(pz);
}

FitPoints fitPointsFrom(std::span<const TablePoint> points)
{
    FitPoints fit;
    // Reserving every array up front lets the loop append without reallocating.
    fit.numbers.reserve(points.size());
    fit.x.reserve(points.size());
    fit.y.reserve(points.size());
    fit.z.reserve(points.size());
    for (const TablePoint& point : points)
        fit.add(point.number, point.x, point.y, point.z);
    return fit;
}

std::string refusalText(const Refusal& refusal)
{
    std::string text = msgText(refusal.message);
    // A refusal without a point number is about the whole set; with one, e.g. " 12." follows the
    // message text.
    if (!refusal.point.empty())
        text += " " + refusal.point + ".";
    return text;
}

Refusal firstPointWithoutHeight(const FitPoints& points)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!hasHeight(points.z[i]))
            return {kNoHeightAtPoint, points.numbers[i]};
    return {};
}

Refusal tooFewPoints(const FitPoints& points, std::size_t least, bool fromSelection)
{
    // Exactly `least` points pass, e.g. least 3 with 3 points gives no refusal.
    if (points.size() >= least)
        return {};
    return {fromSelection ? kNotEnoughSelected : kNotEnoughDataPoints, {}};
}

std::filesystem::path fitReportPath(const std::filesystem::path& documentPath)
{
    return sideFilePath(documentPath, documentPath.extension().string(), ".log");
}

} // namespace meridan::tools
