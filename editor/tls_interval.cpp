/*
 * Builds the request for tools::withIntervalPoints from the mode given at construction and, in
 * equal-parts mode, from whichever option is checked. apply() validates the value, settles the
 * range and marks which table rows take part. It then replaces every grid row at once with the
 * returned list, so the change is one undo step. ok() calls apply(0), so the user is asked for the
 * range; other callers can pass 1 or 2 directly.
 */
#include "editor/tls_interval.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"
#include "editor/documentgrid.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"
#include "editor/rangedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "tools/intervals.h"
#include "tools/newpoint.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kEqualParts = 1873;  // "Equal parts"
constexpr int kFixedLength = 1871; // "Fixed length"
constexpr int kAll = 2; // the range dialog's answer for all rows
const QString kMetre = QStringLiteral("m");

// A length field's value; a decimal comma counts as a point.
std::optional<double> lengthValue(const QLineEdit* field)
{
    QString text = field->text();
    // E.g. "2,5" becomes "2.5" before parsing.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return realValue(text.toStdString());
}

} // namespace

TLS_Interval::TLS_Interval(MRD_Editor& editor, IntervalMode mode, QWidget* parent)
    : CheckedDialog(parent), editor_(editor), mode_(mode)
{
    const bool equalParts = mode == IntervalMode::EqualParts;
    setWindowTitle(catalogueText(equalParts ? kEqualParts : kFixedLength));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(catalogueText(equalParts ? kEqualParts : kFixedLength), this);
    auto* form = new QFormLayout(frame);
    if (equalParts) {
        partsOption_ = namedOption(catalogueText(1643), true, "partsOption", frame);
        maximumOption_ = namedOption(catalogueText(1874), false, "maximumOption", frame);
        parts_ = inputField("parts", 0, frame, QStringLiteral("5"));
        maximum_ = inputField("maximum", 0, frame, QStringLiteral("1"));
        form->addRow(partsOption_, parts_);
        form->addRow(maximumOption_, withUnit(maximum_, kMetre, frame));
    } else {
        length_ = inputField("length", 0, frame, QStringLiteral("1"));
        form->addRow(catalogueText(1872), withUnit(length_, kMetre, frame));
    }
    layout->addWidget(frame);
    layout->addWidget(okCancelButtons(this));
}

bool TLS_Interval::apply(int range)
{
    tools::IntervalRequest request;
    std::optional<double> value;
    if (mode_ == IntervalMode::FixedLength) {
        request.rule = tools::IntervalRule::FixedLength;
        value = lengthValue(length_);
    } else if (partsOption_->isChecked()) {
        request.rule = tools::IntervalRule::EqualParts;
        // The number of parts must be an integer; it is stored as a double in value.
        if (const auto parts = integerValue(parts_->text().toStdString()))
            value = *parts;
    } else {
        request.rule = tools::IntervalRule::MaximumLength;
        value = lengthValue(maximum_);
    }
    // Zero, negative values and text that does not parse are all refused here.
    if (!value || *value <= 0) {
        warning(msgText(tools::kInvalidInputMessage));
        return false;
    }
    request.value = *value;
    // With range 0 the range dialog asks; its answer 0 means cancelled.
    if (range == 0 && (range = getRange(this, "Interval")) == 0)
        return false;

    clsGridEdit& grid = editor_.gridEditor();
    const tools::PointTable table = gridPoints(editor_);
    const std::vector<tools::TablePoint>& rows = table.points();
    std::vector<bool> chosen(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        chosen[i] = rows[i].enabled && (range == kAll || grid.Isrowselected(rows[i].row));
    const auto list = tools::withIntervalPoints(rows, chosen, request);
    if (!list) {
        showRefusal(list.refusal());
        return false;
    }
    // A list of the same length means no point was inserted.
    if (list->size() == rows.size())
        return true; // no segment long enough: the document stays as it is

    // The rows of the document keep their cells as they stand; the new ones are numbered 0.
    std::vector<GridRow> after;
    after.reserve(list->size());
    for (const tools::TablePoint& point : *list) {
        // A row above 0 is a one-based grid row copied unchanged; new points have row 0 and get
        // cells built from their coordinates.
        GridRow row = point.row > 0 ? grid.model().row(point.row - 1) : GridRow::fromCells(cooCells(tools::toRecord(point)));
        // The selected flag is cleared on every row, so none stays selected after the replacement.
        row.state &= static_cast<std::uint8_t>(~kRowSelected);
        after.push_back(std::move(row));
    }
    replaceAllRows(grid, std::move(after), windowTitle());
    editor_.setDirty(true);
    return true;
}

} // namespace meridan::editor
