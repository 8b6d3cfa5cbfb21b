/*
 * Maps document kinds to grid tags and column layouts, and turns the text cells of a grid row back
 * into records. Measurement and calculation rows share one reading of their observation columns
 * through setObservation. Calculations add columns 6 and 7 and an info column whose place depends
 * on the layout, while coordinate rows have a plain five-column shape.
 */
#include "editor/documentgrid.h"

#include "core/formats.h"

namespace meridan::editor {
namespace {

QStringList qtTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

} // namespace

// None maps to the empty string, and kindFromTag maps that, or any other unknown tag, back to
// None.
const char* kindTag(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Mes: return "mes";
    case DocumentKind::Cal: return "cal";
    case DocumentKind::Coo: return "coo";
    case DocumentKind::None: break;
    }
    return "";
}

DocumentKind kindFromTag(const std::string& tag)
{
    if (tag == "mes")
        return DocumentKind::Mes;
    if (tag == "cal")
        return DocumentKind::Cal;
    if (tag == "coo")
        return DocumentKind::Coo;
    return DocumentKind::None;
}

// Column counts: measurements have 6 shared columns plus 3 for GPS (9 in all) or 5 for total
// station (11); calculations have 8 plus 4 (12) or 6 (14); coordinates have 5; None gives no
// columns.
ColumnLayout columnLayout(DocumentKind kind, bool gps)
{
    ColumnLayout layout;
    switch (kind) {
    case DocumentKind::Mes:
        layout.headers = qtTexts(mesHeaders(gps));
        layout.widthsTwips = {1020, 1020, 1020, 1020, 1020, 2040};
        if (gps) {
            layout.widthsTwips.insert(layout.widthsTwips.end(), {1300, 1300, 1300});
        } else {
            layout.widthsTwips.insert(layout.widthsTwips.end(), {1020, 1020, 1020, 510, 610});
        }
        break;
    case DocumentKind::Cal:
        layout.headers = qtTexts(calHeaders(gps));
        layout.widthsTwips = {1020, 1020, 1020, 1020, 1020, 2040, 1020, 1020};
        if (gps) {
            layout.widthsTwips.insert(layout.widthsTwips.end(), {1300, 1300, 1300, 1020});
        } else {
            layout.widthsTwips.insert(layout.widthsTwips.end(), {1020, 1020, 1020, 510, 610, 1020});
        }
        break;
    case DocumentKind::Coo:
        layout.headers = qtTexts(cooHeaders());
        layout.widthsTwips = {1020, 1530, 1530, 1530, 2200};
        break;
    case DocumentKind::None: break;
    }
    return layout;
}

namespace {

// The fields that measurements and calculations share: the first six columns, then the
// angles and distance (total station) or the coordinates (GPS) from column `first`.
// The cells of a row, with empty texts for missing ones.
struct Cells {
    std::vector<std::string_view> views;
    explicit Cells(const GridRow& row) : views(row.cellViews()) {}
    std::string_view cell(int column) const
    {
        // Short rows read as empty cells, so a row with fewer cells than its layout still reaches
        // every setter.
        return column < static_cast<int>(views.size()) ? views[static_cast<std::size_t>(column)] : std::string_view();
    }
};

template <typename Record>
bool setObservation(Record& r, const Cells& row, bool gps, int first)
{
    // Each setter runs before `&& ok` is tested, so a refused field does not stop the later ones;
    // ok only gathers whether any of them failed.
    bool ok = r.set_puntnr(row.cell(0));
    ok = r.set_tc(row.cell(1)) && ok;
    ok = r.set_lc(row.cell(2)) && ok;
    ok = r.set_rc(row.cell(3)) && ok;
    ok = r.set_maat(row.cell(4)) && ok;
    ok = r.set_verwijsnr(row.cell(5)) && ok;
    if (gps) {
        ok = r.set_x(row.cell(first)) && ok;
        ok = r.set_y(row.cell(first + 1)) && ok;
        ok = r.set_z(row.cell(first + 2)) && ok;
    } else {
        // Total-station rows fill five columns from `first`, while GPS rows fill three.
        ok = r.set_hz(row.cell(first)) && ok;
        ok = r.set_V(row.cell(first + 1)) && ok;
        ok = r.set_sd(row.cell(first + 2)) && ok;
        ok = r.set_ppm(row.cell(first + 3)) && ok;
        ok = r.set_mm(row.cell(first + 4)) && ok;
    }
    return ok;
}

} // namespace

bool mesFromRow(const GridRow& row, bool gps, CMes& r) { return setObservation(r, Cells(row), gps, 6); }

bool calFromRow(const GridRow& gridRow, bool gps, CCal& r)
{
    const Cells row(gridRow);
    // Calculations start their observation at column 8, which leaves columns 6 and 7 for set_stam
    // and set_kroon.
    bool ok = setObservation(r, row, gps, 8);
    ok = r.set_stam(row.cell(6)) && ok;
    ok = r.set_kroon(row.cell(7)) && ok;
    // The info column follows the observation: 8 + 3 = 11 for GPS and 8 + 5 = 13 for total
    // station.
    ok = r.set_info(row.cell(gps ? 11 : 13)) && ok;
    // The record is enabled exactly when the kRowDisabled bit of the row state is clear.
    r.enabled = (gridRow.state & kRowDisabled) == 0;
    return ok;
}

bool cooFromRow(const GridRow& row, CCoo& r)
{
    bool ok = r.set_puntnr(row.cell(0));
    ok = r.set_x(row.cell(1)) && ok;
    ok = r.set_y(row.cell(2)) && ok;
    ok = r.set_z(row.cell(3)) && ok;
    ok = r.set_info(row.cell(4)) && ok;
    r.enabled = (row.state & kRowDisabled) == 0;
    return ok;
}

bool isStationRow(const GridRow& row)
{
    // Column 3 is compared after trimming, so " 35 " also counts; any other code, the empty one
    // included, is not a station row.
    const std::string code = trimText(row.cell(3));
    return code == "35" || code == "39";
}

} // namespace meridan::editor
