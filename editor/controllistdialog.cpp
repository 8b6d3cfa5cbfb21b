/*
 * Edits a control list of stations or benchmarks. list_ holds the data, built from the request's
 * kind and records, and the grid (GridModel, clsGridEdit, GridView) only shows it. Each cell edit
 * is copied into list_, and after every command that changes list_, refill rebuilds all model rows
 * from it while keeping the cursor cell. Most commands first commit a pending cell edit and stop
 * if that commit is refused; beginSituation drops the edit instead. Only saveAndClose, after
 * saveRequestedList succeeds, clears Annuleren, which start reports.
 */
#include "editor/controllistdialog.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/settings.h"
#include "editor/cfp_average.h"
#include "editor/cfp_transformation.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"
#include "editor/utl_printer.h"
#include "printing/printtables.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace meridan::editor {

namespace {
constexpr int kMsgCancel = 2;
constexpr int kMsgPrint = 15;
constexpr int kMsgInsertRow = 16;
constexpr int kMsgBeginSituation = 18;
constexpr int kMsgAverage = 19;
constexpr int kMsgDeleteRow = 20;
constexpr int kMsgSaveAndClose = 21;
constexpr int kMsgOpenReference = 683;
constexpr int kMsgTransformStations = 972;
constexpr int kMsgStationReferenceFilter = 1525;
constexpr int kMsgAverageAll = 1850;
constexpr int kMsgBenchmarkReferenceFilter = 1864;
constexpr int kMsgTranslateHeights = 1865;

QString q(const std::string& text) { return QString::fromStdString(text); }
} // namespace

ControlListDialog::ControlListDialog(ControlListRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), list_(request.kind, request.records), model_(new GridModel(this)),
      grid_(new clsGridEdit(this)), view_(new GridView(this)), buttonColumn_(new QWidget(this))
{
    setWindowTitle(q(list_.caption()));
    QStringList headers;
    for (const std::string& header : list_.headers())
        headers << q(header);
    model_->setHeaders(headers);
    grid_->initialize(model_);
    grid_->setTag(list_.isStations() ? "cvp" : "hmk");
    grid_->setFixedCols(1);
    view_->attach(model_, grid_);
    // Widths in twips: six columns for stations, seven for benchmarks.
    view_->setColumnWidthsTwips(list_.isStations() ? std::vector<int>{600, 1100, 1500, 1500, 1200, 1400}
                                                   : std::vector<int>{600, 1100, 500, 1500, 1500, 1200, 1000});
    // Keeps list_ the single source of the data; refill later rebuilds the grid from it.
    connect(grid_, &clsGridEdit::cellEdited, this,
            [this](int row, int col) { list_.setCellText(row, col, grid_->text(row, col)); });

    auto* buttons = new QVBoxLayout(buttonColumn_);
    addButton("cmdmiddelen", kMsgAverage, &ControlListDialog::average);
    addButton("cmdallesmiddelen", kMsgAverageAll, &ControlListDialog::averageAll);
    addButton("invoegen", kMsgInsertRow, &ControlListDialog::insertRow);
    addButton("cmdverwijderen", kMsgDeleteRow, &ControlListDialog::deleteRows);
    addButton("cmdherstel", kMsgBeginSituation, &ControlListDialog::beginSituation);
    addButton("cmdtrans", list_.isStations() ? kMsgTransformStations : kMsgTranslateHeights, &ControlListDialog::transform);
    addButton("print", kMsgPrint, &ControlListDialog::print);
    // The stretch pushes save and cancel to the bottom of the column.
    buttons->addStretch();
    addButton("cmdbewaren", kMsgSaveAndClose, &ControlListDialog::saveAndClose);
    // No command here: cancel is wired to reject below instead.
    addButton("cancel", kMsgCancel, nullptr);
    connect(button("cancel"), &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(buttonColumn_);
    resize(list_.isStations() ? 640 : 700, 480);
    refill();
}

QPushButton* ControlListDialog::addButton(const char* name, int message, void (ControlListDialog::*command)())
{
    auto* button = new QPushButton(q(msgText(message)), buttonColumn_);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter in the grid does not press a button of this dialog.
    button->setAutoDefault(false);
    buttonColumn_->layout()->addWidget(button);
    if (command)
        connect(button, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
    return button;
}

QPushButton* ControlListDialog::button(const char* name) const
{
    // Found by object name; null for a name that addButton never used.
    return buttonColumn_->findChild<QPushButton*>(QString::fromLatin1(name));
}

bool ControlListDialog::start()
{
    exec();
    return !Annuleren;
}

void ControlListDialog::refill()
{
    std::vector<GridRow> rows;
    rows.reserve(static_cast<std::size_t>(list_.rowCount()));
    std::vector<std::string> cells(static_cast<std::size_t>(list_.columnCount()));
    // List rows run from 1 to rowCount, and the model rows are filled in that order.
    for (int row = 1; row <= list_.rowCount(); ++row) {
        for (int col = 0; col < list_.columnCount(); ++col)
            cells[static_cast<std::size_t>(col)] = list_.cellText(row, col);
        rows.push_back(GridRow::fromCells(cells));
    }
    // The cursor is read before the reset and put back after it.
    const int row = grid_->row();
    const int col = grid_->col();
    model_->resetRows(std::move(rows));
    grid_->setCurrentCell(row, col);
}

void ControlListDialog::selectFirstDouble()
{
    if (const auto row = list_.firstDoubleRow())
        grid_->setGridCell(*row, 1);
}

void ControlListDialog::average()
{
    if (grid_->isEditing() && !grid_->cellLostFocus())
        return;
    CFP_Average dialog(this);
    dialog.init(list_, *grid_);
    AverageOutcome outcome = AverageOutcome::Failed;
    // DifferentNumbers reopens the averaging dialog; cancelling it leaves the list as it is.
    do {
        if (dialog.exec() != QDialog::Accepted)
            return;
        outcome = list_.averageTwo(dialog.input());
    } while (outcome == AverageOutcome::DifferentNumbers);
    if (outcome != AverageOutcome::Averaged)
        return;
    const auto& input = dialog.input();
    refill();
    // When the second row lies above the first, the cursor goes one row up; for example, first 5
    // and second 3 gives row 4. Otherwise it lands on the first row.
    grid_->setGridCell(input.second < input.first ? input.first - 1 : input.first, 1);
}

void ControlListDialog::averageAll()
{
    if (grid_->isEditing() && !grid_->cellLostFocus())
        return;
    list_.averageAll();
    refill();
}

void ControlListDialog::insertRow()
{
    if (grid_->isEditing() && !grid_->cellLostFocus())
        return;
    // Row numbers below 1 are raised to 1, so the insert position is never above the first list
    // row.
    const int position = std::max(grid_->row(), 1);
    list_.insertRow(position);
    refill();
    grid_->setGridCell(position, 1);
}

void ControlListDialog::deleteRows()
{
    if (grid_->isEditing() && !grid_->cellLostFocus())
        return;
    const std::vector<int> selected = grid_->selectedRows();
    if (!list_.deleteRows(selected))
        return;
    refill();
    // The cursor goes to the first selected row, clamped to the new row count. For example,
    // deleting rows 9 and 10 (listed in that order) of 10 rows puts it on row 8.
    grid_->setGridCell(std::min(selected.front(), list_.rowCount()), 1);
}

void ControlListDialog::beginSituation()
{
    // Escape drops the pending edit, since the whole list is reset anyway.
    if (grid_->isEditing())
        grid_->cellKeyPress(kCharEscape);
    list_.restoreBeginSituation();
    refill();
}

void ControlListDialog::transform()
{
    if (grid_->isEditing() && !grid_->cellLostFocus())
        return;
    if (!list_.checkTransformable()) {
        // A refused transform puts the cursor on the row firstDoubleRow reports, if there is one.
        selectFirstDouble();
        return;
    }
    FileDialogRequest open;
    open.title = msgText(kMsgOpenReference);
    open.filter = msgText(list_.isStations() ? kMsgStationReferenceFilter : kMsgBenchmarkReferenceFilter);
    open.proposed = settings().projectDirectory;
    open.selectedType = 1;
    const auto choice = host().chooseOpenFile(open);
    if (!choice)
        return;
    const auto reference = loadReference(choice->path, choice->type);
    if (!reference)
        return;
    CFP_Transformation pairing(this);
    pairing.setPairing(initialPairing(list_.pointNumbers(), *reference), *reference);
    // onAccept captures reference by reference; it only runs inside pairing.exec() below, while
    // reference is still in scope. A failed pairsFor returns false and keeps the pairing dialog
    // open.
    pairing.onAccept = [this, &reference](const std::vector<PairingRow>& rows) {
        const auto pairs = list_.pairsFor(rows, *reference);
        if (!pairs)
            return false;
        list_.transform(*pairs, *reference, request_.target);
        return true;
    };
    pairing.exec();
    // Refilled whether the pairing was accepted or cancelled.
    refill();
}

void ControlListDialog::saveAndClose()
{
    if (grid_->isEditing() && !grid_->cellLostFocus())
        return;
    if (!saveRequestedList(list_, request_)) {
        // A failed save puts the cursor on the row firstDoubleRow reports, if there is one.
        selectFirstDouble();
        return;
    }
    Annuleren = false;
    accept();
}

void ControlListDialog::print()
{
    if (grid_->isEditing() && !grid_->cellLostFocus())
        return;
    if (!choosePrinter(this))
        return;
    // rows is filled by controlListTable and stays alive next to table until printing is done.
    PrintRowList rows;
    const PrintTable table = controlListTable(list_, request_.target, rows);
    printOnChosenPrinter(this, [&table](QPagedPaintDevice& device, const PrintProgress& progress) {
        return printTable(device, table, progress);
    });
}

} // namespace meridan::editor
