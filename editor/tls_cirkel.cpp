/*
 * A dialog for the circle through three chosen grid points. A window type of "3d" adds a z result
 * and passes the space flag to circleThroughThreePoints. Every choice in a point list triggers
 * recompute. That hands either the centre and radius or nothing to showResult, which fills the
 * fields, stores centre_ and enables the add frame. add() puts the stored centre into the grid as
 * a new point and then re-reads table_.
 */
#include "editor/tls_cirkel.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "tools/threepointcircle.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCircle = 1746;

} // namespace

TLS_Cirkel::TLS_Cirkel(MRD_Editor& editor, const QString& vensterType, QWidget* parent)
    : QDialog(parent), editor_(editor), space_(vensterType == QStringLiteral("3d")), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(kCircle));
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(threePointsFrame(numbers, lists_, this));

    QGroupBox* resultFrame = formFrame(catalogueText(kCircle), this);
    const char* names[] = {"radius", "x", "y", "z"};
    const int labels[] = {1586, 1748, 1749, 1750};
    // In 2D only radius, x and y are built; result_[3] stays null, which showResult checks.
    for (std::size_t i = 0; i < (space_ ? 4u : 3u); ++i) {
        result_[i] = resultField(names[i], resultFrame);
        addFormRow(resultFrame, catalogueText(labels[i]), result_[i]);
    }
    layout->addWidget(resultFrame);

    const AddPointFrame add = addPointFrame(catalogueText(1675), this);
    addFrame_ = add.frame;
    number_ = add.number;
    layout->addWidget(addFrame_);

    auto* close = new QPushButton(catalogueText(1669), this);
    close->setObjectName(QStringLiteral("close"));
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(add.button, &QPushButton::clicked, this, &TLS_Cirkel::add);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    for (QComboBox* list : lists_)
        connect(list, &QComboBox::activated, this, &TLS_Cirkel::recompute);
    // Starting with no result leaves the fields empty and the add frame disabled until a circle
    // exists.
    showResult(std::nullopt, 0);
}

void TLS_Cirkel::recompute()
{
    std::array<const tools::TablePoint*, 3> points{};
    for (std::size_t i = 0; i < 3; ++i) {
        // A list with index -1 has no point chosen yet.
        if (lists_[i]->currentIndex() < 0)
            return showResult(std::nullopt, 0); // nothing until every point is chosen
        points[i] = table_.find(lists_[i]->currentText().toStdString());
        if (!points[i]) {
            showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, lists_[i]->currentText().toStdString()));
            return showResult(std::nullopt, 0);
        }
    }
    const auto circle = tools::circleThroughThreePoints(*points[0], *points[1], *points[2], space_);
    if (!circle) {
        // The computation can refuse these three points; the refusal is shown and the result is
        // cleared.
        showRefusal(circle.refusal());
        return showResult(std::nullopt, 0);
    }
    showResult(circle->centre, circle->radius);
}

void TLS_Cirkel::showResult(const std::optional<Point3D>& centre, double radius)
{
    centre_ = centre;
    // The order matches result_: radius, x, y, z; without a centre the fields are emptied instead.
    const double values[] = {radius, centre ? centre->x : 0, centre ? centre->y : 0, centre ? centre->z : 0};
    for (std::size_t i = 0; i < result_.size(); ++i)
        if (result_[i])
            result_[i]->setText(centre ? resultText(values[i]) : QString());
    // A new point can only be added while a centre is known.
    addFrame_->setEnabled(centre.has_value());
}

void TLS_Cirkel::add()
{
    if (!centre_)
        return;
    // When adding fails, the number field gets the focus so it can be corrected; message 1595 goes
    // with the point.
    if (!addPointToGrid(editor_, number_->text(), *centre_, msgText(1595))) {
        number_->setFocus();
        return;
    }
    // table_ is re-read so that later lookups find the added point.
    table_ = gridPoints(editor_);
}

} // namespace meridan::editor
