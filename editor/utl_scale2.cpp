/*
 * Edits a caller-owned CoordinateDrawingSettings in a modal dialog: a scale field, two label
 * boxes, a row of height-unit options, a 2D/3D pair and a connection-line box, each preset from
 * the settings. The height-unit options are kept in heightUnits_ as unit strings paired with their
 * buttons, and the constructor, heightUnitOption and typed all walk that list. start reports OK
 * through Annuleren. accept reads the controls through typed, lets
 * coordinateDrawingSettingsRefusal veto them, and writes them back only when they pass.
 */
#include "editor/utl_scale2.h"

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

UTL_Scale2::UTL_Scale2(CoordinateDrawingSettings& fields, QWidget* parent) : QDialog(parent), fields_(fields)
{
    setObjectName(QStringLiteral("UTL_Scale2"));
    setWindowTitle(catalogueText(207)); // "Drawing settings"
    auto* layout = new QVBoxLayout(this);

    auto* scale = new QGroupBox(catalogueText(194), this); // "Scale"
    scale->setObjectName(QStringLiteral("Frame2"));
    auto* scaleRow = new QHBoxLayout(scale);
    schaal_ = new QLineEdit(QString::fromStdString(fields.schaal), scale);
    schaal_->setObjectName(QStringLiteral("schaal"));
    schaal_->setMaximumWidth(70);
    scaleRow->addWidget(new QLabel(QStringLiteral("1 :"), scale));
    scaleRow->addWidget(schaal_);
    scaleRow->addStretch();
    layout->addWidget(scale);

    auto* labels = new QGroupBox(catalogueText(1841), this); // "Block attribute"
    labels->setObjectName(QStringLiteral("Frame1"));
    auto* labelRow = new QHBoxLayout(labels);
    chkNummer_ = namedCheckBox(catalogueText(1414), fields.chkNummer, "chkNummer", labels); // "Number"
    chkInfo_ = namedCheckBox(catalogueText(478), fields.chkInfo, "chkInfo", labels);        // "info"
    labelRow->addWidget(chkNummer_);
    labelRow->addWidget(chkInfo_);
    layout->addWidget(labels);

    auto* heights = new QGroupBox(catalogueText(199), this); // "Height display"
    heights->setObjectName(QStringLiteral("Frame3"));
    auto* heightRow = new QHBoxLayout(heights);
    for (const char* unit : {"dm", "cm", "mm", "dmm"})
        heightUnits_.emplace_back(unit, namedOption(QString::fromLatin1(unit), fields.heightUnit == unit, unit, heights));
    // The none option is paired with an empty string. It is checked whenever isHeightTextUnit
    // rejects the stored unit, and typed writes it back as that empty string.
    heightUnits_.emplace_back("", namedOption(catalogueText(9), !isHeightTextUnit(fields.heightUnit), "geen", heights));
    for (const auto& [unit, button] : heightUnits_)
        heightRow->addWidget(button);
    layout->addWidget(heights);

    auto* space = new QHBoxLayout;
    // These two are the only radio buttons whose parent is the dialog itself, so Qt's
    // auto-exclusion pairs them with each other and not with the height options.
    opt2d_ = namedOption(QStringLiteral("2D"), !fields.opt3d, "opt2d", this);
    opt3d_ = namedOption(QStringLiteral("3D"), fields.opt3d, "opt3d", this);
    space->addWidget(opt2d_);
    space->addWidget(opt3d_);
    space->addStretch();
    layout->addLayout(space);

    chkVerbinding_ = namedCheckBox(catalogueText(6104), fields.connectionLine, "chkVerbinding", this); // "Connection line"
    layout->addWidget(chkVerbinding_);

    layout->addWidget(okCancelButtons(this));
    setFixedSize(sizeHint());
}

QRadioButton* UTL_Scale2::heightUnitOption(const std::string& unit) const
{
    for (const auto& [name, button] : heightUnits_)
        if (name == unit)
            return button;
    // Any string other than the four units and "" gives nullptr.
    return nullptr;
}

bool UTL_Scale2::start()
{
    Annuleren = true;
    // Annuleren stays true unless accept gets past the check, so Cancel and closing the window
    // return false.
    exec();
    return !Annuleren;
}

CoordinateDrawingSettings UTL_Scale2::typed() const
{
    CoordinateDrawingSettings values = fields_;
    values.schaal = schaal_->text().toStdString();
    values.chkNummer = chkNummer_->isChecked();
    values.chkInfo = chkInfo_->isChecked();
    // Takes the unit paired with the checked option: with "cm" checked, heightUnit becomes "cm",
    // and with the none option checked it becomes empty.
    for (const auto& [unit, button] : heightUnits_)
        if (button->isChecked())
            values.heightUnit = unit;
    values.opt3d = opt3d_->isChecked();
    values.connectionLine = chkVerbinding_->isChecked();
    return values;
}

void UTL_Scale2::accept()
{
    const CoordinateDrawingSettings values = typed();
    // A refused scale keeps the dialog open, with fields_ and Annuleren unchanged.
    if (!passesCheck(coordinateDrawingSettingsRefusal(values), schaal_))
        return;
    fields_ = values;
    Annuleren = false;
    QDialog::accept();
}

} // namespace meridan::editor
