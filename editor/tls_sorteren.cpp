/*
 * Sorts the editor's coordinate grid by one of five columns. The dialog shows the columns as
 * exclusive radio options and a separate ascending/descending pair. On OK, accept() passes the
 * checked column's index (0 for point numbers through 4 for info) and an ascending flag to
 * sorteercoonieuw, then closes.
 */
#include "editor/tls_sorteren.h"

#include "editor/cataloguetext.h"
#include "editor/coordinatetools.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"
#include "editor/mrd_editor.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace meridan::editor {
namespace {
constexpr int kCaption = 1610;    // "Sort"
constexpr int kSortBy = 1611;     // "Sort by"
constexpr int kDirection = 1612;  // "Direction"
constexpr int kAscending = 1616;  // "Ascending"
constexpr int kDescending = 1617; // "Descending"
// The captions follow the same order as the option names below and the column index passed to
// sorteercoonieuw.
constexpr int kColumnCaptions[] = {1571, 110, 111, 113, 478}; // "Point numbers", "x ", "y ", "z ", "info"
} // namespace

TLS_Sorteren::TLS_Sorteren(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(catalogueText(kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* sortBy = new QGroupBox(catalogueText(kSortBy), this);
    auto* sortByLayout = new QVBoxLayout(sortBy);
    const char* names[] = {"byNumber", "byX", "byY", "byZ", "byInfo"};
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        // Radio buttons sharing a parent are auto-exclusive in Qt, so one column and one direction
        // can be checked; the point-number column starts checked.
        columns_[column] = namedOption(catalogueText(kColumnCaptions[column]), column == 0, names[column], sortBy);
        sortByLayout->addWidget(columns_[column]);
    }
    layout->addWidget(sortBy);
    auto* direction = new QGroupBox(catalogueText(kDirection), this);
    auto* directionLayout = new QVBoxLayout(direction);
    // The ascending button is not kept; the direction is read from descending_ alone.
    directionLayout->addWidget(namedOption(catalogueText(kAscending), true, "ascending", direction));
    descending_ = namedOption(catalogueText(kDescending), false, "descending", direction);
    directionLayout->addWidget(descending_);
    layout->addWidget(direction);
    layout->addWidget(okCancelButtons(this));
}

void TLS_Sorteren::accept()
{
    // The options are exclusive, so the sort runs at most once; with none checked the dialog still
    // closes unsorted.
    for (std::size_t column = 0; column < columns_.size(); ++column)
        if (columns_[column]->isChecked())
            sorteercoonieuw(editor_, static_cast<int>(column), !descending_->isChecked());
    QDialog::accept();
}

} // namespace meridan::editor
