/*
 * A dialog for distances between points of the coordinate grid. The point table is read once when
 * the dialog is built, and the from and to lists share one pick-list model built from it. With the
 * to-point option, picking a to-point fills the bearing, horizontal and slope distance fields.
 * With Selection or All, OK writes a stake-out table from the from-point to those points into a
 * chosen text file. enableOptions keeps the to list and the result fields usable only in to-point
 * mode.
 */
#include "editor/tls_afstand.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textfile.h"
#include "tools/stakeouttable.h"
#endif

namespace meridan::editor {
namespace {

// Formats the value with 4 decimals in the given field width, then trims the padding that
// formatField adds.
QString fieldText(double value, int width) { return QString::fromStdString(trimText(formatField(value, width, 4))); }

} // namespace

// table_ is filled once here; later grid edits are not seen by this dialog.
TLS_Afstand::TLS_Afstand(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(1570));
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);
    auto* points = new QGroupBox(catalogueText(1571), this);
    auto* pointsLayout = new QFormLayout(points);
    pointsLayout->addRow(new QLabel(catalogueText(1572), points));
    from_ = pointPickList(numbers, "from", points);
    pointsLayout->addRow(from_);
    pointsLayout->addRow(new QLabel(catalogueText(1573), points));
    // The to-point option has no text of its own; it shares its form row with the to list.
    toOption_ = namedOption(QString(), true, "toOption", points);
    to_ = pointPickList(numbers, "to", points);
    pointsLayout->addRow(toOption_, to_);
    selection_ = namedOption(catalogueText(237), false, "selection", points);
    // Selection and All both start unchecked, so the dialog opens in to-point mode.
    all_ = namedOption(catalogueText(238), false, "all", points);
    pointsLayout->addRow(selection_);
    pointsLayout->addRow(all_);
    layout->addWidget(points);

    auto* result = new QGroupBox(catalogueText(1570), this);
    auto* resultLayout = new QFormLayout(result);
    const char* names[] = {"bearing", "horizontal", "slope"};
    for (std::size_t i = 0; i < 3; ++i) {
        fields_[i] = resultField(names[i], result);
        resultLayout->addRow(catalogueText(1574 + static_cast<int>(i)), fields_[i]);
    }
    layout->addWidget(result);

    layout->addWidget(okCancelButtons(this));

    // activated fires only on a user's choice, and only the to list triggers it, so changing the
    // from-point alone does not refresh the results.
    connect(to_, &QComboBox::activated, this, &TLS_Afstand::showSight);
    // toggled fires on the button being unchecked as well as on the one being checked, so every
    // switch re-runs enableOptions.
    for (QRadioButton* option : {toOption_, selection_, all_})
        connect(option, &QRadioButton::toggled, this, &TLS_Afstand::enableOptions);
    enableOptions();
}

void TLS_Afstand::enableOptions()
{
    const bool onePoint = toOption_->isChecked();
    to_->setEnabled(onePoint);
    for (QLineEdit* field : fields_)
        field->setEnabled(onePoint);
}

const tools::TablePoint* TLS_Afstand::fromPoint()
{
    const tools::TablePoint* from = table_.find(from_->currentText().toStdString());
    // An unknown from-number is reported and the focus moves to the from list so it can be
    // corrected; callers get null.
    if (!from) {
        showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, from_->currentText().toStdString()));
        from_->setFocus();
    }
    return from;
}

void TLS_Afstand::showSight()
{
    const tools::TablePoint* from = fromPoint();
    if (!from)
        return;
    const tools::TablePoint* to = table_.find(to_->currentText().toStdString());
    if (!to) {
        showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, to_->currentText().toStdString()));
        return;
    }
    const tools::BearingAndDistances sight = tools::bearingAndDistances(*from, *to);
    // The bearing gets a field width of 8 and the two distances a width of 10, each with 4
    // decimals.
    fields_[0]->setText(fieldText(sight.bearing, 8));
    fields_[1]->setText(fieldText(sight.horizontal, 10));
    fields_[2]->setText(fieldText(sight.slope, 10));
}

bool TLS_Afstand::ok()
{
    // In to-point mode the results are already on screen, so OK just closes.
    if (toOption_->isChecked())
        return true;
    const tools::TablePoint* from = fromPoint();
    if (!from)
        return false;
    std::vector<tools::TablePoint> targets;
    if (all_->isChecked()) {
        targets = table_.enabledPoints();
    } else {
        // Selected rows are 1-based; rows outside the table are skipped.
        for (const int row : editor_.gridEditor().selectedRows())
            if (row >= 1 && row <= static_cast<int>(table_.size()))
                targets.push_back(table_.points()[static_cast<std::size_t>(row - 1)]);
    }
    const std::string document = editor_.getGeopendbestand();
    // The document name is passed both to the file chooser and to the table text; no path means
    // the user cancelled.
    const auto path = chooseTextTableFile(document);
    if (!path)
        return false;
    auto writer = TextFileWriter::open(*path);
    // Evaluation stops at the first failure, so commit only runs after the text was written; any
    // failure keeps the dialog open.
    if (!writer || !writer->writeText(tools::stakeoutTable(*from, targets, document)) || !writer->commit())
        return false;
    information(msgText(1639));
    return true;
}

} // namespace meridan::editor
