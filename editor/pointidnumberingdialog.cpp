/*
 * Asks how an import should treat a point id that is not a point number: it shows the id met and
 * its row, a check box to number such ids, and the first number to use. The spin box is enabled
 * only while the check box is ticked. The referenced fields change only when start() ends with OK,
 * so a cancel leaves the import's remembered choice as it was.
 */
#include "editor/pointidnumberingdialog.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "import/pointidnumbering.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgAtRow = 861;        // " at row nr."
constexpr int kMsgTitle = 4006;       // "Point ids"
constexpr int kMsgIdMet = 4007;       // "Point id that is not a point number of at most 8 digits: "
constexpr int kMsgNumberFrom = 4008;  // "Give such ids a free point number ..., from:"
constexpr int kMsgRefused = 4009;     // "Without a number their rows are refused."
constexpr int kLastPointNumber = 99999999;

} // namespace

PointIdNumberingDialog::PointIdNumberingDialog(PointIdNumbering& fields, QWidget* parent)
    : QDialog(parent), fields_(fields), numberIds_(new QCheckBox(catalogueText(kMsgNumberFrom), this)),
      firstNumber_(new QSpinBox(this))
{
    setWindowTitle(catalogueText(kMsgTitle));
    auto* met = new QLabel(QString::fromStdString(msgText(kMsgIdMet) + fields.idMet + msgText(kMsgAtRow) +
                                                  numberText(fields.rowMet)),
                           this);
    numberIds_->setChecked(fields.enabled);
    firstNumber_->setRange(1, kLastPointNumber);
    // The remembered number is clamped to 1 through 99999999 before it becomes an int, so an
    // out-of-range value shows as the nearest limit; for example, 0 shows as 1.
    firstNumber_->setValue(static_cast<int>(std::clamp<std::int64_t>(fields.firstNumber, 1, kLastPointNumber)));
    firstNumber_->setEnabled(fields.enabled);
    connect(numberIds_, &QCheckBox::toggled, firstNumber_, &QWidget::setEnabled);

    auto* choice = new QHBoxLayout;
    choice->addWidget(numberIds_);
    choice->addWidget(firstNumber_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(met);
    layout->addLayout(choice);
    layout->addWidget(new QLabel(catalogueText(kMsgRefused), this));
    layout->addWidget(okCancelButtons(this));
    // The size is fixed at the layout's hint, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

bool PointIdNumberingDialog::start()
{
    if (exec() != QDialog::Accepted)
        return false;
    // Both fields are written only here, after an accept.
    fields_.enabled = numberIds_->isChecked();
    fields_.firstNumber = firstNumber_->value();
    return true;
}

} // namespace meridan::editor
