/*
 * Runs a modal dialog that edits a TopographySettings held by reference. The constructor seeds
 * three unit radio buttons, three text fields and five check boxes from those settings. start()
 * resets Annuleren, runs the dialog and reports whether OK got through. accept() collects the
 * widgets into a copy with typed() and asks topographySettingsRefusal about it. Only an accepted
 * copy is written back; a refused one keeps the dialog open with the refusal text, and
 * refusedField chooses which field gets the cursor with its text selected.
 */
#include "editor/cal_draw.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#endif

#include <array>

namespace meridan::editor {
namespace {

// Unit codes in the order of units_ and of the captions 200, 201 and 202; the shared index ties
// each radio button to the code that typed() writes back.
constexpr std::array<const char*, 3> kUnits{"dm", "cm", "mm"};

std::string str(const QLineEdit* field) { return field->text().toStdString(); }

// The field belongs to `parent`, is capped at 70 pixels wide and gets an object name so it can be
// found by name.
QLineEdit* numberField(const std::string& value, const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(QString::fromStdString(value), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaximumWidth(70);
    return field;
}

} // namespace

CAL_Draw::CAL_Draw(TopographySettings& fields, QWidget* parent) : QDialog(parent), fields_(fields)
{
    setObjectName(QStringLiteral("CAL_Draw"));
    setWindowTitle(catalogueText(207)); // "Drawing settings"
    auto* layout = new QVBoxLayout(this);

    auto* display = new QGroupBox(catalogueText(199), this); // "Height display"
    display->setObjectName(QStringLiteral("Frame3"));
    auto* unitRow = new QHBoxLayout(display);
    // Caption 200 + i goes with kUnits[i], and a button starts checked when the stored unit equals
    // its code.
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        // "in dm", "in cm", "in mm"
        units_[i] = namedOption(catalogueText(200 + static_cast<int>(i)), fields.heightUnit == kUnits[i], kUnits[i], display);
        unitRow->addWidget(units_[i]);
    }
    // A stored unit that is none of the three codes (empty or "m", say) left every button
    // unchecked in the loop, so cm becomes the default.
    if (!heightOption(fields.heightUnit))
        units_[1]->setChecked(true);
    layout->addWidget(display);

    auto* values = new QGridLayout;
    tangentverschuiving_ = numberField(fields.tangentShift, "tangentverschuiving", this);
    procentTang_ = numberField(fields.tangentPercent, "procentTang", this);
    schaal_ = numberField(fields.scale, "schaal", this);
    auto* tangentRow = new QHBoxLayout;
    tangentRow->addWidget(tangentverschuiving_);
    tangentRow->addWidget(new QLabel(QStringLiteral("m."), this));
    tangentRow->addWidget(procentTang_);
    tangentRow->addWidget(new QLabel(QStringLiteral("%"), this));
    tangentRow->addStretch();
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("1 :"), this));
    scaleRow->addWidget(schaal_);
    scaleRow->addStretch();
    values->addWidget(new QLabel(catalogueText(213), this), 0, 0); // "Tangent shift:"
    values->addLayout(tangentRow, 0, 1);
    values->addWidget(new QLabel(catalogueText(10), this), 1, 0); // "Scale:"
    values->addLayout(scaleRow, 1, 1);
    layout->addLayout(values);

    // "Mention tree names", "Mention point numbers", "Use conversion list", "Make rectangular"
    boomsoorten_ = namedCheckBox(catalogueText(208), fields.treeNames, "boomsoorten", this);
    puntnummers_ = namedCheckBox(catalogueText(173), fields.pointNumbers, "puntnummers", this);
    chkkruistabel_ = namedCheckBox(catalogueText(1775), fields.useConversionList, "chkkruistabel", this);
    chkHaaks_ = namedCheckBox(catalogueText(1776), fields.makeRectangular, "chkHaaks", this);
    chkHoogtecijfers3d_ = namedCheckBox(QStringLiteral("Hoogtecijfers in 3d"), fields.heightTexts3d, "chkHoogtecijfers3d", this);
    for (QCheckBox* box : {boomsoorten_, puntnummers_, chkkruistabel_, chkHaaks_, chkHoogtecijfers3d_})
        layout->addWidget(box);

    layout->addWidget(okCancelButtons(this));
    // The size is fixed at the layout's size hint, so the user cannot resize the dialog.
    setFixedSize(sizeHint());
}

// Linear search of kUnits; any other string, the empty one included, gives null.
QRadioButton* CAL_Draw::heightOption(std::string_view unit) const
{
    for (std::size_t i = 0; i < kUnits.size(); ++i)
        if (unit == kUnits[i])
            return units_[i];
    return nullptr;
}

// Annuleren is reset on every run so an earlier OK cannot carry over. Only a passing accept()
// clears it, so Cancel or closing the window leaves it true.
bool CAL_Draw::start()
{
    Annuleren = true;
    exec();
    return !Annuleren;
}

TopographySettings CAL_Draw::typed() const
{
    // The copy starts from the stored settings, so members this dialog does not show keep their
    // values.
    TopographySettings values = fields_;
    // If no button were checked, the stored unit would stay; the constructor always checks one.
    for (std::size_t i = 0; i < kUnits.size(); ++i)
        if (units_[i]->isChecked())
            values.heightUnit = kUnits[i];
    values.tangentShift = str(tangentverschuiving_);
    values.tangentPercent = str(procentTang_);
    values.scale = str(schaal_);
    values.treeNames = boomsoorten_->isChecked();
    values.pointNumbers = puntnummers_->isChecked();
    values.useConversionList = chkkruistabel_->isChecked();
    values.makeRectangular = chkHaaks_->isChecked();
    values.heightTexts3d = chkHoogtecijfers3d_->isChecked();
    return values;
}

// The field the refusal is about: the first whose typed text alone, among otherwise
// acceptable values, is refused.
QLineEdit* CAL_Draw::refusedField(const TopographySettings& values) const
{
    // Member pointers pair each string setting with its field, in the order of the dialog.
    const std::array<std::pair<std::string TopographySettings::*, QLineEdit*>, 3> fields{{
        {&TopographySettings::tangentShift, tangentverschuiving_},
        {&TopographySettings::tangentPercent, procentTang_},
        {&TopographySettings::scale, schaal_},
    }};
    for (const auto& [member, field] : fields) {
        // Each probe is a default TopographySettings with just one member taken from the typed
        // values. Example: valid tangent fields and scale "abc" pass the first two probes and
        // refuse the third, so schaal_ is returned.
        TopographySettings probe;
        probe.*member = values.*member;
        if (topographySettingsRefusal(probe) != 0)
            return field;
    }
    // When no field is refused on its own, so that only the combination fails, the first field
    // gets the cursor.
    return tangentverschuiving_;
}

void CAL_Draw::accept()
{
    const TopographySettings values = typed();
    // A nonzero result means refused. fields_ is left untouched, so the caller's settings stay as
    // they were while the dialog remains open.
    if (topographySettingsRefusal(values) != 0) {
        warning(topographySettingsRefusalText(values));
        QLineEdit* field = refusedField(values);
        field->setFocus();
        field->selectAll();
        return;
    }
    // This is the only place the caller's settings change. Clearing Annuleren before closing makes
    // start() return true.
    fields_ = values;
    Annuleren = false;
    QDialog::accept();
}

} // namespace meridan::editor
