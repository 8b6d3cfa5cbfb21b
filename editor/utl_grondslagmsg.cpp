/*
 * Builds the modal height dialog for auxiliary control points over a caller-owned
 * AuxiliaryHeightChoice. The constructor shows the choice's values in two exclusive options and
 * one check box, start runs the dialog, and accept copies the controls back before closing. Cancel
 * or closing the window leaves the choice as it was.
 */
#include "editor/utl_grondslagmsg.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "reduction/auxiliarypoints.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgHeightFrame = 1843;    // "Height calculation of auxiliary point"
constexpr int kMsgWithHeight = 1895;     // "Calculate with height"
constexpr int kMsgWithoutHeight = 1896;  // "Calculate without height"

} // namespace

UTL_GrondslagMsg::UTL_GrondslagMsg(AuxiliaryHeightChoice& choice, QWidget* parent) : QDialog(parent), choice_(choice)
{
    setObjectName(QStringLiteral("UTL_GrondslagMsg"));
    setWindowTitle(catalogueText(kMsgHeightFrame));
    auto* layout = new QVBoxLayout(this);

    auto* height = new QGroupBox(catalogueText(kMsgHeightFrame), this);
    height->setObjectName(QStringLiteral("Hoogte"));
    auto* options = new QVBoxLayout(height);
    // Both options have the group box as parent, so Qt makes them exclusive; one of them starts
    // checked, from withHeight.
    optGrondslagHoogte_ = namedOption(catalogueText(kMsgWithHeight), choice.withHeight, "optGrondslagHoogte", height);
    optGrondslagGeenHoogte_ =
        namedOption(catalogueText(kMsgWithoutHeight), !choice.withHeight, "optGrondslagGeenHoogte", height);
    options->addWidget(optGrondslagHoogte_);
    options->addWidget(optGrondslagGeenHoogte_);
    layout->addWidget(height);

    chkHoogtesInMove_ =
        namedCheckBox(QStringLiteral("Hoogtes in MOVE"), choice.heightsInMove, "chkHoogtesInMove", this);
    layout->addWidget(chkHoogtesInMove_);
    layout->addWidget(okCancelButtons(this));
    setFixedSize(sizeHint());
}

bool UTL_GrondslagMsg::start() { return exec() == QDialog::Accepted; }

void UTL_GrondslagMsg::accept()
{
    // Only the first option is read: since the two exclude each other, withHeight is false when
    // the second one is checked.
    choice_.withHeight = optGrondslagHoogte_->isChecked();
    choice_.heightsInMove = chkHoogtesInMove_->isChecked();
    QDialog::accept();
}

} // namespace meridan::editor
