/*
 * Builds the decimals dialog: a combo box of 1 to 4, each item carrying its number as data, and an
 * OK button that clears Annuleren before accepting.
 */
#include "editor/decimalsdialog.h"

#include "core/catalogue.h"
#include "editor/cataloguetext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace meridan::editor {

UTL_Decimalen::UTL_Decimalen(QWidget* parent, int initial) : QDialog(parent), choices_(new QComboBox(this))
{
    setWindowTitle(catalogueText(133));
    for (int n = 1; n <= 4; ++n)
        choices_->addItem(QString::number(n), n);
    // Values outside 1 to 4 are clamped, and the index is the value minus 1; for example, 0
    // selects 1 and 7 selects 4.
    choices_->setCurrentIndex(std::clamp(initial, 1, 4) - 1);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(catalogueText(1884), this), choices_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Annuleren = false;
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setFixedSize(sizeHint());
}

// Reads the chosen item's data rather than its text.
int UTL_Decimalen::decimalen() const { return choices_->currentData().toInt(); }

} // namespace meridan::editor
