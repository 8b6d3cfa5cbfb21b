/*
 * Asks for an approximate position in kilometres, computes the line enlargement there with
 * tools::lineEnlargementFromPosition, and on OK writes it into the target field given at
 * construction. The target is not owned by the dialog and must still exist when OK is pressed.
 */
#include "editor/tls_lijnvergroting.h"

#include "editor/dialogbuttons.h"
#include "editor/pointtoolsgrid.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/host.h"
#include "tools/linescale.h"
#endif

namespace meridan::editor {

TLS_Lijnvergroting::TLS_Lijnvergroting(QLineEdit* target, QWidget* parent) : QDialog(parent), target_(target)
{
    setWindowTitle(QStringLiteral("Lijnvergroting"));
    auto* layout = new QVBoxLayout(this);
    QGroupBox* frame = formFrame(QStringLiteral("Lijnvergroting"), this);
    x_ = new QLineEdit(frame);
    x_->setObjectName(QStringLiteral("xKm"));
    y_ = new QLineEdit(frame);
    y_->setObjectName(QStringLiteral("yKm"));
    addFormRow(frame, QStringLiteral("x in km:"), x_);
    addFormRow(frame, QStringLiteral("y in km:"), y_);
    layout->addWidget(frame);
    layout->addWidget(okCancelButtons(this));
}

void TLS_Lijnvergroting::accept()
{
    const auto enlargement =
        tools::lineEnlargementFromPosition(x_->text().toStdString(), y_->text().toStdString());
    // A refusal keeps the dialog open, so the user can correct x or y.
    if (!enlargement) {
        warning(enlargement.refusal().text());
        return;
    }
    // QString::number uses its default format with six significant digits.
    target_->setText(QString::number(*enlargement));
    QDialog::accept();
}

} // namespace meridan::editor
