/*
 * Asks for the start number of a renumbering and its scope, and writes the start into the caller's
 * string only on a valid OK. The limit the start is checked against depends on the scope chosen
 * when OK is pressed: the selected-row count for Selection, the grid-row count otherwise.
 */
#include "editor/coo_renumber.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "tools/renumber.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgCaption = 86;     // "Renumber"
constexpr int kMsgNewFrom = 239;    // "New from:"
constexpr int kMsgApply = 236;      // "Apply"
constexpr int kMsgSelection = 237;  // "Selection"
constexpr int kMsgAll = 238;        // "All"
constexpr int kMsgInvalidStart = 1463; // "Give a valid number."

} // namespace

COO_Renumber::COO_Renumber(std::string& newFrom, int gridRows, int selectedRows, QWidget* parent)
    : QDialog(parent), newFrom_(newFrom), gridRows_(gridRows), selectedRows_(selectedRows)
{
    setObjectName(QStringLiteral("COO_Renumber"));
    setWindowTitle(catalogueText(kMsgCaption));
    auto* layout = new QVBoxLayout(this);

    auto* startRow = new QHBoxLayout;
    Text1_ = new QLineEdit(QString::fromStdString(newFrom), this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setMaxLength(8);
    startRow->addWidget(new QLabel(catalogueText(kMsgNewFrom), this));
    startRow->addWidget(Text1_);
    layout->addLayout(startRow);

    // One selected row counts as no selection: then All is checked and Selection is disabled.
    const bool withSelection = selectedRows >= 2;
    auto* apply = new QGroupBox(catalogueText(kMsgApply), this);
    auto* options = new QHBoxLayout(apply);
    Selectie_ = namedOption(catalogueText(kMsgSelection), withSelection, "Selectie", apply);
    Alles_ = namedOption(catalogueText(kMsgAll), !withSelection, "Alles", apply);
    Selectie_->setEnabled(withSelection);
    options->addWidget(Selectie_);
    options->addWidget(Alles_);
    layout->addWidget(apply);

    layout->addWidget(okCancelButtons(this));
    setFixedSize(sizeHint());
}

bool COO_Renumber::selection() const { return Selectie_->isChecked(); }

bool COO_Renumber::start()
{
    Annuleren = true;
    exec();
    return !Annuleren;
}

void COO_Renumber::accept()
{
    const std::string text = Text1_->text().toStdString();
    // The count is taken when OK is pressed, so switching the option changes the limit the start
    // must fit.
    const int count = selection() ? selectedRows_ : gridRows_;
    // Zero means the start is accepted; any other value is the catalogue message to show.
    if (const int problem = tools::renumberStartProblem(text, static_cast<std::size_t>(count))) {
        // Message 1463 goes in a plain box; every other problem is shown as a warning.
        if (problem == kMsgInvalidStart)
            plainBox(msgText(problem));
        else
            warning(msgText(problem));
        // Focus returns to the field with its text selected so it can be typed over; the dialog
        // stays open and newFrom is unchanged.
        Text1_->setFocus();
        Text1_->selectAll();
        return;
    }
    // Written back only after the check, so Cancel or a refused start leaves the caller's value as
    // it was.
    newFrom_ = text;
    Annuleren = false;
    QDialog::accept();
}

} // namespace meridan::editor
