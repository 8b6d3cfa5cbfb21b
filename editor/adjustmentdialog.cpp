/*
 * Builds the network-adjustment options dialog and turns its fields into AdjustmentOptions. ask
 * loads the stored standard deviations into the sigma fields, clears the last result and runs the
 * dialog modally. accept validates through typedOptions and keeps the dialog open on a refusal. On
 * success it stores the sigmas and closes, leaving the result in accepted_ for ask to return.
 * Cancel leaves accepted_ empty.
 */
#include "editor/adjustmentdialog.h"

#include "editor/adjustmentsigmasfields.h"
#include "editor/cataloguetext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/formats.h"
#include "core/host.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgTitle = 6764;
constexpr int kMsgDimension = 6765;
constexpr int kMsgFree = 6766;
constexpr int kMsgConfidence = 6767;
constexpr int kMsgInvalidConfidence = 6775;
constexpr int kMsgSigmas = 6777;
// The three dimension names are consecutive message numbers from this one, read in order by the
// constructor.
constexpr int kMsgDimensionNames = 6721; // "1D (heights)" ... "3D (plan and heights)"

} // namespace

AdjustmentDialog::AdjustmentDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(catalogueText(kMsgTitle));
    auto* options = new QFormLayout;
    dimension_ = new QComboBox(this);
    dimension_->setObjectName(QStringLiteral("dimension"));
    for (int d = 0; d < 3; ++d)
        dimension_->addItem(catalogueText(kMsgDimensionNames + d));
    // Index 1 is the second of the three entries, so the dialog opens on dimension 2 (typedOptions
    // adds 1).
    dimension_->setCurrentIndex(1);
    options->addRow(catalogueText(kMsgDimension), dimension_);
    free_ = new QCheckBox(catalogueText(kMsgFree), this);
    free_->setObjectName(QStringLiteral("free"));
    options->addRow(free_);
    // Set only when the dialog is built; ask does not reset it, so a second ask shows what was
    // typed last.
    confidence_ = new QLineEdit(QStringLiteral("0.95"), this);
    confidence_->setObjectName(QStringLiteral("confidence"));
    options->addRow(catalogueText(kMsgConfidence), confidence_);

    auto* group = new QGroupBox(catalogueText(kMsgSigmas), this);
    sigmas_ = new AdjustmentSigmasFields(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(sigmas_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &AdjustmentDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AdjustmentDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

std::optional<AdjustmentOptions> AdjustmentDialog::ask()
{
    sigmas_->showSigmas(loadAdjustmentSigmas());
    // Cleared so that Cancel on a second ask does not return the options of an earlier OK.
    accepted_.reset();
    exec();
    return accepted_;
}

std::optional<AdjustmentOptions> AdjustmentDialog::typedOptions()
{
    AdjustmentOptions options;
    // Combo indices 0, 1 and 2 map to dimensions 1, 2 and 3.
    options.dimension = dimension_->currentIndex() + 1;
    options.freeNetwork = free_->isChecked();
    const std::optional<double> confidence = parseDouble(trimView(confidence_->text().toStdString()));
    // The confidence must lie strictly between 0 and 1: "0.95" passes, while "0", "1" and text
    // that does not parse are refused. Focus and selection go to the field so it can be retyped.
    if (!confidence || *confidence <= 0 || *confidence >= 1) {
        warning(msgText(kMsgInvalidConfidence));
        confidence_->setFocus();
        confidence_->selectAll();
        return std::nullopt;
    }
    options.confidence = *confidence;
    const std::optional<AdjustmentSigmas> sigmas = sigmas_->sigmas();
    // The sigma fields have already shown their own message and focused the refused field.
    if (!sigmas)
        return std::nullopt;
    options.sigmas = *sigmas;
    return options;
}

void AdjustmentDialog::accept()
{
    accepted_ = typedOptions();
    // Returning without QDialog::accept keeps the dialog open after a refusal, so the user can
    // correct the input.
    if (!accepted_)
        return;
    // The standard deviations typed here are the ones the next run starts from.
    saveAdjustmentSigmas(accepted_->sigmas);
    QDialog::accept();
}

} // namespace meridan::editor
