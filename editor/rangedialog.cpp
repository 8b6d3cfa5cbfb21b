/*
 * A dialog that asks whether a command applies to all rows or the selection, with All checked at
 * the start. getRange turns the outcome into 2 for All, 1 for Selection and 0 when the dialog is
 * not accepted.
 */
#include "editor/rangedialog.h"

#include "core/catalogue.h"
#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace meridan::editor {
namespace {
} // namespace

TLS_Selectie::TLS_Selectie(const std::string& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(title));
    auto* frame = new QGroupBox(catalogueText(1621));
    all_ = new QRadioButton(catalogueText(238));
    selection_ = new QRadioButton(catalogueText(237));
    // All is preselected, so confirming without a choice means all rows.
    all_->setChecked(true);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(all_);
    options->addWidget(selection_);

    QDialogButtonBox* buttons = okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
}

// The two radio buttons share one group box and so exclude each other; any state other than All
// checked counts as Selection.
int TLS_Selectie::range() const { return all_->isChecked() ? 2 : 1; }

int getRange(QWidget* parent, const std::string& title)
{
    TLS_Selectie dialog(title, parent);
    // A rejected dialog gives 0 whichever button was checked.
    return dialog.exec() == QDialog::Accepted ? dialog.range() : 0;
}

} // namespace meridan::editor
