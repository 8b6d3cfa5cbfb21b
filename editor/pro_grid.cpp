/*
 * Lets the user edit a list of profile points in a grid and, on save, checks the rows and writes
 * them to a profile file. init hands over the points and paths, and start fills the grid from them
 * and runs the dialog modally. The result is geldig, which only a successful save sets. The model
 * holds the rows, the controller edits them using 1-based row numbers, and the view shows both.
 */
#include "editor/pro_grid.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "editor/gridedit.h"
#include "editor/gridrowbuttons.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"
#include "profiles/profilefile.h"
#include "profiles/profilegrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace meridan::editor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Column widths in twips: the coordinates 1400, the rest as narrow as their texts allow.
const std::vector<int> kColumnTwips{1100, 1000, 700, 700, 800, 1400, 1400, 1400};

} // namespace

PRO_Grid::PRO_Grid(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qt(msgText(180)));
    model_ = new GridModel(this);
    controller_ = new clsGridEdit(this);
    controller_->initialize(model_);
    controller_->setTag("pro");
    view_ = new GridView(this);
    view_->attach(model_, controller_);

    insert_ = new QPushButton(qt(msgText(16)), this);
    delete_ = new QPushButton(qt(msgText(20)), this);
    begin_ = new QPushButton(qt(msgText(18)), this);
    save_ = new QPushButton(qt(msgText(21)), this);
    cancel_ = new QPushButton(qt(msgText(2)), this);
    // Enter belongs to the grid's cell editing, never to a button.
    for (QPushButton* button : {insert_, delete_, begin_, save_, cancel_})
        button->setAutoDefault(false);
    connect(insert_, &QPushButton::clicked, this, &PRO_Grid::insertRow);
    connect(delete_, &QPushButton::clicked, this, &PRO_Grid::deleteRows);
    connect(begin_, &QPushButton::clicked, this, &PRO_Grid::beginSituation);
    connect(save_, &QPushButton::clicked, this, &PRO_Grid::saveAndClose);
    // Cancel only rejects, so geldig keeps the false that init set.
    connect(cancel_, &QPushButton::clicked, this, &PRO_Grid::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {insert_, delete_, begin_})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    resize(900, 500);
}

void PRO_Grid::init(std::vector<CPro> points, std::filesystem::path proFile, std::filesystem::path drawingPath)
{
    points_ = std::move(points);
    saved_ = points_;
    proFile_ = std::move(proFile);
    drawingPath_ = std::move(drawingPath);
    // Reset so that each init starts a run that reports false until a save succeeds.
    geldig = false;
}

bool PRO_Grid::start()
{
    // The grid is filled from points_ before exec, so init has to come before start.
    beginSituation();
    exec();
    return geldig;
}

// Also the handler of the begin button: it rebuilds the grid from points_, the points init
// received, dropping every unsaved edit in the grid.
void PRO_Grid::beginSituation()
{
    QStringList headers;
    for (const std::string& text : proGridHeader())
        headers << qt(text);
    model_->setHeaders(headers);
    std::vector<GridRow> rows;
    rows.reserve(points_.size());
    for (const CPro& point : points_) {
        const ProGridRow texts = proGridRow(point);
        rows.push_back(GridRow::fromCells(std::vector<std::string>(texts.begin(), texts.end())));
    }
    model_->resetRows(std::move(rows));
    controller_->DeselectAll();
    view_->setColumnWidthsTwips(kColumnTwips);
    // The cursor goes to grid row 1, column 0 only when there are rows; the controller counts rows
    // from 1.
    if (controller_->rowCount() > 0)
        controller_->setGridCell(1, 0);
}

void PRO_Grid::insertRow() { insertRowAtCurrent(*controller_); }

// The grid keeps at least one row: a selection of every row deletes nothing.
void PRO_Grid::deleteRows() { deleteRowsKeepingOne(*controller_); }

void PRO_Grid::saveAndClose()
{
    // Example: three grid rows give a vector of three, with grid row 1 filling rows[0].
    std::vector<ProGridRow> rows(static_cast<std::size_t>(controller_->rowCount()));
    for (int r = 1; r <= controller_->rowCount(); ++r)
        for (int c = 0; c < kProGridColumns; ++c)
            rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)] = controller_->text(r, c);
    ProGridReading reading = readProGridRows(rows);
    // badRow is 0 when every row reads. Otherwise it is a grid row number: 2 shows the message for
    // row 2 and puts the cursor in that row's first column.
    if (reading.badRow > 0) {
        warning(badProGridRowText(reading.badRow));
        controller_->setGridCell(reading.badRow, 0);
        return;
    }
    // The writer has shown why when the file cannot be written; the form stays open.
    if (!writeProFile(proFile_, drawingPath_, reading.points))
        return;
    // saved_ takes the points as they were read and written, and geldig turns true only here.
    saved_ = std::move(reading.points);
    geldig = true;
    accept();
}

} // namespace meridan::editor
