/*
 * Edits a CompareOptions held by the caller: the constructor fills the controls from it, and
 * accept copies the controls into a scratch copy, validates that copy with compareOptionsProblem
 * and writes it back only when no problem is found. Annuleren stays true on every exit but a valid
 * OK, and start turns it into its result. The drawing and height frames follow the Export DXF box
 * through one lambda, run once at construction and again on each toggle.
 */
#include "editor/coo_compare.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "tools/coordinatecomparison.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgCaption = 233;      // "Comparing options"
constexpr int kMsgAxesFrame = 1554;   // "Selection"
constexpr int kMsgMargin = 234;       // "Margin value (slope distance):"
constexpr int kMsgExportDxf = 1556;   // "Export DXF"
constexpr int kMsgDrawingFrame = 1555; // "Drawing"
constexpr int kMsgScale = 10;         // "Scale:"
constexpr int kMsgVectorScale = 1559; // "Vector scale:"
constexpr int kMsgHeightFrame = 199;  // "Height display"

// A line edit preset with `text`, named for lookup and tests, limited to `maxLength` characters
// and at most 80 pixels wide.
QLineEdit* limitedField(const std::string& text, int maxLength, const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(QString::fromStdString(text), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(maxLength);
    field->setMaximumWidth(80);
    return field;
}

} // namespace

COO_Compare::COO_Compare(tools::CompareOptions& options, QWidget* parent) : QDialog(parent), options_(options)
{
    setObjectName(QStringLiteral("COO_Compare"));
    setWindowTitle(catalogueText(kMsgCaption));
    auto* layout = new QVBoxLayout(this);

    auto* axes = new QGroupBox(catalogueText(kMsgAxesFrame), this);
    auto* axisRow = new QHBoxLayout(axes);
    x_ = namedCheckBox(QStringLiteral("x"), options.x, "x", axes);
    y_ = namedCheckBox(QStringLiteral("y"), options.y, "y", axes);
    z_ = namedCheckBox(QStringLiteral("z"), options.z, "z", axes);
    for (QCheckBox* box : {x_, y_, z_})
        axisRow->addWidget(box);
    layout->addWidget(axes);

    auto* marginRow = new QHBoxLayout;
    grenswaarde_ = limitedField(options.margin, 6, "grenswaarde", this);
    marginRow->addWidget(new QLabel(catalogueText(kMsgMargin), this));
    marginRow->addWidget(grenswaarde_);
    marginRow->addWidget(new QLabel(QStringLiteral("m."), this));
    layout->addLayout(marginRow);

    DXFexporteren_ = namedCheckBox(catalogueText(kMsgExportDxf), options.exportDxf, "DXFexporteren", this);
    layout->addWidget(DXFexporteren_);

    drawing_ = new QGroupBox(catalogueText(kMsgDrawingFrame), this);
    auto* scales = new QGridLayout(drawing_);
    Schaal_ = limitedField(options.scale, 8, "Schaal", drawing_);
    VectorSchaal_ = limitedField(options.vectorScale, 8, "VectorSchaal", drawing_);
    scales->addWidget(new QLabel(catalogueText(kMsgScale), drawing_), 0, 0);
    scales->addWidget(new QLabel(QStringLiteral("1 :"), drawing_), 0, 1);
    scales->addWidget(Schaal_, 0, 2);
    scales->addWidget(new QLabel(catalogueText(kMsgVectorScale), drawing_), 1, 0);
    scales->addWidget(VectorSchaal_, 1, 2);
    scales->addWidget(new QLabel(QStringLiteral("x"), drawing_), 1, 3);
    layout->addWidget(drawing_);

    heights_ = new QGroupBox(catalogueText(kMsgHeightFrame), this);
    auto* heightRow = new QHBoxLayout(heights_);
    const std::array<const char*, 4> names{"dm", "cm", "mm", "dmm"};
    const std::array<const char*, 4> captions{"in dm", "in cm", "in mm", "in dmm"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Option i stands for heightDecimals i + 1, so heightDecimals 2 checks "in cm"; a value
        // outside 1 to 4 leaves all four unchecked.
        heightOptions_[i] = namedOption(QString::fromLatin1(captions[i]),
                                        options.heightDecimals == static_cast<int>(i) + 1, names[i], heights_);
        heightRow->addWidget(heightOptions_[i]);
    }
    // Disabling the button itself keeps it greyed even when followExport enables its frame.
    heightOptions_[3]->setEnabled(false); // stays disabled while its frame is enabled
    layout->addWidget(heights_);

    // The frames carry their labels, fields and options with them.
    const auto followExport = [this](bool exported) {
        drawing_->setEnabled(exported);
        heights_->setEnabled(exported);
    };
    // Applied once before the connection, so the frames start in the state of the stored option.
    followExport(options.exportDxf);
    connect(DXFexporteren_, &QCheckBox::toggled, this, followExport);

    layout->addWidget(okCancelButtons(this));
    setFixedSize(sizeHint());
}

QCheckBox* COO_Compare::axisBox(char axis) const
{
    switch (axis) {
    case 'x': return x_;
    case 'y': return y_;
    case 'z': return z_;
    default: return nullptr;
    }
}

// Maps 1 to 4 onto the array indexes 0 to 3; any other value gives null.
QRadioButton* COO_Compare::heightOption(int decimals) const
{
    if (decimals < 1 || decimals > 4)
        return nullptr;
    return heightOptions_[static_cast<std::size_t>(decimals - 1)];
}

bool COO_Compare::start()
{
    Annuleren = true;
    exec();
    return !Annuleren;
}

void COO_Compare::accept()
{
    // Starting from a copy keeps any fields of the options that the dialog has no control for.
    tools::CompareOptions typed = options_;
    typed.x = x_->isChecked();
    typed.y = y_->isChecked();
    typed.z = z_->isChecked();
    typed.margin = grenswaarde_->text().toStdString();
    typed.exportDxf = DXFexporteren_->isChecked();
    typed.scale = Schaal_->text().toStdString();
    typed.vectorScale = VectorSchaal_->text().toStdString();
    // When no option is checked, the copy keeps the stored heightDecimals.
    for (std::size_t i = 0; i < heightOptions_.size(); ++i)
        if (heightOptions_[i]->isChecked())
            typed.heightDecimals = static_cast<int>(i) + 1;
    // compareOptionsProblem may adjust the copy's margin, so the field is rewritten with it even
    // when the options are refused.
    const int problem = tools::compareOptionsProblem(typed);
    grenswaarde_->setText(QString::fromStdString(typed.margin)); // a leading "." got its "0"
    // A non-zero result is a catalogue message number; the dialog stays open and options_ is left
    // untouched.
    if (problem != 0) {
        warning(msgText(problem));
        return;
    }
    options_ = typed;
    Annuleren = false;
    QDialog::accept();
}

} // namespace meridan::editor
