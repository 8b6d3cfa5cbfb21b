/*
 * Asks for the point number whose rows are to be averaged and shows, live, how many of the given
 * grid numbers match it. Every edit of the field triggers recount, which calls count, which parses
 * the field through number. OK runs the same count and closes only at two or more matches.
 */
#include "editor/coo_average.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgCaption = 169;     // "Average coordinates"
constexpr int kMsgPointNumber = 790; // "Pointnr. "
constexpr int kMsgFound = 658;       // "Point numbers found: "
constexpr int kMsgTooFew = 659;      // "Averaging impossible: at least 2 points are required"

} // namespace

COO_Average::COO_Average(tools::PointTable numbers, const QString& current, QWidget* parent)
    : QDialog(parent), numbers_(std::move(numbers))
{
    setObjectName(QStringLiteral("COO_Average"));
    setWindowTitle(catalogueText(kMsgCaption));
    auto* layout = new QVBoxLayout(this);
    auto* numberRow = new QHBoxLayout;
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    numberRow->addWidget(new QLabel(QString::fromStdString(trimText(msgText(kMsgPointNumber))), this));
    numberRow->addWidget(Text1_);
    layout->addLayout(numberRow);
    Label2_ = new QLabel(this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label2_);
    layout->addWidget(okCancelButtons(this));

    connect(Text1_, &QLineEdit::textChanged, this, &COO_Average::recount);
    // The current cell is preset only when isInteger accepts it; otherwise the field starts empty.
    // The explicit recount covers the empty case, where setText changes nothing and emits no
    // textChanged.
    Text1_->setText(isInteger(current.toStdString()) ? current.trimmed() : QString());
    recount();
    setFixedSize(sizeHint());
}

std::optional<std::int64_t> COO_Average::number() const
{
    return tools::pointNumberFromText(Text1_->text().toStdString());
}

int COO_Average::count() const
{
    const auto wanted = number();
    // A text that gives no point number counts zero rows, so OK is refused.
    if (!wanted)
        return 0;
    const auto& points = numbers_.points();
    // Each table number is parsed the same way as the typed text, so numbers that parse to the
    // same value match; a table number that does not parse gives an empty optional and never
    // equals the present wanted value.
    return static_cast<int>(std::count_if(points.begin(), points.end(), [&](const tools::TablePoint& point) {
        return tools::pointNumberFromText(point.number) == wanted;
    }));
}

void COO_Average::recount()
{
    Label2_->setText(QString::fromStdString(msgText(kMsgFound) + std::to_string(count())));
}

bool COO_Average::start() { return exec() == QDialog::Accepted; }

void COO_Average::accept()
{
    // With fewer than two matching rows the warning is shown and the dialog stays open.
    if (count() < 2) {
        warning(msgText(kMsgTooFew));
        return;
    }
    QDialog::accept();
}

} // namespace meridan::editor
