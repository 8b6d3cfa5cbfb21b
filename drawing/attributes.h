#pragma once
// The extra attributes of the drawn points (the `.attr` records of the calculation): which
// record belongs to which point of the drawing list, which "89" points form a pair, and
// the attribute table written beside the drawing.
//
// Usage (the topography export, after the construction pass):
//     std::vector<CCpt> list = drawingList.points;
//     linkAttributes(list, attributes, report);           // fills attr_index and target89
//     writeTopographyDxf(dxfPath, ...);                    // draws the pairs
//     if (!attributes.empty())
//         writeAttributeCsv(attributeTablePath(dxfPath), list, attributes);
//
// Positions are counted from 1 (`attr_index` into the attribute records, `target89` into
// the drawing list); 0 means none. Coordinates in metres.

#include "core/records.h"

#include <filesystem>
#include <span>
#include <string>

namespace meridan {

// `attr_index` of every point: the first record with its point number; `target89` of every
// "89" point: its partner, the first other "89" point (another point number) whose first
// two values are this point's two values the other way round. Points without a record,
// with fewer than two values or without a partner get the fixed Dutch report lines, which
// are the same in every language. One pass over the records and one over the points.
void linkAttributes(std::span<CCpt> drawingList, std::span<const CAttr> attributes, std::string& report);

// The DXF path with ".dxf" replaced by "_attr.csv".
std::filesystem::path attributeTablePath(const std::filesystem::path& dxfPath);

// The attribute table: the "89" pairs with their coordinates and the "90" references with
// their values, then "; eof". False after the file layer's message.
bool writeAttributeCsv(const std::filesystem::path& path, std::span<const CCpt> drawingList,
                       std::span<const CAttr> attributes);

} // namespace meridan
