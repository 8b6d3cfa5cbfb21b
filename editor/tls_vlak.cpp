/*
 * Shows the equation of the plane through three points chosen from the table taken from the
 * editor's grid. Each press of OK resolves the three pick lists and calls planeEquationThrough. It
 * sends the resulting equation line to the host report under kTitle and leaves the dialog open for
 * another triple. Close only accepts the dialog.
 */
#include "editor/tls_vlak.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "tools/newpoint.h"
#include "tools/planeequation.h"
#endif

namespace meridan::editor {
namespace {

// The same text serves as the window title and the report title.
const char* const kTitle = "Vlak door 3 punten";

} // namespace

// No editor is kept, so the table is never reloaded after construction.
TLS_Vlak::TLS_Vlak(MRD_Editor& editor, QWidget* parent) : QDialog(parent), table_(gridPoints(editor))
{
    setWindowTitle(QString::fromLatin1(kTitle));
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(threePointsFrame(numbers, lists_, this));
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("ok"));
    auto* close = new QPushButton(catalogueText(1669), this);
    close->setObjectName(QStringLiteral("close"));
    layout->addWidget(okButton, 0, Qt::AlignRight);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(okButton, &QPushButton::clicked, this, &TLS_Vlak::ok);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TLS_Vlak::ok()
{
    std::array<const tools::TablePoint*, 3> points{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first unchosen list stops the computation with an invalid-input warning.
        if (lists_[i]->currentIndex() < 0)
            return warning(msgText(tools::kInvalidInputMessage));
        points[i] = table_.find(lists_[i]->currentText().toStdString());
        // A number missing from the table is reported by name and nothing is computed.
        if (!points[i])
            return showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, lists_[i]->currentText().toStdString()));
    }
    const auto plane = tools::planeEquationThrough(*points[0], *points[1], *points[2]);
    // A refused plane is shown and nothing is sent to the report.
    if (!plane)
        return showRefusal(plane.refusal());
    host().showReport(tools::planeEquationLine(*plane), kTitle, false);
}

} // namespace meridan::editor
