#include "editor/tls_3doffset.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "tools/newpoint.h"
#include "tools/offset3d.h"
#endif

namespace meridan::editor {

// A dialog that moves rows of the coordinate grid along the normal of a plane. Three point lists
// share one pick-list model and are preset from the selection. The measure field starts at 20 mm,
// and an option chooses all rows or the selected ones. ok() checks the input and looks the points
// up in a fresh table from the grid. It gets the shift vector from offsetAlongNormal and hands it
// to shiftGridRows. Because accept only calls ok(), the dialog stays open for further moves.
TLS_3dOffset::TLS_3dOffset(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(catalogueText(5306));
    const tools::PointTable table = gridPoints(editor);
    QAbstractItemModel* numbers = pickListModel(table, this);
    auto* layout = new QVBoxLayout(this);
    auto* points = new QGroupBox(catalogueText(1747), this);
    auto* pointsLayout = new QFormLayout(points);
    // Selected rows are 1-based grid rows: row n is table.points()[n-1].
    const std::vector<int> selected = editor.gridEditor().selectedRows();
    for (std::size_t i = 0; i < 3; ++i) {
        lists_[i] = pointPickList(numbers, ("point" + std::to_string(i + 1)).c_str(), points);
        // For example, with rows {4, 9} selected, lists 1 and 2 show the numbers of points 4 and 9
        // and list 3 stays empty; rows outside the table are ignored.
        if (i < selected.size() && selected[i] >= 1 && selected[i] <= static_cast<int>(table.size()))
            lists_[i]->setCurrentText(QString::fromStdString(table.points()[static_cast<std::size_t>(selected[i] - 1)].number));
        pointsLayout->addRow(catalogueText(1322) + QStringLiteral(" %1").arg(i + 1), lists_[i]);
    }
    measure_ = new QLineEdit(QStringLiteral("20"), points);
    measure_->setObjectName(QStringLiteral("measure"));
    pointsLayout->addRow(QStringLiteral("Maat (mm)"), measure_);
    layout->addWidget(points);

    auto* applyTo = new QGroupBox(catalogueText(1621), this);
    auto* applyLayout = new QVBoxLayout(applyTo);
    all_ = namedOption(catalogueText(238), true, "all", applyTo);
    applyLayout->addWidget(all_);
    applyLayout->addWidget(namedOption(catalogueText(237), false, "selection", applyTo));
    layout->addWidget(applyTo);

    layout->addWidget(okCancelButtons(this));
}

bool TLS_3dOffset::ok()
{
    // The text is trimmed first, so spaces around the number do not make it invalid.
    const std::string measureText = trimText(measure_->text().toStdString());
    if (!isReal(measureText)) {
        warning(msgText(tools::kInvalidInputMessage));
        return false;
    }
    // Millimetres to metres: the default 20 becomes 0.02.
    const double metres = *realValue(measureText) / 1000.0;
    // A negative measure only warns; the shift is still computed with it.
    if (metres < 0)
        warning("Maat < 0!");
    const QString a = lists_[0]->currentText(), b = lists_[1]->currentText(), c = lists_[2]->currentText();
    // Three different, non-empty point numbers are required before any lookup is done.
    if (a.isEmpty() || b.isEmpty() || c.isEmpty() || a == b || a == c || b == c) {
        warning(msgText(tools::kInvalidInputMessage));
        return false;
    }
    // The table is read again from the grid, so edits made while the dialog was open are seen.
    const tools::PointTable table = gridPoints(editor_);
    std::array<const tools::TablePoint*, 3> points{};
    for (std::size_t i = 0; i < 3; ++i) {
        points[i] = table.find(lists_[i]->currentText().toStdString());
        if (!points[i]) {
            showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, lists_[i]->currentText().toStdString()));
            return false;
        }
    }
    const auto shift = tools::offsetAlongNormal(*points[0], *points[1], *points[2], metres);
    // offsetAlongNormal can refuse these three points; the refusal is shown and no row is moved.
    if (!shift) {
        showRefusal(shift.refusal());
        return false;
    }
    std::vector<int> rows;
    // All takes only enabled points' rows; Selection takes the selected rows as they are, enabled
    // or not.
    if (all_->isChecked()) {
        for (const tools::TablePoint& point : table.points())
            if (point.enabled)
                rows.push_back(point.row);
    } else {
        rows = editor_.gridEditor().selectedRows();
    }
    shiftGridRows(editor_, rows, *shift);
    return true;
}

} // namespace meridan::editor
