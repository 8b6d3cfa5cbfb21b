/*
 * Shared steps of the coords point tools: looking up point numbers, picking rows by a number list
 * or by their enabled flag, formatting coordinates, and writing a document with rows added.
 * Failures are shown with warning() and come back either as kExitFailure or as nothing, with the
 * caller's exitCode or error set. addPoint checks the new number, builds the point and hands it to
 * addRows, which writes the document's rows followed by the new ones and prints the path.
 */
#include "cli/coordspoints.h"

#include "cli/coords.h"
#include "cli/pointlistoption.h"
#include "cli/writtenfiles.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textfile.h"
#include "tools/newpoint.h"

#include <iostream>

namespace meridan::cli {

const tools::TablePoint* findPoint(const tools::PointTable& table, std::int64_t number)
{
    const tools::TablePoint* point = table.find(number);
    // The refusal is shown here; its exit code is dropped, and the caller sees nullptr.
    if (!point)
        refuse(tools::Refusal::aboutPoint(tools::kNotFoundMessage, std::to_string(number)));
    return point;
}

std::optional<std::vector<const tools::TablePoint*>> pointsOfOption(const tools::PointTable& table, const Command& tool,
                                                                    const std::string& text, std::size_t count,
                                                                    int& exitCode)
{
    std::string error;
    const auto numbers = parsePointNumbers(text, count, error);
    if (!numbers) {
        exitCode = coordsUsageError(tool, error);
        return std::nullopt;
    }
    std::vector<const tools::TablePoint*> points;
    for (const std::int64_t number : *numbers) {
        points.push_back(findPoint(table, number));
        // The first unknown number ends the lookup; the points found before it are discarded.
        if (!points.back()) {
            exitCode = kExitFailure;
            return std::nullopt;
        }
    }
    return points;
}

std::optional<std::vector<bool>> chosenRows(const tools::PointTable& table, const std::optional<std::string>& list,
                                            std::string& error)
{
    const auto numbers = list ? parseNumberList(*list, error) : std::nullopt;
    // A list that was given but does not parse is a failure; no list at all falls through to the
    // enabled rows.
    if (list && !numbers)
        return std::nullopt;
    const std::vector<tools::TablePoint>& points = table.points();
    std::vector<bool> chosen(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!numbers) {
            chosen[i] = points[i].enabled;
        } else if (const auto number = tools::pointNumberFromText(points[i].number)) {
            chosen[i] = numbers->contains(*number);
        }
    }
    return chosen;
}

std::optional<std::vector<tools::TablePoint>> chosenPoints(const tools::PointTable& table,
                                                           const std::optional<std::string>& list, std::string& error)
{
    const auto rows = chosenRows(table, list, error);
    if (!rows)
        return std::nullopt;
    std::vector<tools::TablePoint> chosen;
    for (std::size_t i = 0; i < rows->size(); ++i)
        if ((*rows)[i])
            chosen.push_back(table.points()[i]);
    return chosen;
}

std::string coordinatesText(const Point3D& point)
{
    return fixedText(point.x, 4) + " " + fixedText(point.y, 4) + " " + fixedText(point.z, 4);
}

int refuse(const tools::Refusal& refusal)
{
    warning(refusal.text());
    return kExitFailure;
}

int addPoint(const CoordinateDocument& document, const std::filesystem::path& output, const std::string& number,
             const Point3D& position, const std::string& info)
{
    // A nonzero problem is a message number shown as the refusal; zero lets the point through.
    if (const int problem = tools::newPointNumberProblem(document.table, number)) {
        warning(msgText(problem));
        return kExitFailure;
    }
    tools::TablePoint point = tools::newPoint(number, position);
    point.info = info;
    return addRows(document, output, {point});
}

int addRows(const CoordinateDocument& document, const std::filesystem::path& output,
            const std::vector<tools::TablePoint>& rows)
{
    // A copy, so the document's table is left unchanged.
    std::vector<tools::TablePoint> points = document.table.points();
    points.insert(points.end(), rows.begin(), rows.end());
    if (!writeCoordinateDocument(document, points, output))
        return kExitFailure;
    printWrittenFiles({output});
    return kExitOk;
}

bool writeTextFile(const std::filesystem::path& path, const std::string& text)
{
    auto writer = TextFileWriter::open(path);
    // Each step runs only after the one before it succeeded, and the path is printed only after
    // the commit.
    if (!writer || !writer->writeText(text) || !writer->commit())
        return false;
    printWrittenFiles({path});
    return true;
}

} // namespace meridan::cli
