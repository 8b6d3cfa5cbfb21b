/*
 * Rounds coordinates in the open coordinate grid. afrondenCoo walks every model row and rounds the
 * chosen x, y and z cells with roundCoordinate. It copies a row only when a cell really changes,
 * and runs each new value through the grid's validation. All changed rows go into one
 * ReplaceRowsCommand, so one undo reverts the whole rounding. TLS_Afronden offers three axis check
 * boxes and whole/half and unit lists, which accept turns into RoundingAxes and RoundingStep.
 */
#include "editor/tls_afronden.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/mrd_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/records.h"
#endif

namespace meridan::editor {
namespace {
constexpr int kCaption = 1814; // "Round"
constexpr int kRoundTo = 1808; // "Round to:"
constexpr int kWhole = 1823;   // "whole"
constexpr int kHalf = 1824;    // "half"
// Columns 1 to 3 hold x, y and z; z is the only column whose "no height" value is skipped.
constexpr int kZColumn = 3;
} // namespace

bool afrondenCoo(MRD_Editor& editor, tools::RoundingAxes axes, tools::RoundingStep step)
{
    // Only coo documents are rounded; any other format returns false with nothing changed.
    if (editor.bestandsformaat() != "coo")
        return false;
    clsGridEdit& grid = editor.gridEditor();
    GridModel& model = grid.model();
    const std::array<bool, 3> chosen{axes.x, axes.y, axes.z};
    std::vector<int> rows;
    std::vector<GridRow> after;
    // The busy state covers the loop and is cleared before either return below.
    host().setBusy(true);
    for (int r = 0; r < model.rows(); ++r) {
        const GridRow& row = model.row(r);
        std::optional<GridRow> changed;
        for (int column = 1; column <= kZColumn; ++column) {
            // chosen is 0-based and columns are 1-based: column 1 reads chosen[0], the x box.
            if (!chosen[static_cast<std::size_t>(column - 1)])
                continue;
            const std::string_view text = row.cell(column);
            const auto value = parseDouble(text);
            // Cells that do not parse as numbers, and a z that hasHeight rejects, are left as they
            // are.
            if (!value || (column == kZColumn && !hasHeight(*value)))
                continue;
            std::string rounded = tools::roundCoordinate(*value, step);
            // A cell already at the rounded text is not touched, so rows with nothing to change
            // are neither replaced nor counted.
            if (rounded == text)
                continue;
            // The row is copied only at its first real change, so untouched rows cost nothing.
            if (!changed)
                changed = row;
            // The cell as the grid judges a typed value: one too wide is kept, marked invalid.
            const std::uint32_t bit = 1u << column;
            std::string checked = rounded;
            // Model rows are 0-based and grid rows 1-based, hence r + 1; validateNewValue may
            // rewrite checked, and that form is stored when it is valid.
            const bool valid = grid.validateNewValue(r + 1, column, checked);
            changed->setCell(column, valid ? checked : rounded);
            // A valid value clears the column's invalid bit and an invalid one sets it, so an
            // earlier mark on the cell does not linger.
            changed->invalid = valid ? (changed->invalid & ~bit) : (changed->invalid | bit);
        }
        if (!changed)
            continue;
        rows.push_back(r);
        after.push_back(std::move(*changed));
    }
    host().setBusy(false);
    // Nothing changed: no undo step is pushed and the document is not marked dirty.
    if (rows.empty())
        return false;
    grid.apply(new ReplaceRowsCommand(model, std::move(rows), std::move(after), catalogueText(kCaption)));
    editor.setDirty(true);
    return true;
}

TLS_Afronden::TLS_Afronden(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(catalogueText(kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(catalogueText(kCaption), this);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* boxes = new QHBoxLayout;
    const char* names[] = {"x", "y", "z"};
    for (std::size_t axis = 0; axis < axes_.size(); ++axis) {
        // The axis boxes start unchecked, so OK with none ticked rounds nothing.
        axes_[axis] = namedCheckBox(QString::fromLatin1(names[axis]), false, names[axis], frame);
        boxes->addWidget(axes_[axis]);
    }
    frameLayout->addLayout(boxes);
    auto* form = new QFormLayout;
    auto* choice = new QHBoxLayout;
    half_ = new QComboBox(frame);
    half_->setObjectName(QStringLiteral("wholeOrHalf"));
    half_->addItems({catalogueText(kWhole), catalogueText(kHalf)});
    unit_ = new QComboBox(frame);
    unit_->setObjectName(QStringLiteral("unit"));
    // The unit list's order is cast straight to RoundingUnit in accept, so items must stay in the
    // enum's order.
    unit_->addItems({QStringLiteral("m"), QStringLiteral("dm"), QStringLiteral("cm"), QStringLiteral("mm")});
    choice->addWidget(half_);
    choice->addWidget(unit_);
    form->addRow(catalogueText(kRoundTo), choice);
    frameLayout->addLayout(form);
    layout->addWidget(frame);
    layout->addWidget(okCancelButtons(this));
}

void TLS_Afronden::accept()
{
    const tools::RoundingAxes axes{axes_[0]->isChecked(), axes_[1]->isChecked(), axes_[2]->isChecked()};
    // Index 1 of the whole/half list is "half".
    const tools::RoundingStep step{static_cast<tools::RoundingUnit>(unit_->currentIndex()), half_->currentIndex() == 1};
    afrondenCoo(editor_, axes, step);
    // The dialog closes whether or not any value changed.
    QDialog::accept();
}

} // namespace meridan::editor
