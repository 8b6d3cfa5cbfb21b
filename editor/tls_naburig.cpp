/*
 * Offers two searches on the point table read when the dialog opens. One finds the neighbours of
 * one point within a radius and selects them in the grid. The other finds all pairs of points
 * whose distance lies in a band and writes them to a text file. The option buttons switch which
 * fields are enabled through enableOptions(), and search() runs the chosen search, returning false
 * when input is refused or the file step is cancelled or fails.
 */
#include "editor/tls_naburig.h"

#include "editor/cataloguetext.h"
#include "editor/dialogfields.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"
#include "editor/rowselection.h"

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
#include "core/settings.h"
#include "core/textfile.h"
#include "tools/newpoint.h"
#include "tools/pointselection.h"
#include "tools/refusal.h"
#endif

namespace meridan::editor {
namespace {
constexpr int kCaption = 1597;          // "Neighbouring points"
constexpr int kNeighboursOf = 1599;     // "Search neighbours of point:"
constexpr int kRadius = 1600;           // "Radius:"
constexpr int kInvalidRadius = 1601;    // "Invalid input for radius."
constexpr int kSearch = 240;            // "Search"
constexpr int kCancel = 2;              // "Cancel"
constexpr int kSaveAs = 660;            // "Save as..."
constexpr int kTextFileFilter = 1770;   // "Text file (*.txt)|*.txt"
constexpr int kSaved = 1639;            // "Saved."
// The largest number of characters the radius field accepts.
constexpr int kRadiusLength = 12;
} // namespace

TLS_Naburig::TLS_Naburig(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(catalogueText(kCaption), this);
    auto* form = new QFormLayout(frame);

    onePoint_ = namedOption(QStringLiteral("van enkel punt"), true, "onePoint", frame);
    form->addRow(onePoint_);
    point_ = pointPickList(pickListModel(table_, this), "point", frame, true);
    form->addRow(catalogueText(kNeighboursOf), point_);
    radius_ = new QLineEdit(frame);
    radius_->setObjectName(QStringLiteral("radius"));
    radius_->setMaxLength(kRadiusLength);
    form->addRow(catalogueText(kRadius), radius_);

    allPoints_ = namedOption(QStringLiteral("alle punten"), false, "allPoints", frame);
    form->addRow(allPoints_);
    // The band starts as at least 0 and less than 0.1.
    maximum_ = new QLineEdit(QStringLiteral("0.1"), frame);
    maximum_->setObjectName(QStringLiteral("maximum"));
    form->addRow(QStringLiteral("Tussenafstand kleiner dan:"), maximum_);
    minimum_ = new QLineEdit(QStringLiteral("0"), frame);
    minimum_->setObjectName(QStringLiteral("minimum"));
    form->addRow(QStringLiteral("Groter of gelijk aan:"), minimum_);
    layout->addWidget(frame);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(catalogueText(kSearch), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("search"));
    buttons->addButton(catalogueText(kCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Both options are connected because toggling one also toggles the other; the call after the
    // loop sets the fields for the initial choice.
    for (QRadioButton* option : {onePoint_, allPoints_})
        connect(option, &QRadioButton::toggled, this, &TLS_Naburig::enableOptions);
    enableOptions();
}

void TLS_Naburig::enableOptions()
{
    const bool one = onePoint_->isChecked();
    point_->setEnabled(one);
    radius_->setEnabled(one);
    maximum_->setEnabled(!one);
    minimum_->setEnabled(!one);
}

bool TLS_Naburig::search() { return onePoint_->isChecked() ? searchNearOnePoint() : writeAllPairs(); }

bool TLS_Naburig::searchNearOnePoint()
{
    // The number is trimmed before the integer check, so " 12 " counts as 12.
    const std::string number = trimText(point_->currentText().toStdString());
    if (!isInteger(number)) {
        warning(msgText(tools::kInvalidInputMessage));
        point_->setFocus();
        return false;
    }
    const std::string radius = radius_->text().toStdString();
    // Unlike the point number, the radius text is checked as it stands, without trimming.
    if (!isReal(radius)) {
        warning(msgText(kInvalidRadius));
        radius_->setFocus();
        return false;
    }
    const tools::TablePoint* centre = table_.find(number);
    if (!centre) {
        showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, number));
        point_->setFocus();
        return false;
    }
    // The points found within the radius around the centre are selected in the grid.
    selectFoundRows(editor_, tools::neighboursOf(table_.points(), *centre, realValue(radius).value_or(0)));
    return true;
}

bool TLS_Naburig::writeAllPairs()
{
    const std::string maximum = maximum_->text().toStdString();
    const std::string minimum = minimum_->text().toStdString();
    // neighbourBandProblem returns a message number, or 0 when the band is accepted; on a problem
    // the focus goes to the maximum field.
    if (const int problem = tools::neighbourBandProblem(minimum, maximum)) {
        warning(msgText(problem));
        maximum_->setFocus();
        return false;
    }
    FileDialogRequest request;
    request.title = msgText(kSaveAs);
    request.filter = msgText(kTextFileFilter);
    // The save dialog proposes the project directory from the settings.
    request.proposed = settings().projectDirectory;
    const auto choice = host().chooseSaveFile(request);
    // Cancelling the file choice returns false without a message.
    if (!choice)
        return false;
    const auto& rows = table_.points();
    // Pairs are searched between the minimum and the maximum; a text that does not parse counts as
    // 0.
    const auto pairs = tools::neighbourPairs(rows, realValue(minimum).value_or(0), realValue(maximum).value_or(0));
    const std::string text =
        tools::neighbourPairsReport(rows, pairs, {editor_.getGeopendbestand(), minimum, maximum});
    auto writer = TextFileWriter::open(choice->path);
    // The text is written and then committed; a failure at any step returns false without the
    // Saved message.
    if (!writer || !writer->writeText(text) || !writer->commit())
        return false;
    information(msgText(kSaved));
    return true;
}

} // namespace meridan::editor
