/*
 * Computes a clothoid transition curve between two chosen points of the table taken from the
 * editor's grid, writes its report to a text file and then appends the curve's points to the grid.
 * The constructor builds two pick lists over one shared model, four input fields and a right/left
 * option pair. ok() checks the fields in the order shown and stops at the first refused one. It
 * then calls clothoidBetween, asks for a file and writes the report, and adds the points only
 * after that file is committed. The table is read once, when the dialog is built.
 */
#include "editor/tls_overgangsboog.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textfile.h"
#include "tools/arcbetweenlines.h"
#include "tools/clothoid.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCaption = 1640;           // "Clotoid"
constexpr int kInvalidParts = 1651;      // "Invalid input number of parts."
const QString kMetre = QStringLiteral("m");

} // namespace

// gridPoints is called with the parameter, not the member, so the table is built from the editor
// passed in regardless of member order.
TLS_Overgangsboog::TLS_Overgangsboog(MRD_Editor& editor, QWidget* parent)
    : CheckedDialog(parent), editor_(editor), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(kCaption));
    // One model feeds both pick lists, so start and end offer the same point numbers.
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);

    QGroupBox* clothoid = formFrame(catalogueText(kCaption), this);
    start_ = pointPickList(numbers, "start", clothoid);
    end_ = pointPickList(numbers, "end", clothoid);
    radius_ = inputField("radius", 0, clothoid);
    a_ = inputField("a", 0, clothoid);
    // Parts starts at "2", the same value the field is reset to whenever parts is refused below.
    parts_ = inputField("parts", 0, clothoid, QStringLiteral("2"));
    number_ = inputField("number", 8, clothoid);
    addFormRow(clothoid, catalogueText(1641), start_);
    addFormRow(clothoid, catalogueText(1642), end_);
    addFormRow(clothoid, catalogueText(1659), withUnit(radius_, kMetre, clothoid));
    addFormRow(clothoid, QStringLiteral("A:"), withUnit(a_, kMetre, clothoid));
    addFormRow(clothoid, catalogueText(1643), parts_);
    addFormRow(clothoid, catalogueText(1647), number_);
    layout->addWidget(clothoid);

    auto* curve = new QGroupBox(catalogueText(1644), this);
    auto* curveLayout = new QVBoxLayout(curve);
    // Right starts checked, and the request reads only left_, so any state other than left checked
    // yields the Right side.
    right_ = namedOption(catalogueText(1645), true, "right", curve);
    left_ = namedOption(catalogueText(1646), false, "left", curve);
    curveLayout->addWidget(right_);
    curveLayout->addWidget(left_);
    layout->addWidget(curve);

    layout->addWidget(okCancelButtons(this));
}

bool TLS_Overgangsboog::ok()
{
    // A null from chosenPoint ends the check at once; the later fields are not examined.
    const tools::TablePoint* start = chosenPoint(table_, start_);
    if (!start)
        return false;
    const tools::TablePoint* end = chosenPoint(table_, end_);
    if (!end)
        return false;
    const auto radius = realValue(radius_->text().toStdString());
    if (!radius) {
        warning(msgText(tools::kInvalidRadiusInput));
        return false;
    }
    const auto a = realValue(a_->text().toStdString());
    if (!a) {
        warning(msgText(tools::kInvalidAInput));
        return false;
    }
    const auto parts = integerValue(parts_->text().toStdString());
    if (!parts) {
        warning(msgText(kInvalidParts));
        // A non-integer parts value resets the field to "2" before returning, so the next OK
        // starts from the default.
        parts_->setText(QStringLiteral("2"));
        return false;
    }
    const auto first = integerValue(number_->text().toStdString());
    if (!first) {
        warning(msgText(tools::kInvalidPointNumberMessage));
        return false;
    }

    // The request holds only values that passed the checks above, plus the side taken from the
    // left option.
    const tools::ClothoidRequest request{*radius, *a, *parts, *first,
                                         left_->isChecked() ? tools::ClothoidSide::Left : tools::ClothoidSide::Right};
    const auto curve = tools::clothoidBetween(table_, *start, *end, request);
    if (!curve) {
        showRefusal(curve.refusal());
        // Only the kTooFewParts refusal resets the parts field; every other refusal leaves the
        // fields as typed.
        if (curve.refusal().message == tools::kTooFewParts)
            parts_->setText(QStringLiteral("2"));
        return false;
    }

    // The file is chosen only after the curve has been computed, so a refused curve never opens
    // the save dialog; a cancelled choice returns false with nothing written.
    const auto path = chooseTextTableFile(editor_.getGeopendbestand());
    if (!path)
        return false;
    auto writer = TextFileWriter::open(*path);
    // Opening, writing and committing must all succeed; any failure returns false before the grid
    // is touched.
    if (!writer || !writer->writeText(tools::clothoidReport(*curve, request, todayText(), timeText())) ||
        !writer->commit())
        return false;
    // The rows reach the grid only after the report file has been committed.
    appendPointsToGrid(editor_, curve->rows, catalogueText(kCaption));
    return true;
}

} // namespace meridan::editor
