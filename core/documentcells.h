#pragma once
// The texts of a document's grid: the column headers of measurement, calculation and
// coordinate documents and the cell texts of one record, as the editor shows them and as a
// print of the document lays them out.

#include "core/records.h"

#include <string>
#include <vector>

namespace meridan {

// The column headers; `gps` chooses the GPS layout of measurements and calculations.
std::vector<std::string> mesHeaders(bool gps);
std::vector<std::string> calHeaders(bool gps);
std::vector<std::string> cooHeaders();

// Cell texts of one record.
std::vector<std::string> mesCells(const CMes& record, bool gps);
std::vector<std::string> calCells(const CCal& record, bool gps);
std::vector<std::string> cooCells(const CCoo& record);

} // namespace meridan
