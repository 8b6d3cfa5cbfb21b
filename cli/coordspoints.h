#pragma once
// The points a `meridan-cli coords` point tool works with: point numbers of options looked up
// as the dialogs look them up, the rows of --points, refusals shown as the dialogs show them,
// a computed point printed and added to the document, and a table written.

#include "cli/command.h"
#include "cli/coorddocument.h"
#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meridan::cli {

// The first row of the number; nullptr after showing "Point nr. N not found.".
const tools::TablePoint* findPoint(const tools::PointTable& table, std::int64_t number);

// The points of an option such as "--line A,B": `count` point numbers, each looked up. Nothing
// after a usage error of `tool` or "not found.", with `exitCode` set.
std::optional<std::vector<const tools::TablePoint*>> pointsOfOption(const tools::PointTable& table, const Command& tool,
                                                                    const std::string& text, std::size_t count,
                                                                    int& exitCode);

// The rows that the list of --points names (every row whose number is in it), or without a
// list every enabled row: the editor's Selection and All. One flag a row of the table;
// nothing, and `error` set, when the list is not one.
std::optional<std::vector<bool>> chosenRows(const tools::PointTable& table, const std::optional<std::string>& list,
                                            std::string& error);
// The points of those rows, in row order.
std::optional<std::vector<tools::TablePoint>> chosenPoints(const tools::PointTable& table,
                                                           const std::optional<std::string>& list, std::string& error);

// "x y z" with 4 decimals each, as the result fields show them.
std::string coordinatesText(const Point3D& point);

// Shows the refusal's message; returns kExitFailure.
int refuse(const tools::Refusal& refusal);

// The point added as "Add" adds it: the number refused as the dialogs refuse it (1412, 1590),
// else the document written to `output` with the point after its rows and the path printed.
// Returns the exit code.
int addPoint(const CoordinateDocument& document, const std::filesystem::path& output, const std::string& number,
             const Point3D& position, const std::string& info = {});

// The document written to `output` with `rows` after its rows (their numbers checked by the
// tool), and the path printed. Returns the exit code.
int addRows(const CoordinateDocument& document, const std::filesystem::path& output,
            const std::vector<tools::TablePoint>& rows);

// Writes `text` to `path` and prints the path; false when writing failed (message shown).
bool writeTextFile(const std::filesystem::path& path, const std::string& text);

} // namespace meridan::cli
