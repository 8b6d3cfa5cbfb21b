/*
 * Lets the user pick two perimeters of three document points each and, on OK, passes them to
 * tools::coneThrough and shows its report. enoughRowsForCone is meant to run before the dialog
 * opens, because the constructor preselects six different rows. The six pick lists share one model
 * built from the point table read when the dialog is made.
 */
#include "editor/tls_conus.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "tools/cone.h"
#include "tools/newpoint.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCone = 1879;          // "Cone"
constexpr int kNotEnoughRows = 1753; // "Not enough data points."
constexpr int kRowsNeeded = 6;

} // namespace

bool enoughRowsForCone(MRD_Editor& editor)
{
    // Six rows are needed because the six lists start on rows 0 to 5.
    if (editor.gridEditor().rowCount() >= kRowsNeeded)
        return true;
    warning(msgText(kNotEnoughRows));
    return false;
}

TLS_Conus::TLS_Conus(MRD_Editor& editor, QWidget* parent) : CheckedDialog(parent), editor_(editor), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(kCone));
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);
    for (int perimeter = 0; perimeter < 2; ++perimeter) {
        QGroupBox* frame = formFrame(QStringLiteral("Omtrek %1").arg(perimeter + 1), this);
        for (int point = 0; point < 3; ++point) {
            const std::size_t index = static_cast<std::size_t>(3 * perimeter + point);
            const std::string name = "perimeter" + std::to_string(perimeter + 1) + "point" + std::to_string(point + 1);
            lists_[index] = pointPickList(numbers, name.c_str(), frame);
            // Each list starts on its own row, so the six points differ until the user changes
            // them.
            lists_[index]->setCurrentIndex(static_cast<int>(index));
            addFormRow(frame, catalogueText(1322) + QStringLiteral(" %1").arg(point + 1), lists_[index]);
        }
        layout->addWidget(frame);
    }
    layout->addWidget(okCancelButtons(this));
}

bool TLS_Conus::ok()
{
    std::array<std::array<tools::TablePoint, 3>, 2> perimeters;
    // Index i maps back to perimeter i / 3 and point i % 3, e.g. i = 4 gives perimeter 1, point 1.
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        if (lists_[i]->currentIndex() < 0) {
            warning(msgText(tools::kInvalidInputMessage));
            return false;
        }
        const tools::TablePoint* point = chosenPoint(table_, lists_[i]);
        // When chosenPoint gives null, ok() stops here and shows no message of its own.
        if (!point)
            return false;
        perimeters[i / 3][i % 3] = *point;
    }
    const auto cone = tools::coneThrough(perimeters[0], perimeters[1]);
    if (!cone) {
        showRefusal(cone.refusal());
        return false;
    }
    // The report is given the name of the open document as well as the computed cone.
    host().showReport(tools::coneReport(*cone, editor_.getGeopendbestand()), msgText(kCone), false);
    return true;
}

} // namespace meridan::editor
