#pragma once
// clsTransgrid: in-place editing of the small pairing grids of the transformations. A key
// press or a double click lays a text box or a drop-down list over the cell; Enter or
// leaving the cell writes the value back, Escape drops it, the arrow keys move between
// cells. Column 0 (the list's point number) is never edited.

#include <QObject>
#include <QStringList>

#include <functional>
#include <string>

class QTableWidget;

namespace meridan::editor {

class clsTransgrid final : public QObject {
    Q_OBJECT

public:
    // Drives `table`; the controller belongs to the table.
    explicit clsTransgrid(QTableWidget* table);

    // A column edited with a drop-down list of `choices`.
    void setChoices(int column, const QStringList& choices);
    // A column edited as text; `check` validates and normalises a typed value (a value it
    // refuses leaves the cell as it was). Without a check every text is taken.
    void setTextColumn(int column, int maxLength, std::function<bool(std::string&)> check = {});
    // Called after a value was written into (row, column).
    std::function<void(int row, int column)> cellWritten;

    QTableWidget* table() const { return table_; }
    // Writes a value as the editor would (through the column's check); false when refused.
    bool writeCell(int row, int column, const QString& text);
    // The drop-down choices of a column (empty for a text column).
    QStringList choices(int column) const;
    int maxLength(int column) const;

private:
    friend class TransgridDelegate;
    QTableWidget* table_;
    std::vector<QStringList> choices_;
    std::vector<int> maxLengths_;
    std::vector<std::function<bool(std::string&)>> checks_;
};

// "Weight" of the control-list pairing: a decimal of at most 3 characters with 1 decimal.
bool checkPairingWeight(std::string& text);

} // namespace meridan::editor
