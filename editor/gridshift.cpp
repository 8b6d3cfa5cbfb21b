/*
 * Formats coordinates with four decimals and writes them into grid rows through a
 * GridCoordinateRows change set. Verschuif parses a row's x and y, and z when there is one, then
 * shifts them with tools::shifted. It hands the result to writeCoordinates, which validates every
 * value against its cell before it writes any of them.
 */
#include "editor/gridshift.h"

#include "editor/gridaveraging.h"
#include "editor/gridedit.h"

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/records.h"
#include "tools/newpoint.h"
#endif

namespace meridan::editor {
namespace {
constexpr int kMsgDoesNotFit = 3005; // "The transformed coordinates do not fit the file at point "
} // namespace

std::string coordinateText(double value)
{
    std::string text = fixedText(value, 4);
    // A value that rounds to zero from below reads as plain zero.
    return text == "-0.0000" ? "0.0000" : text;
}

bool writeCoordinates(const clsGridEdit& grid, GridCoordinateRows& rows, int row, int xColumn, double x, double y,
                      double z)
{
    std::string texts[3] = {coordinateText(x), coordinateText(y), coordinateText(z)};
    // The height column is checked and written only when z is a known height.
    const int count = hasHeight(z) ? 3 : 2;
    for (int c = 0; c < count; ++c)
        if (!grid.validateNewValue(row, xColumn + c, texts[c])) {
            warning(msgText(kMsgDoesNotFit) + trimText(grid.text(row, 0)));
            return false;
        }
    // Writing starts only after every value has passed, so a refused row is left untouched.
    for (int c = 0; c < count; ++c)
        rows.setCellText(row, xColumn + c, texts[c]);
    return true;
}

bool Verschuif(const clsGridEdit& grid, GridCoordinateRows& rows, int row, double dx, double dy, double dz,
               int xColumn)
{
    const auto x = parseDouble(grid.text(row, xColumn));
    const auto y = parseDouble(grid.text(row, xColumn + 1));
    if (!x || !y)
        return false;
    tools::TablePoint point;
    point.x = *x;
    point.y = *y;
    point.z = parseDouble(grid.text(row, xColumn + 2)).value_or(kUnknownHeight);
    point = tools::shifted(point, dx, dy, dz);
    return writeCoordinates(grid, rows, row, xColumn, point.x, point.y, point.z);
}

} // namespace meridan::editor
