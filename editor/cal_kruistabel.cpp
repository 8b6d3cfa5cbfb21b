/*
 * Edits a layer conversion list in a three-column grid made of a GridModel, a clsGridEdit
 * controller and a GridView. start() loads the list file named in the settings, if any, and runs
 * the dialog modally. fill() replaces the grid contents under the filling_ guard, so model signals
 * raised while refilling do not count as edits. Open loads another file, and insert and delete go
 * through shared grid helpers. saveAndClose checks the rows, picks or confirms a target, writes
 * the list, stores its path in the settings and closes with Annuleren false; Cancel rejects and
 * leaves it true.
 */
#include "editor/cal_kruistabel.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/settings.h"
#include "editor/gridedit.h"
#include "editor/gridrowbuttons.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace meridan::editor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Widths of the source, target and description columns in twips; the view gets them again on every
// fill.
const std::vector<int> kColumnTwips{1000, 2400, 3600};

} // namespace

CAL_Kruistabel::CAL_Kruistabel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qt(msgText(1772)));
    model_ = new GridModel(this);
    controller_ = new clsGridEdit(this);
    controller_->initialize(model_);
    controller_->setTag("kruistabel");
    view_ = new GridView(this);
    view_->attach(model_, controller_);
    // The row numbers are the list's "Number" column.
    view_->verticalHeader()->show();

    cmdOpen_ = new QPushButton(qt(msgText(138)), this);
    invoegen_ = new QPushButton(qt(msgText(16)), this);
    cmdverwijderen_ = new QPushButton(qt(msgText(20)), this);
    command1_ = new QPushButton(qt(msgText(21)), this);
    cmdCancel_ = new QPushButton(qt(msgText(2)), this);
    // With auto-default off, pressing Enter while editing a cell does not click a focused button
    // such as Save and close.
    for (QPushButton* button : {cmdOpen_, invoegen_, cmdverwijderen_, command1_, cmdCancel_})
        button->setAutoDefault(false);
    connect(cmdOpen_, &QPushButton::clicked, this, &CAL_Kruistabel::openOther);
    connect(invoegen_, &QPushButton::clicked, this, &CAL_Kruistabel::insertRow);
    connect(cmdverwijderen_, &QPushButton::clicked, this, &CAL_Kruistabel::deleteRows);
    connect(command1_, &QPushButton::clicked, this, &CAL_Kruistabel::saveAndClose);
    connect(cmdCancel_, &QPushButton::clicked, this, &CAL_Kruistabel::reject);
    // Any edit, insertion or removal in the model marks the list changed, except while fill()
    // repopulates it.
    auto markChanged = [this] {
        if (!filling_)
            changed_ = true;
    };
    connect(model_, &QAbstractItemModel::dataChanged, this, markChanged);
    connect(model_, &QAbstractItemModel::rowsInserted, this, markChanged);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, markChanged);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdOpen_, invoegen_, cmdverwijderen_})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(command1_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    resize(640, 420);
    // Starting from an empty list sets the headers and the single blank row before any file is
    // loaded.
    fill({});
}

bool CAL_Kruistabel::start()
{
    Annuleren = true;
    // An empty setting means no list file. A failed load leaves the blank grid with no file name,
    // so saving will ask for one.
    if (!settings().conversionList.empty())
        load(settings().conversionList);
    exec();
    return !Annuleren;
}

void CAL_Kruistabel::fill(const std::vector<LayerConversionRow>& rows)
{
    // filling_ keeps the model signals from setting changed_ during the reset. changed_ is cleared
    // at the end, so a freshly filled grid counts as unedited.
    filling_ = true;
    model_->setHeaders({qt(msgText(1773)), qt(msgText(1774)), qt(msgText(1769))});
    std::vector<GridRow> gridRows;
    for (const LayerConversionRow& row : rows)
        gridRows.push_back(GridRow::fromCells({row.source, row.target, row.description}));
    // The grid keeps at least one row to type into.
    if (gridRows.empty())
        gridRows.push_back(GridRow::fromCells({"", "", ""}));
    model_->resetRows(std::move(gridRows));
    controller_->DeselectAll();
    view_->setColumnWidthsTwips(kColumnTwips);
    // Grid rows are numbered from 1 (typedRows reads 1 to rowCount), so the cursor starts in the
    // source cell of the first row.
    controller_->setGridCell(1, 0);
    filling_ = false;
    changed_ = false;
}

bool CAL_Kruistabel::load(const std::filesystem::path& path)
{
    // An empty result leaves the grid, fileName_ and loaded_ as they were.
    const auto list = readConversionList(path);
    if (!list)
        return false;
    fill(list->rows());
    fileName_ = path;
    loaded_ = true;
    return true;
}

void CAL_Kruistabel::openOther()
{
    FileDialogRequest request;
    request.title = msgText(1771);
    request.filter = msgText(1770);
    request.proposed = fileName_;
    // Cancelling the chooser does nothing, and a file that cannot be read keeps the current grid.
    if (const auto choice = host().chooseOpenFile(request))
        load(choice->path);
}

void CAL_Kruistabel::insertRow() { insertRowAtCurrent(*controller_); }

// The list keeps at least one row: a selection of every row deletes nothing.
void CAL_Kruistabel::deleteRows() { deleteRowsKeepingOne(*controller_); }

// Every grid row is returned, blank ones included, as source, target and description from columns
// 0, 1 and 2.
std::vector<LayerConversionRow> CAL_Kruistabel::typedRows() const
{
    std::vector<LayerConversionRow> rows;
    for (int r = 1; r <= controller_->rowCount(); ++r)
        rows.push_back({controller_->text(r, 0), controller_->text(r, 1), controller_->text(r, 2)});
    return rows;
}

void CAL_Kruistabel::saveAndClose()
{
    const std::vector<LayerConversionRow> rows = typedRows();
    // Repeated sources are refused before any file question is asked.
    if (const auto problem = repeatedSourceProblem(rows)) {
        warning(*problem);
        return;
    }
    std::filesystem::path target = fileName_;
    // Without a file name the user picks a target, and cancelling aborts the save. With one, a
    // list loaded from that file and edited since is overwritten only when the question returns 1.
    if (target.empty()) {
        FileDialogRequest request;
        request.title = msgText(1830);
        request.filter = msgText(1770);
        const auto choice = host().chooseSaveFile(request);
        if (!choice)
            return;
        target = choice->path;
    } else if (loaded_ && changed_ && msg(msgText(1833), MsgButtons::YesNo, {}, MsgIcon::Question, 2) != 1) {
        return;
    }
    // Incomplete rows are checked only after the target is settled, so a cancelled file choice
    // never shows this warning.
    if (const auto problem = incompleteRowProblem(rows)) {
        warning(*problem);
        return;
    }
    LayerConversionList list = LayerConversionList::fromRows(rows);
    if (!writeConversionList(target, list))
        return;
    // The list opens with this file next time.
    settings().conversionList = target.string();
    // Storing the path in the options section makes the next start() open this file.
    saveSetting(kSectionOptions, "conversielijst", settings().conversionList);
    fileName_ = target;
    // saved_ holds exactly the list that was written; list() hands it to the caller.
    saved_ = std::move(list);
    Annuleren = false;
    accept();
}

} // namespace meridan::editor
