#pragma once
// The texts and row states of an editable record grid, as a Qt table model.
//
// A row is held as one UTF-8 string of its cell texts joined by a unit separator, a
// state word and a bit mask of its invalid cells: about a hundred bytes per calculation
// row, so a file of a million records fits comfortably and opens without delay. There
// is no object per cell; the view asks for the few cells it shows.
//
// Rows here are model rows, counted from 0. The grid controller (clsGridEdit) counts grid
// rows as the grid does: row 0 is the header, data row r is model row r - 1.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::editor {

// Bits of a row's state word.
inline constexpr std::uint8_t kRowSelected = 1;
inline constexpr std::uint8_t kRowDisabled = 2;
inline constexpr std::uint8_t kRowStation = 8;
inline constexpr std::uint8_t kRowDragged = 16;

// Separates the cell texts inside a row; it never occurs in a cell.
inline constexpr char kCellSeparator = '\x1f';

// The grid colours.
inline const QColor kSelectedBack{0x33, 0x99, 0xFF};
inline const QColor kSelectedDisabledBack{0x22, 0x66, 0xAA};
inline const QColor kDisabledBack{0xCD, 0xCD, 0xCD};
inline const QColor kStationBack{0xFF, 0xFF, 0xD0};
inline const QColor kInvalidBack{0xFF, 0x44, 0x44};

struct GridRow {
    std::string cells;          // cell texts joined by kCellSeparator
    std::uint32_t invalid = 0;  // bit c: cell c holds a value the grid refuses
    std::uint8_t state = 0;     // kRow* bits

    // A row of the given cell texts (a separator inside a text becomes a space).
    static GridRow fromCells(const std::vector<std::string>& texts);
    std::string_view cell(int column) const;
    // All cells at once (a row read cell by cell would scan it again for every cell).
    std::vector<std::string_view> cellViews() const;
    void setCell(int column, std::string_view text);
    std::vector<std::string> cellList(int columns) const;
};

class GridModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kMaxColumns = 32;

    explicit GridModel(QObject* parent = nullptr);

    // Qt model interface.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Columns and their header texts; clears every row.
    void setHeaders(const QStringList& headers);
    QStringList headers() const { return headers_; }
    int columns() const { return static_cast<int>(headers_.size()); }
    // Changes the header texts, keeping the rows; extra texts are ignored.
    void renameHeaders(const QStringList& headers);

    // The change methods. Every change of the grid goes through one of these, so that the
    // undo commands can call them in either direction.
    void resetRows(std::vector<GridRow> rows);
    void resizeRows(int count);
    void insertRows(int position, std::vector<GridRow> rows);
    std::vector<GridRow> removeRowsAt(int position, int count);
    void setCell(int row, int column, const std::string& text, bool invalid);
    void replaceRow(int row, GridRow value);
    // Replaces many rows with one change signal.
    void replaceRows(const std::vector<int>& rows, const std::vector<GridRow>& values);
    void setRowState(int row, std::uint8_t state);
    // Sets or clears bits of the state of every row in [first, last] at once.
    void changeStates(int first, int last, std::uint8_t set, std::uint8_t clear);

    int rows() const { return static_cast<int>(rows_.size()); }
    const GridRow& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
    std::string cellText(int row, int column) const;
    bool isInvalid(int row, int column) const;
    std::uint8_t rowState(int row) const { return rows_[static_cast<std::size_t>(row)].state; }
    // Number of cells marked invalid in the whole grid.
    int invalidCount() const { return invalidCount_; }
    // Number of rows with the selected bit.
    int selectedCount() const { return selectedCount_; }
    // Flips bits of the state of every row in [first, last].
    void toggleStates(int first, int last, std::uint8_t bits);
    // Invalid cells are coloured only while this is on.
    void setColorCells(bool on);

private:
    void emitRowChanged(int first, int last, bool textsToo);
    static int bitCount(std::uint32_t mask);
    void tally(const GridRow& r, int sign);

    QStringList headers_;
    std::vector<GridRow> rows_;
    int invalidCount_ = 0;
    int selectedCount_ = 0;
    bool colorCells_ = true;
};

} // namespace meridan::editor
