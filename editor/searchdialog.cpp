/*
 * Builds the search form (a value, a field list and a pair of direction buttons) and maps its
 * state back to the caller. The field list is the given headers plus one extra entry at the end.
 * field() turns that last entry into -1, and the constructor sends any out-of-range field to it.
 */
#include "editor/searchdialog.h"

#include "core/catalogue.h"
#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace meridan::editor {
namespace {
} // namespace

SearchDialog::SearchDialog(const QStringList& fields, const std::string& value, int field, bool down, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(catalogueText(240));
    value_ = new QLineEdit(QString::fromStdString(value));
    field_ = new QComboBox;
    field_->addItems(fields);
    field_->addItem(catalogueText(193));
    // The whole list shows at once when it drops down.
    field_->setMaxVisibleItems(field_->count());
    // A field of -1, or one past the headers, selects the final all-columns entry; with three
    // headers, field 5 picks index 3.
    field_->setCurrentIndex(field >= 0 && field < fields.size() ? field : field_->count() - 1);
    down_ = new QRadioButton(catalogueText(246));
    up_ = new QRadioButton(catalogueText(245));
    (down ? down_ : up_)->setChecked(true);

    auto* directions = new QHBoxLayout;
    directions->addWidget(down_);
    directions->addWidget(up_);
    directions->addStretch();

    auto* form = new QFormLayout;
    form->addRow(catalogueText(243), value_);
    form->addRow(catalogueText(2352), field_);
    form->addRow(catalogueText(2353), directions);

    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Focus and a full selection on the value let typing replace the previous search at once.
    value_->setFocus();
    value_->selectAll();
}

std::string SearchDialog::value() const { return value_->text().toStdString(); }

int SearchDialog::field() const { return field_->currentIndex() == field_->count() - 1 ? -1 : field_->currentIndex(); }

bool SearchDialog::down() const { return down_->isChecked(); }

} // namespace meridan::editor
