#include "editor/documentgrid.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "editor/cataloguetext.h"

namespace meridan::editor {
namespace {

// formatField without the padding: the same text as trimming it, without making the padding
// first (a million rows fill the grid at once).
std::string number(double value, int /*width*/, int decimals) { return fixedText(value, decimals); }
std::string number(long long value) { return std::to_string(value); }

QStringList firstSixHeaders()
{
    return {catalogueText(464), catalogueText(465), catalogueText(466),
            catalogueText(467), catalogueText(468), catalogueText(469)};
}

} // namespace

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

ColumnLayout columnLayout(DocumentKind kind, bool gps)
{
    ColumnLayout layout;
    switch (kind) {
    case DocumentKind::Mes:
        layout.headers = firstSixHeaders();
        layout.widthsTwips = {1020, 1020, 1020, 1020, 1020, 2040};
        if (gps) {
            layout.headers << "x" << "y" << "z";
            layout.widthsTwips.insert(layout.widthsTwips.end(), {1300, 1300, 1300});
        } else {
            layout.headers << "Hz (grad)" << "V (grad)" << "SD (m)" << "ppm" << "MM";
            layout.widthsTwips.insert(layout.widthsTwips.end(), {1020, 1020, 1020, 510, 610});
        }
        break;
    case DocumentKind::Cal:
        layout.headers = firstSixHeaders();
        layout.headers << catalogueText(476) << catalogueText(477);
        layout.widthsTwips = {1020, 1020, 1020, 1020, 1020, 2040, 1020, 1020};
        if (gps) {
            layout.headers << "x" << "y" << "z" << catalogueText(478);
            layout.widthsTwips.insert(layout.widthsTwips.end(), {1300, 1300, 1300, 1020});
        } else {
            layout.headers << "Hz (grad)" << "V (grad)" << "SD (m)" << "ppm" << "MM" << catalogueText(478);
            layout.widthsTwips.insert(layout.widthsTwips.end(), {1020, 1020, 1020, 510, 610, 1020});
        }
        break;
    case DocumentKind::Coo:
        layout.headers = {catalogueText(464), "x", "y", "z", catalogueText(478)};
        layout.widthsTwips = {1020, 1530, 1530, 1530, 2200};
        break;
    case DocumentKind::None: break;
    }
    return layout;
}

std::vector<std::string> mesCells(const CMes& r, bool gps)
{
    std::vector<std::string> cells{number(r.puntnr), r.tc.str(), trimText(r.lc), number(r.rc),
                                   number(r.maat, 7, maatDecimals()), r.verwijsnr.str()};
    if (gps) {
        cells.insert(cells.end(), {number(r.x, 11, 4), number(r.y, 11, 4), number(r.z, 11, 4)});
    } else {
        cells.insert(cells.end(), {number(r.hz, 8, 4), number(r.V, 8, 4), number(r.sd, 9, sdDecimals()),
                                   number(r.ppm), number(r.mm, 5, mmDecimals())});
    }
    return cells;
}

std::vector<std::string> calCells(const CCal& r, bool gps)
{
    std::vector<std::string> cells{number(r.puntnr), r.tc.str(), trimText(r.lc), number(r.rc),
                                   number(r.maat, 7, maatDecimals()), r.verwijsnr.str(),
                                   number(static_cast<long long>(r.stam)), number(static_cast<long long>(r.kroon))};
    if (gps) {
        cells.insert(cells.end(), {number(r.x, 11, 4), number(r.y, 11, 4), number(r.z, 11, 4), r.info.str()});
    } else {
        cells.insert(cells.end(), {number(r.hz, 8, 4), number(r.V, 8, 4), number(r.sd, 9, sdDecimals()),
                                   number(r.ppm), number(r.mm, 5, mmDecimals()), r.info.str()});
    }
    return cells;
}

std::vector<std::string> cooCells(const CCoo& r)
{
    return {number(r.puntnr), number(r.x, 11, 4), number(r.y, 11, 4), number(r.z, 11, 4), r.info};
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
        return column < static_cast<int>(views.size()) ? views[static_cast<std::size_t>(column)] : std::string_view();
    }
};

template <typename Record>
bool setObservation(Record& r, const Cells& row, bool gps, int first)
{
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
    bool ok = setObservation(r, row, gps, 8);
    ok = r.set_stam(row.cell(6)) && ok;
    ok = r.set_kroon(row.cell(7)) && ok;
    ok = r.set_info(row.cell(gps ? 11 : 13)) && ok;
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
    const std::string code = trimText(row.cell(3));
    return code == "35" || code == "39";
}

} // namespace meridan::editor
