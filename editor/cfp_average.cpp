/*
 * Asks two row numbers and a weight in percent for averaging rows of a ControlList. The slider
 * writes its value into the weight text, but typing does not move the slider. init() must run
 * before OK can work: it sets the list, the caption and the prefilled rows. accept() hands the
 * three texts to checkAverageInput, which fills input_ and names the refused field, if any.
 */
#include "editor/cfp_average.h"

#include "core/catalogue.h"
#include "editor/dialogbuttons.h"
#include "editor/gridedit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace meridan::editor {

namespace {
constexpr int kMsgBenchmarkCaption = 129;  // "Average"
constexpr int kMsgWeightFirst = 130;       // "weight first point in percents"
constexpr int kMsgSecondRow = 131;
constexpr int kMsgFirstRow = 132;
constexpr int kMsgStationCaption = 166;    // "Control stations averaging"
constexpr int kInitialWeight = 50;

QString q(const std::string& text) { return QString::fromStdString(text); }
} // namespace

CFP_Average::CFP_Average(QWidget* parent)
    : QDialog(parent), first_(new QLineEdit(this)), second_(new QLineEdit(this)), weight_(new QLineEdit(this)),
      slider_(new QSlider(Qt::Horizontal, this))
{
    // The weight text holds at most five characters; the slider only ever writes whole numbers
    // from 0 to 100.
    weight_->setMaxLength(5);
    slider_->setRange(0, 100);
    slider_->setValue(kInitialWeight);
    weight_->setText(QString::number(kInitialWeight));
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { weight_->setText(QString::number(value)); });

    auto* form = new QFormLayout;
    form->addRow(q(msgText(kMsgFirstRow)), first_);
    form->addRow(q(msgText(kMsgSecondRow)), second_);
    form->addRow(q(msgText(kMsgWeightFirst)), weight_);
    form->addRow(QString(), slider_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this));
}

void CFP_Average::init(const ControlList& list, const clsGridEdit& grid)
{
    list_ = &list;
    setWindowTitle(q(msgText(list.isStations() ? kMsgStationCaption : kMsgBenchmarkCaption)));
    // Row numbers are prefilled only when exactly two rows are selected, first selection first.
    if (grid.getAantalGeselecteerd() == 2) {
        first_->setText(QString::number(grid.getGeselecteerdeRij(1)));
        second_->setText(QString::number(grid.getGeselecteerdeRij(2)));
    }
    // Reset on every init, so a dialog reused after an earlier OK starts out as cancelled again.
    Annuleren = true;
}

void CFP_Average::accept()
{
    // Without init() there is no list to check against, so OK is ignored.
    if (!list_)
        return;
    const AverageField refused = list_->checkAverageInput(first_->text().toStdString(), second_->text().toStdString(),
                                                          weight_->text().toStdString(), input_);
    // Only None closes the dialog; for a refused field the focus moves there and the dialog stays
    // open.
    switch (refused) {
    case AverageField::None:
        Annuleren = false;
        QDialog::accept();
        return;
    case AverageField::FirstRow: first_->setFocus(); break;
    case AverageField::SecondRow: second_->setFocus(); break;
    case AverageField::Weight: weight_->setFocus(); break;
    }
}

} // namespace meridan::editor
