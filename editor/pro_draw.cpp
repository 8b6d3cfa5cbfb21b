/*
 * Shows and edits the settings of a profile drawing held in the caller's ProfileDrawingFields: a
 * five-column grid of the profiles, scale and layer fields, the extra level line with its area
 * options, and the height unit. The dialog writes into those fields only in applyToAll, readFields
 * (run by accept) and editPoints. On Cancel they are therefore untouched, except for what "All"
 * already stored. A delegate and the dialog's event filter share the grid's keyboard: the delegate
 * leaves the bar-line editor with Left and Right, and the filter handles Enter and the two toggle
 * columns.
 */
#include "editor/pro_draw.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/pro_grid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#endif

namespace meridan::editor {
namespace {

QString qs(const std::string& value) { return QString::fromStdString(value); }
std::string str(const QLineEdit* field) { return field->text().toStdString(); }

// Every text field of the dialog is capped at 90 pixels wide; callers only add object names or
// length limits.
QLineEdit* lineEdit(const std::string& value, QWidget* parent)
{
    auto* field = new QLineEdit(qs(value), parent);
    field->setMaximumWidth(90);
    return field;
}

// The bar line's box gives left and right to the grid at the start and the end of its
// text (up and down leave it already): the text typed is kept and the cursor moves on.
class BarLineDelegate final : public QStyledItemDelegate {
public:
    explicit BarLineDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    // Keys reach this filter while the bar-line box has focus. With text selected, Left and Right
    // keep their usual meaning and first collapse the selection. Example: with "12.5" in the box
    // and the cursor at 4, Right gives step 1 and moves from column 2 to column 3.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* box = qobject_cast<QLineEdit*>(object);
        if (box && event->type() == QEvent::KeyPress && !box->hasSelectedText()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const int step = key == Qt::Key_Left && box->cursorPosition() == 0                      ? -1
                             : key == Qt::Key_Right && box->cursorPosition() == box->text().size() ? 1
                                                                                                    : 0;
            const int column = grid_->currentColumn() + step;
            if (step != 0 && column >= 0 && column < grid_->columnCount()) {
                // commitData comes before closeEditor so the typed text reaches the item before
                // the box closes; returning true keeps the key from the box.
                emit commitData(box);
                emit closeEditor(box, NoHint);
                grid_->setCurrentCell(grid_->currentRow(), column);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QTableWidget* grid_;
};

} // namespace

PRO_Draw::PRO_Draw(ProfileDrawingFields& fields, QWidget* parent) : QDialog(parent), fields_(fields)
{
    setObjectName(QStringLiteral("PRO_Draw"));
    setWindowTitle(catalogueText(191)); // "Profile settings"
    auto* layout = new QVBoxLayout(this);

    // The profiles and the bar line.
    auto* bar = new QGroupBox(catalogueText(184), this); // "Bar"
    auto* barLayout = new QVBoxLayout(bar);
    auto* lowestRow = new QHBoxLayout;
    lowestRow->addWidget(new QLabel(catalogueText(205), bar)); // "Level lowest point:"
    laagste_ = new QLabel(qs(fields.laagste), bar);
    laagste_->setObjectName(QStringLiteral("laagste"));
    lowestRow->addWidget(laagste_);
    lowestRow->addWidget(new QLabel(catalogueText(155), bar)); // "m."
    lowestRow->addStretch();
    barLayout->addLayout(lowestRow);
    auto* barLineRow = new QHBoxLayout;
    barLineRow->addWidget(new QLabel(catalogueText(206), bar)); // "Height text bar:"
    refhoogte_ = lineEdit(fields.refhoogte, bar);
    refhoogte_->setObjectName(QStringLiteral("refhoogte"));
    barLineRow->addWidget(refhoogte_);
    all_ = new QPushButton(catalogueText(193), bar); // "All"
    all_->setObjectName(QStringLiteral("Command3"));
    // All is not an auto-default button, so Enter in a field of the dialog does not trigger it.
    all_->setAutoDefault(false);
    barLineRow->addWidget(all_);
    barLineRow->addStretch();
    barLayout->addLayout(barLineRow);
    grid_ = new QTableWidget(bar);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels({catalogueText(1414), catalogueText(1415), catalogueText(1416), catalogueText(1417), catalogueText(1418)});
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts editing an editable cell, but fillGrid leaves only the bar-line column
    // editable.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::EditKeyPressed);
    grid_->setItemDelegateForColumn(BarLine, new BarLineDelegate(grid_));
    // Key presses on the grid itself, not those in an open editor box, go through
    // PRO_Draw::eventFilter.
    grid_->installEventFilter(this);
    barLayout->addWidget(grid_);
    layout->addWidget(bar);

    // Scales, hatch, dimension rows and the origin's distance.
    auto* scale = new QGroupBox(catalogueText(194), this); // "Scale"
    auto* scaleForm = new QFormLayout(scale);
    tekstschaal_ = lineEdit(fields.tekstschaal, scale);
    hoogteschaal_ = lineEdit(fields.hoogteschaal, scale);
    hatchDikte_ = lineEdit(fields.hatchDikte, scale);
    maatlaag_ = lineEdit(fields.maatlaag, scale);
    maatlaag_->setMaxLength(static_cast<int>(kMaxDimensionLayersLength));
    lengteoffset_ = lineEdit(fields.lengteoffset, scale);
    scaleForm->addRow(catalogueText(196), tekstschaal_);    // "text:"
    scaleForm->addRow(catalogueText(1882), hoogteschaal_);  // "height/length ratio:"
    scaleForm->addRow(catalogueText(1886), hatchDikte_);    // "Hatchverbreiterung:"
    scaleForm->addRow(catalogueText(203), maatlaag_);       // "Dimensioning at layers: (0,1,..)"
    scaleForm->addRow(catalogueText(1887), lengteoffset_);  // "Length zero at:"
    layout->addWidget(scale);

    // The extra level line and its areas.
    auto* extra = new QWidget(this);
    auto* extraForm = new QFormLayout(extra);
    extraHoogtelijn_ = new QCheckBox(catalogueText(192), extra); // "Extra height line:"
    lijnhoogte_ = lineEdit(fields.lijnhoogte, extra);
    extraForm->addRow(extraHoogtelijn_, lijnhoogte_);
    absoluut_ = new QRadioButton(catalogueText(181), extra);      // "absolute"
    relatief_ = new QRadioButton(catalogueText(182), extra);      // "relative to bar line"
    // The group makes the two level options exclusive, and the next line checks exactly one of
    // them from fields.absoluut.
    auto* levelKind = new QButtonGroup(extra);
    levelKind->addButton(absoluut_);
    levelKind->addButton(relatief_);
    (fields.absoluut ? absoluut_ : relatief_)->setChecked(true);
    auto* options = new QHBoxLayout;
    options->addWidget(absoluut_);
    options->addWidget(relatief_);
    extraForm->addRow(QString(), options);
    oppervlakten_ = new QCheckBox(catalogueText(183), extra);     // "Calculate areas for layer:"
    oppervlaktelaag_ = lineEdit(fields.oppervlaktelaag, extra);
    extraForm->addRow(oppervlakten_, oppervlaktelaag_);
    // Set before the toggled signals are connected, so updateEnabled is called explicitly at the
    // end of the constructor for the first state.
    extraHoogtelijn_->setChecked(fields.extraHoogtelijn);
    oppervlakten_->setChecked(fields.oppervlakten);
    layout->addWidget(extra);

    // Units of heights and distances.
    auto* display = new QGroupBox(catalogueText(199), this); // "Height display"
    auto* unitRow = new QHBoxLayout(display);
    // The unit options have no button group; as sibling radio buttons in one box they are
    // exclusive through Qt's default autoExclusive. units_ relies on each unit converting to an
    // index from 0 to 2.
    for (ProfileUnit unit : {ProfileUnit::dm, ProfileUnit::cm, ProfileUnit::mm}) {
        auto* option = new QRadioButton(QStringLiteral("in ") + unitName(unit), display);
        option->setObjectName(QString::fromLatin1(unitName(unit)));
        option->setChecked(unit == fields.unit);
        unitRow->addWidget(option);
        units_[static_cast<int>(unit)] = option;
    }
    layout->addWidget(display);

    auto* buttons = okCancelButtons(this);
    // An ActionRole button does not close the dialog by itself; editPoints closes it only after a
    // saved edit.
    editPoints_ = buttons->addButton(catalogueText(190), QDialogButtonBox::ActionRole); // "Editing profile points"
    editPoints_->setObjectName(QStringLiteral("Command4"));
    layout->addWidget(buttons);

    connect(all_, &QPushButton::clicked, this, &PRO_Draw::applyToAll);
    connect(editPoints_, &QPushButton::clicked, this, &PRO_Draw::editPoints);
    // Clicks on other columns are ignored inside toggleCell.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) { toggleCell(row, column); });
    connect(extraHoogtelijn_, &QCheckBox::toggled, this, [this](bool on) {
        updateEnabled();
        if (on)
            lijnhoogte_->setFocus();
    });
    connect(oppervlakten_, &QCheckBox::toggled, this, &PRO_Draw::updateEnabled);
    fillGrid();
    updateEnabled();
}

QRadioButton* PRO_Draw::unitOption(ProfileUnit unit) const { return units_[static_cast<int>(unit)]; }

bool PRO_Draw::start()
{
    // Reset so that a dialog shown again reports only this run's result.
    OK = false;
    exec();
    return OK;
}

void PRO_Draw::fillGrid()
{
    // One grid row per ProfileDrawingRow, in the same order; readFields relies on this to write
    // the rows back by index.
    grid_->setRowCount(static_cast<int>(fields_.rows.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const ProfileDrawingRow& row = fields_.rows[static_cast<std::size_t>(r)];
        const QStringList cells{QString::number(row.nummer), qs(row.lowest), qs(row.barLine),
                                catalogueText(row.reverse ? 1362 : 1361), catalogueText(row.draw ? 1362 : 1361)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Only the bar line is typed; the number and the lowest point are what the
            // check compares with, reverse and draw toggle.
            if (c != BarLine)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, item);
        }
    }
}

void PRO_Draw::updateEnabled()
{
    // Example: with the extra line checked and areas unchecked, the level field and both options
    // are enabled and the area layer field is disabled.
    const bool extra = extraHoogtelijn_->isChecked();
    lijnhoogte_->setEnabled(extra);
    absoluut_->setEnabled(extra);
    relatief_->setEnabled(extra);
    oppervlakten_->setEnabled(extra);
    oppervlaktelaag_->setEnabled(extra && oppervlakten_->isChecked());
}

void PRO_Draw::toggleCell(int row, int column)
{
    if (column != Reverse && column != Draw)
        return;
    QTableWidgetItem* item = grid_->item(row, column);
    // Any text other than catalogue entry 1362 becomes 1362, so a cell holding some other text
    // ends up read as true.
    if (item)
        item->setText(catalogueText(item->text() == catalogueText(1362) ? 1361 : 1362));
}

bool PRO_Draw::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int column = grid_->currentColumn();
        // Return and Enter are swallowed in every column; only in the bar-line column do they open
        // the editor.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter opens the bar line's box; it never reaches the dialog's OK.
            if (column == BarLine)
                grid_->edit(grid_->currentIndex());
            return true;
        }
        // A printable key in the reverse or draw column toggles the cell as a click would, and is
        // consumed so the view does nothing more with it.
        if ((column == Reverse || column == Draw) && !key->text().isEmpty() && key->text().at(0).isPrint()) {
            toggleCell(grid_->currentRow(), column);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PRO_Draw::applyToAll()
{
    // applyBarLineToAll works on fields_, so the field text is stored there first; it stays stored
    // even when the check fails and the grid is left as it was.
    fields_.refhoogte = str(refhoogte_);
    if (!applyBarLineToAll(fields_)) {
        warning(msgText(1413));
        return;
    }
    // On success the cells get the field's text, and readFields later reads these cells back into
    // the rows.
    for (int r = 0; r < grid_->rowCount(); ++r)
        grid_->item(r, BarLine)->setText(refhoogte_->text());
}

void PRO_Draw::readFields()
{
    fields_.tekstschaal = str(tekstschaal_);
    fields_.hoogteschaal = str(hoogteschaal_);
    fields_.hatchDikte = str(hatchDikte_);
    fields_.maatlaag = str(maatlaag_);
    fields_.lengteoffset = str(lengteoffset_);
    fields_.extraHoogtelijn = extraHoogtelijn_->isChecked();
    fields_.lijnhoogte = str(lijnhoogte_);
    fields_.absoluut = absoluut_->isChecked();
    fields_.oppervlakten = oppervlakten_->isChecked();
    fields_.oppervlaktelaag = str(oppervlaktelaag_);
    // If no unit option is checked, fields_.unit keeps its previous value.
    for (ProfileUnit unit : {ProfileUnit::dm, ProfileUnit::cm, ProfileUnit::mm})
        if (unitOption(unit)->isChecked())
            fields_.unit = unit;
    fields_.refhoogte = str(refhoogte_);
    // Only the bar line, reverse and draw come back from the grid, since number and lowest point
    // are read-only there. Reverse and draw are true when the cell shows catalogue entry 1362.
    for (int r = 0; r < grid_->rowCount(); ++r) {
        ProfileDrawingRow& row = fields_.rows[static_cast<std::size_t>(r)];
        row.barLine = grid_->item(r, BarLine)->text().toStdString();
        row.reverse = grid_->item(r, Reverse)->text() == catalogueText(1362);
        row.draw = grid_->item(r, Draw)->text() == catalogueText(1362);
    }
}

void PRO_Draw::editPoints()
{
    PRO_Grid form(this);
    form.init(fields_.points, fields_.proFile, fields_.drawingPath);
    // Cancelling the points form leaves fields_ unchanged and keeps this dialog open.
    if (!form.start())
        return;
    fields_.editedPoints = form.getPro();
    fields_.opnieuw = true;
    // QDialog::accept is called directly, so neither readFields nor profileDrawingRefusal runs on
    // this path; only the edited points and opnieuw are written into fields_.
    OK = true;
    QDialog::accept();
}

void PRO_Draw::accept()
{
    // The fields are read before the check, so fields_ holds the typed values even when the check
    // refuses them and the dialog stays open.
    readFields();
    const std::string refusal = profileDrawingRefusal(fields_);
    if (!refusal.empty()) {
        warning(refusal);
        return;
    }
    OK = true;
    QDialog::accept();
}

} // namespace meridan::editor
