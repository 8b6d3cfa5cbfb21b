/*
 * Two result dialogs for circle fits that share one pattern: a computation fills read-only fields
 * and stores the centre in centre_, and the add button passes that centre with the typed number to
 * addPointToGrid. CircleResultDialog gets its values from a caller through showLog, including a
 * log text and a z. SmallestCircleDialog computes its own circle from the editor's coordinate rows
 * in berekenFromGrid and stores the centre with an unknown height. add only reads centre_, so the
 * centre it adds is whatever the last fill left.
 */
#include "editor/circleresultdialogs.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/geometry.h"
#include "tools/enclosingcircle.h"
#include "tools/newpoint.h"
#include "tools/pointtable.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCentreInfo = 1595; // "center"

// Formats to the given width with 4 decimals, then trims the result for display.
QString fieldText(double value, int width) { return QString::fromStdString(trimText(formatField(value, width, 4))); }

QLineEdit* readOnlyField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    return field;
}

QLineEdit* numberInput(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("txtpuntnr"));
    // Point numbers are at most 8 characters.
    field->setMaxLength(8);
    return field;
}

} // namespace

CircleResultDialog::CircleResultDialog(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    auto* layout = new QVBoxLayout(this);
    auto* logFrame = new QGroupBox(QStringLiteral("Log"), this);
    auto* logLayout = new QVBoxLayout(logFrame);
    text_ = new QPlainTextEdit(logFrame);
    text_->setObjectName(QStringLiteral("txtLog"));
    text_->setReadOnly(true);
    logLayout->addWidget(text_);
    layout->addWidget(logFrame);

    auto* circleFrame = new QGroupBox(QStringLiteral("Cirkel"), this);
    auto* form = new QFormLayout(circleFrame);
    radius_ = readOnlyField(circleFrame);
    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(radius_);
    radiusRow->addWidget(new QLabel(QStringLiteral("m"), circleFrame));
    form->addRow(QStringLiteral("Radius"), radiusRow);
    x_ = readOnlyField(circleFrame);
    y_ = readOnlyField(circleFrame);
    z_ = readOnlyField(circleFrame);
    form->addRow(QStringLiteral("x middelpunt"), x_);
    form->addRow(QStringLiteral("y middelpunt"), y_);
    form->addRow(QStringLiteral("z middelpunt"), z_);
    layout->addWidget(circleFrame);

    auto* addFrame = new QGroupBox(QStringLiteral("Toevoegen aan bestand"), this);
    auto* addLayout = new QHBoxLayout(addFrame);
    addLayout->addWidget(new QLabel(QStringLiteral("Puntnummer:"), addFrame));
    number_ = numberInput(addFrame);
    addLayout->addWidget(number_);
    auto* addButton = new QPushButton(QStringLiteral("Toevoegen"), addFrame);
    addButton->setObjectName(QStringLiteral("addButton"));
    addLayout->addWidget(addButton);
    layout->addWidget(addFrame);

    // Closing always rejects; a point that was added has already been written by add.
    auto* close = new QPushButton(QStringLiteral("Annuleren"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void CircleResultDialog::showLog(double x, double y, double z, double radius, const std::string& log)
{
    // Kept unrounded for add, while the fields show the 4-decimal text.
    centre_ = {x, y, z};
    radius_->setText(fieldText(radius, 14));
    x_->setText(fieldText(x, 14));
    y_->setText(fieldText(y, 14));
    z_->setText(fieldText(z, 14));
    text_->setPlainText(QString::fromStdString(log));
}

void CircleResultDialog::add()
{
    // A number that addPointToGrid refuses puts the cursor back in the number field for another
    // try.
    if (!addPointToGrid(editor_, number_->text(), centre_, msgText(kCentreInfo)))
        number_->setFocus();
}

SmallestCircleDialog::SmallestCircleDialog(MRD_Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(catalogueText(1892));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    radius_ = readOnlyField(this);
    x_ = readOnlyField(this);
    y_ = readOnlyField(this);
    form->addRow(catalogueText(1586), radius_);
    form->addRow(catalogueText(1748), x_);
    form->addRow(catalogueText(1749), y_);
    layout->addLayout(form);

    auto* addFrame = new QGroupBox(catalogueText(1675), this);
    auto* addLayout = new QHBoxLayout(addFrame);
    addLayout->addWidget(new QLabel(catalogueText(1751), addFrame));
    number_ = numberInput(addFrame);
    addLayout->addWidget(number_);
    auto* addButton = new QPushButton(catalogueText(1676), addFrame);
    addButton->setObjectName(QStringLiteral("addButton"));
    addLayout->addWidget(addButton);
    layout->addWidget(addFrame);

    auto* close = new QPushButton(catalogueText(1669), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool SmallestCircleDialog::berekenFromGrid()
{
    // Reads the editor's coordinate rows into x and y arrays; only x and y feed the fit.
    const MRD_Editor::PointArrays points = editor_.readCooIntoArrays(false, false);
    const CCirkelDef circle = tools::berekenFromArrays(points.xs, points.ys);
    // Without a result, the fields and the centre keep whatever an earlier computation left.
    if (!circle.resultaat)
        return false;
    // A circle in plan has no height, so the centre carries kUnknownHeight.
    centre_ = {circle.xm, circle.ym, kUnknownHeight};
    // The radius is 11 wide and the centre 12 wide, against 14 in showLog; all use 4 decimals.
    radius_->setText(fieldText(circle.R, 11));
    x_->setText(fieldText(circle.xm, 12));
    y_->setText(fieldText(circle.ym, 12));
    return true;
}

void SmallestCircleDialog::add()
{
    // Same number check and refocus as CircleResultDialog::add.
    if (!addPointToGrid(editor_, number_->text(), centre_, msgText(kCentreInfo)))
        number_->setFocus();
}

} // namespace meridan::editor
