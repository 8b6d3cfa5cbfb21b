/*
 * Edits a caller-owned WireModelSettings in a modal dialog. The constructor shows its values in a
 * scale field, check boxes and two groups of exclusive options, and keeps the option widgets in
 * options_ so that showScaleOnly can hide them. start runs the dialog and reports OK through
 * Annuleren, which only accept clears. accept reads the controls through typed, lets
 * wireModelSettingsRefusal veto the result and only then writes it back, so a refusal or Cancel
 * leaves the settings untouched.
 */
#include "editor/utl_scale.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace meridan::editor {
UTL_Scale::UTL_Scale(WireModelSettings& fields, QWidget* parent) : QDialog(parent), fields_(fields)
{
    setObjectName(QStringLiteral("UTL_Scale"));
    setWindowTitle(catalogueText(692)); // "3D wire model"
    auto* layout = new QVBoxLayout(this);

    auto* scaleRow = new QHBoxLayout;
    schaal_ = new QLineEdit(QString::fromStdString(fields.scale), this);
    schaal_->setObjectName(QStringLiteral("schaal"));
    schaal_->setMaximumWidth(70);
    scaleRow->addWidget(new QLabel(catalogueText(10), this)); // "Scale:"
    scaleRow->addWidget(new QLabel(QStringLiteral("1 :"), this));
    scaleRow->addWidget(schaal_);
    scaleRow->addStretch();
    layout->addLayout(scaleRow);

    chkPuntnummers_ = namedCheckBox(catalogueText(173), fields.pointNumbers, "chkPuntnummers", this); // "Mention point numbers"
    layout->addWidget(chkPuntnummers_);

    auto* heights = new QGroupBox(catalogueText(1890), this); // "Mention height values"
    heights->setObjectName(QStringLiteral("frmHoogtecijfers"));
    auto* heightRow = new QHBoxLayout(heights);
    // Any heightDecimals other than 2 or 3 shows as none, and typed writes none back as 0, so a
    // stored 1 becomes 0 after OK.
    optGeenHoogtecijfers_ = namedOption(catalogueText(9), fields.heightDecimals != 2 && fields.heightDecimals != 3, "optGeenHoogtecijfers", heights);
    optTweeDecimalen_ = namedOption(catalogueText(211), fields.heightDecimals == 2, "optTweeDecimalen", heights);
    optDrieDecimalen_ = namedOption(catalogueText(210), fields.heightDecimals == 3, "optDrieDecimalen", heights);
    for (QRadioButton* button : {optGeenHoogtecijfers_, optTweeDecimalen_, optDrieDecimalen_})
        heightRow->addWidget(button);
    layout->addWidget(heights);

    auto* arcs = new QGroupBox(catalogueText(1858), this); // "Arc/circle"
    arcs->setObjectName(QStringLiteral("Frame1"));
    auto* arcRow = new QHBoxLayout(arcs);
    curve3d_ = namedOption(catalogueText(1859), fields.arcs == WireModelArcs::as3dArc, "curve3d", arcs);
    curvepolyline_ = namedOption(catalogueText(1860), fields.arcs == WireModelArcs::polyline, "curvepolyline", arcs);
    arcRow->addWidget(curve3d_);
    arcRow->addWidget(curvepolyline_);
    layout->addWidget(arcs);

    chkHaaks_ = namedCheckBox(catalogueText(1776), fields.makeRectangular, "chkHaaks", this);            // "Make rectangular"
    chkkruistabel_ = namedCheckBox(catalogueText(1775), fields.useConversionList, "chkkruistabel", this); // "Use conversion list"
    layout->addWidget(chkHaaks_);
    layout->addWidget(chkkruistabel_);

    layout->addWidget(okCancelButtons(this));
    setFixedSize(sizeHint());
    // These five widgets are what showScaleOnly hides; hiding the two group boxes also hides the
    // options inside them.
    options_ = {chkPuntnummers_, heights, arcs, chkHaaks_, chkkruistabel_};
}

void UTL_Scale::showScaleOnly(const QString& title)
{
    setWindowTitle(title);
    for (QWidget* option : options_)
        option->hide();
    // Without activating the layout first, sizeHint would still count the hidden widgets and the
    // window would keep its full size.
    layout()->activate();
    setFixedSize(sizeHint());
}

QRadioButton* UTL_Scale::heightDecimalsOption(int decimals) const
{
    switch (decimals) {
    case 0: return optGeenHoogtecijfers_;
    case 2: return optTweeDecimalen_;
    case 3: return optDrieDecimalen_;
    // Only 0, 2 and 3 have an option; 1 or any other value gives nullptr.
    default: return nullptr;
    }
}

QRadioButton* UTL_Scale::arcsOption(WireModelArcs arcs) const
{
    // Any value other than polyline gives the 3D-arc option.
    return arcs == WireModelArcs::polyline ? curvepolyline_ : curve3d_;
}

bool UTL_Scale::start()
{
    // Reset before each run, so Cancel and closing the window, which never reach accept's
    // assignment, return false.
    Annuleren = true;
    exec();
    return !Annuleren;
}

WireModelSettings UTL_Scale::typed() const
{
    // Starts from the stored settings, so any field the dialog has no control for keeps its value.
    WireModelSettings values = fields_;
    values.scale = schaal_->text().toStdString();
    values.pointNumbers = chkPuntnummers_->isChecked();
    values.heightDecimals = optDrieDecimalen_->isChecked() ? 3 : optTweeDecimalen_->isChecked() ? 2 : 0;
    // Polyline only when its option is checked; otherwise, including when neither option is
    // checked, 3D arc.
    values.arcs = curvepolyline_->isChecked() ? WireModelArcs::polyline : WireModelArcs::as3dArc;
    values.makeRectangular = chkHaaks_->isChecked();
    values.useConversionList = chkkruistabel_->isChecked();
    return values;
}

void UTL_Scale::accept()
{
    const WireModelSettings values = typed();
    // A refused scale returns here with the dialog still open; neither fields_ nor Annuleren
    // changes.
    if (!passesCheck(wireModelSettingsRefusal(values), schaal_))
        return;
    fields_ = values;
    Annuleren = false;
    QDialog::accept();
}

} // namespace meridan::editor
