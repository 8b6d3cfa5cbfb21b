#pragma once
// What the editor's document grid shows for each kind of document: the columns with their
// header texts and widths, the cell texts of a record, and the record read back from the
// cells of a row.

#include "core/documentcells.h"
#include "core/records.h"
#include "editor/gridmodel.h"

#include <QStringList>

#include <string>
#include <vector>

namespace meridan::editor {

enum class DocumentKind { None, Mes, Cal, Coo };

// "mes", "cal", "coo" or empty: the grid tag and the extension of the kind.
const char* kindTag(DocumentKind kind);
DocumentKind kindFromTag(const std::string& tag);

struct ColumnLayout {
    QStringList headers;
    std::vector<int> widthsTwips;
};
// The columns of a document grid; `gps` chooses the GPS layout of measurements and
// calculations.
ColumnLayout columnLayout(DocumentKind kind, bool gps);

// A record made from the cells of a row through the record's setters. A field that a
// setter refuses keeps its default and the result is false; the other fields are set.
bool mesFromRow(const GridRow& row, bool gps, CMes& record);
bool calFromRow(const GridRow& row, bool gps, CCal& record);
bool cooFromRow(const GridRow& row, CCoo& record);

// Positioning codes 35 and 39 mark the station rows of measurements and calculations.
bool isStationRow(const GridRow& row);

} // namespace meridan::editor
