/*
 * Lays editors over a QTableWidget's cells through TransgridDelegate and routes every committed
 * value back through clsTransgrid::writeCell. Per-column settings live in three vectors indexed by
 * column: choices_ selects a drop-down, while maxLengths_ and checks_ configure a text box. A
 * column that was never configured gets a plain text box. writeCell applies the check, stores the
 * possibly normalised text and then calls cellWritten, so typed values and values written by code
 * take the same path.
 */
#include "editor/clstransgrid.h"

#include "core/formats.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace meridan::editor {

// The editors laid over the cells; Qt's item views give the keys: Enter and leaving the
// cell commit, Escape drops the edit.
class TransgridDelegate final : public QStyledItemDelegate {
public:
    // The delegate is owned by the table, as the controller is.
    TransgridDelegate(clsTransgrid* grid) : QStyledItemDelegate(grid->table()), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Any non-empty choice list gives a drop-down; otherwise a text box, limited only when a
        // length above 0 was set.
        const QStringList choices = grid_->choices(index.column());
        if (!choices.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->addItems(choices);
            return box;
        }
        auto* edit = new QLineEdit(parent);
        if (const int length = grid_->maxLength(index.column()); length > 0)
            edit->setMaxLength(length);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        // A text that is not in the list gives findText -1, which is clamped to the first entry.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(std::max(0, static_cast<int>(box->findText(text))));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (auto* box = qobject_cast<QComboBox*>(editor))
            text = box->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        // The model is not written directly: writeCell runs the column check and cellWritten, and
        // a refused value leaves the cell unchanged.
        grid_->writeCell(index.row(), index.column(), text);
    }

private:
    clsTransgrid* grid_;
};

clsTransgrid::clsTransgrid(QTableWidget* table) : QObject(table), table_(table)
{
    table_->setItemDelegate(new TransgridDelegate(this));
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
}

void clsTransgrid::setChoices(int column, const QStringList& choices)
{
    const auto c = static_cast<std::size_t>(column);
    if (choices_.size() <= c)
        choices_.resize(c + 1);
    choices_[c] = choices;
}

void clsTransgrid::setTextColumn(int column, int maxLength, std::function<bool(std::string&)> check)
{
    const auto c = static_cast<std::size_t>(column);
    // maxLengths_ and checks_ grow together, so a column index valid for one is valid for the
    // other.
    if (maxLengths_.size() <= c) {
        maxLengths_.resize(c + 1, 0);
        checks_.resize(c + 1);
    }
    maxLengths_[c] = maxLength;
    checks_[c] = std::move(check);
}

QStringList clsTransgrid::choices(int column) const
{
    const auto c = static_cast<std::size_t>(column);
    return c < choices_.size() ? choices_[c] : QStringList{};
}

int clsTransgrid::maxLength(int column) const
{
    const auto c = static_cast<std::size_t>(column);
    return c < maxLengths_.size() ? maxLengths_[c] : 0;
}

bool clsTransgrid::writeCell(int row, int column, const QString& text)
{
    // Writes to column 0 are refused, even from code.
    if (column == 0)
        return false;
    std::string value = text.toStdString();
    const auto c = static_cast<std::size_t>(column);
    // The check may rewrite value in place; the rewritten text is what the cell gets.
    if (c < checks_.size() && checks_[c] && !checks_[c](value))
        return false;
    QTableWidgetItem* item = table_->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table_->setItem(row, column, item);
    }
    item->setText(QString::fromStdString(value));
    if (cellWritten)
        cellWritten(row, column);
    return true;
}

bool checkPairingWeight(std::string& text) { return checkNonNegativeReal(text, 3, 1); }

} // namespace meridan::editor
