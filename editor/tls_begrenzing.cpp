/*
 * A dialog that selects the grid rows lying inside a rectangle. It has four fields, the x and y of
 * the left down corner and then of the upper right corner. ok() parses them in order and stops at
 * the first invalid one. It then passes the two corners and the current grid points to
 * rowsInsideLimits and selects the rows found.
 */
#include "editor/tls_begrenzing.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"
#include "editor/rowselection.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "tools/newpoint.h"
#include "tools/pointselection.h"
#endif

namespace meridan::editor {
namespace {
constexpr int kCaption = 1580;         // "Limits"
constexpr int kLeftDown = 1578;        // "Left down corner"
constexpr int kUpperRight = 1579;      // "Upper right corner"
// Each field accepts at most 11 characters.
constexpr int kCoordinateLength = 11;
} // namespace

TLS_Begrenzing::TLS_Begrenzing(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(catalogueText(kCaption));
    auto* layout = new QVBoxLayout(this);
    const char* names[] = {"leftX", "leftY", "rightX", "rightY"};
    for (int corner = 0; corner < 2; ++corner) {
        QGroupBox* frame = formFrame(catalogueText(corner == 0 ? kLeftDown : kUpperRight), this);
        for (int axis = 0; axis < 2; ++axis) {
            // index = 2 * corner + axis, so for example corner 1, axis 0 is index 2, "rightX",
            // matching the names array.
            const auto index = static_cast<std::size_t>(2 * corner + axis);
            fields_[index] = new QLineEdit(frame);
            fields_[index]->setObjectName(QString::fromLatin1(names[index]));
            fields_[index]->setMaxLength(kCoordinateLength);
            addFormRow(frame, axis == 0 ? QStringLiteral("x") : QStringLiteral("y"), fields_[index]);
        }
        layout->addWidget(frame);
    }
    layout->addWidget(okCancelButtons(this));
}

bool TLS_Begrenzing::ok()
{
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::string text = fields_[i]->text().toStdString();
        // The first invalid field gets the focus and the remaining fields are not checked.
        if (!isReal(text)) {
            warning(msgText(tools::kInvalidInputMessage));
            fields_[i]->setFocus();
            return false;
        }
        // isReal has already accepted the text, so realValue is expected to succeed; 0 is only a
        // fallback.
        values[i] = realValue(text).value_or(0);
    }
    const tools::PointTable table = gridPoints(editor_);
    // The grid is read at OK time; values 0 and 1 are the left down corner and values 2 and 3 the
    // upper right.
    selectFoundRows(editor_, tools::rowsInsideLimits(table.points(), {values[0], values[1]}, {values[2], values[3]}));
    return true;
}

} // namespace meridan::editor
