/*
 * Collects two straight lines of two points each, a radius, an arc count and a first point number,
 * and on OK hands them to tools::arcBetweenLines together with the point table read from the grid
 * when the dialog is made. The four pick lists share one model built from that table, so each
 * offers the same point numbers. ok() checks the fields in order and stops at the first bad one
 * with a message. Only a computed arc has its rows appended to the grid, with the cursor moved to
 * the first of them.
 */
#include "editor/tls_cirkelboog.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "tools/arcbetweenlines.h"
#include "tools/newpoint.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCaption = 1581;            // "Arc between lines"
constexpr int kStraightLine = 1582;       // "Straight line"
constexpr int kProceedQuestion = 1660;    // "Intersection between line points. Proceed?"
constexpr int kDone = 1741;               // "Done."

} // namespace

TLS_Cirkelboog::TLS_Cirkelboog(MRD_Editor& editor, QWidget* parent)
    : CheckedDialog(parent), editor_(editor), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(kCaption));
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);
    for (int line = 0; line < 2; ++line) {
        const std::string name = "line" + std::to_string(line + 1);
        QGroupBox* frame = formFrame(catalogueText(kStraightLine) + QStringLiteral(" %1").arg(line + 1), this);
        for (int point = 0; point < 2; ++point) {
            QComboBox*& list = lists_[static_cast<std::size_t>(2 * line + point)];
            list = pointPickList(numbers, (name + (point == 0 ? "first" : "second")).c_str(), frame);
            addFormRow(frame, catalogueText(1583 + point), list);
        }
        layout->addWidget(frame);
    }

    QGroupBox* circle = formFrame(catalogueText(1585), this);
    radius_ = inputField("radius", 10, circle);
    // The arc count starts at 2, so a plain OK divides the arc into two equal arcs.
    arcs_ = inputField("arcs", 4, circle, QStringLiteral("2"));
    number_ = inputField("number", 8, circle);
    addFormRow(circle, catalogueText(1586), radius_);
    addFormRow(circle, catalogueText(1587), arcs_);
    addFormRow(circle, catalogueText(1588), number_);
    layout->addWidget(circle);

    layout->addWidget(okCancelButtons(this));
}

bool TLS_Cirkelboog::ok()
{
    const auto radius = realValue(radius_->text().toStdString());
    if (!radius || *radius <= 0) {
        warning(msgText(tools::kInvalidRadiusMessage));
        return false;
    }
    const auto arcs = integerValue(arcs_->text().toStdString());
    if (!arcs || *arcs < 1) {
        warning(msgText(tools::kInvalidArcCountMessage));
        // A whole number below 1 is reset to 1 and text that is no integer to 2, e.g. "0" becomes
        // "1" and "x" becomes "2", before the user tries again.
        arcs_->setText(arcs ? QStringLiteral("1") : QStringLiteral("2"));
        return false;
    }
    const auto first = integerValue(number_->text().toStdString());
    if (!first) {
        warning(msgText(tools::kInvalidPointNumberMessage));
        return false;
    }
    std::array<tools::TablePoint, 4> line;
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        // A list with nothing chosen (index -1) counts as missing without a table lookup, as does
        // a number that the table does not hold.
        const tools::TablePoint* point = lists_[i]->currentIndex() < 0 ? nullptr : table_.find(lists_[i]->currentText().toStdString());
        if (!point) {
            warning(msgText(tools::kInvalidInputMessage));
            return false;
        }
        line[i] = *point;
    }

    const auto arc = tools::arcBetweenLines(table_, line, {*radius, *arcs, *first});
    if (!arc) {
        showRefusal(arc.refusal());
        if (arc.refusal().line != 0)
            pointList(arc.refusal().line - 1, 1)->setFocus();
        return false;
    }
    // When the lines meet between their own points the user must confirm; any answer other than 1
    // leaves the dialog open with nothing added.
    if (arc->cornerBetweenLinePoints && msg(msgText(kProceedQuestion), MsgButtons::YesNo, "", MsgIcon::Question, 1) != 1)
        return false;

    // appendPointsToGrid returns the row of the first appended point, and the cursor is put there.
    const int firstRow = appendPointsToGrid(editor_, arc->rows, catalogueText(kCaption));
    editor_.setGridCell(firstRow, 0);
    information(msgText(kDone));
    return true;
}

} // namespace meridan::editor
