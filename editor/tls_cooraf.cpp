/*
 * Computes a point by polar measurement from a chosen base point, from a horizontal angle, a
 * zenith angle and a slope distance. Each edit of the three fields and each choice of base runs
 * recompute(). It clears the shown result first and fills it again only when all inputs are valid,
 * keeping the point in point_. add() writes that point to the grid under the typed number, and
 * Close only accepts the dialog.
 */
#include "editor/tls_cooraf.h"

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
#include "core/formats.h"
#include "tools/stakeouttable.h"
#endif

namespace meridan::editor {

TLS_Cooraf::TLS_Cooraf(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(1893));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    base_ = pointPickList(pickListModel(table_, this), "base", this);
    // Starts on the first point so that a result appears as soon as the three values are typed.
    if (base_->count() > 0)
        base_->setCurrentIndex(0);
    form->addRow(QStringLiteral("van punt"), base_);
    const char* names[] = {"hz", "v", "distance"};
    const char* labels[] = {"Hz:", "V:", "Afstand:"};
    for (std::size_t i = 0; i < 3; ++i) {
        inputs_[i] = new QLineEdit(this);
        inputs_[i]->setObjectName(QString::fromLatin1(names[i]));
        form->addRow(QString::fromLatin1(labels[i]), inputs_[i]);
        connect(inputs_[i], &QLineEdit::textChanged, this, &TLS_Cooraf::recompute);
    }
    layout->addLayout(form);

    auto* result = new QGroupBox(catalogueText(1894), this);
    auto* resultLayout = new QFormLayout(result);
    const char* axes[] = {"x", "y", "z"};
    for (std::size_t i = 0; i < 3; ++i) {
        result_[i] = resultField(axes[i], result);
        resultLayout->addRow(QString::fromLatin1(axes[i]), result_[i]);
    }
    layout->addWidget(result);

    const AddPointFrame add = addPointFrame(catalogueText(1676), this);
    number_ = add.number;
    layout->addWidget(add.frame);
    auto* close = new QPushButton(catalogueText(1669), this);
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(base_, &QComboBox::activated, this, &TLS_Cooraf::recompute);
    connect(add.button, &QPushButton::clicked, this, &TLS_Cooraf::add);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TLS_Cooraf::recompute()
{
    // Clearing first means a point from earlier input can never be added after an input turns
    // invalid.
    point_.reset();
    for (QLineEdit* field : result_)
        field->clear();
    std::array<double, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string text = trimText(inputs_[i]->text().toStdString());
        // While any field is empty or not a number, the result stays blank and no message is
        // shown, so half-typed values pass quietly.
        if (!isReal(text))
            return;
        values[i] = *realValue(text);
    }
    const tools::TablePoint* base = table_.find(base_->currentText().toStdString());
    if (!base) {
        showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, base_->currentText().toStdString()));
        return;
    }
    // The values go in as Hz, V and distance, the order of inputs_.
    point_ = tools::polarPointFrom(*base, values[0], values[1], values[2]);
    const double coordinates[] = {point_->x, point_->y, point_->z};
    for (std::size_t i = 0; i < 3; ++i)
        result_[i]->setText(QString::fromStdString(trimText(formatField(coordinates[i], 12, 4))));
}

void TLS_Cooraf::add()
{
    if (!point_)
        return; // nothing while no result is shown
    if (addPointToGrid(editor_, number_->text(), *point_))
        table_ = gridPoints(editor_);
    else
        number_->setFocus();
}

} // namespace meridan::editor
