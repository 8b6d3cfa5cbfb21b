/*
 * Builds and runs the project-data dialog over one CProjectSettings kept in data_. setSettings
 * copies the header into the fields, and projectSettings starts from that copy, so whatever has no
 * field passes through unchanged. The survey date is edited with a date picker. A date that cannot
 * be parsed is kept as text and written back until the user changes the picker. accept checks the
 * line enlargement before closing, and print renders the same values that projectSettings returns.
 */
#include "editor/projectdatadialog.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/projectdata.h"
#include "editor/filetextvalidator.h"
#include "editor/utl_printer.h"
#include "printing/printtables.h"

#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace meridan::editor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }
std::string text(const QLineEdit* field) { return field->text().toStdString(); }

// The typed limits for the remark and the line enlargement; setSettings raises them when a loaded
// value is longer.
constexpr int kMaxRemarks = 90;
constexpr int kMaxLineEnlargement = 4;

} // namespace

ProjectDataDialog::ProjectDataDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qt(msgText(2234)));
    omschrijving_ = new QLineEdit(this);
    ordernummer_ = new QLineEdit(this);
    namen_ = new QLineEdit(this);
    instrument_ = new QLineEdit(this);
    commentaar_ = new QLineEdit(this);
    commentaar_->setMaxLength(kMaxRemarks);
    lijnvergroting_ = new QLineEdit(this);
    lijnvergroting_->setMaxLength(kMaxLineEnlargement);
    datum_ = new QDateEdit(this);
    datum_->setCalendarPopup(true);
    datum_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    layout_ = new QLabel(this);
    // A date change from the picker marks the date as touched, so projectSettings then writes the
    // picker's date instead of an unreadable date kept from the file.
    connect(datum_, &QDateEdit::userDateChanged, this, [this] { dateTouched_ = true; });
    refused_ = new QLabel(this);
    refused_->setObjectName(QStringLiteral("refusedCharacter"));
    refused_->setStyleSheet(QStringLiteral("color: #b00000"));
    for (QLineEdit* field : {omschrijving_, ordernummer_, namen_, instrument_, commentaar_}) {
        // Wide enough to read what was typed: a description or remark of 40-odd characters.
        field->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
        // The five text fields share the one red label for reporting a refused character; the line
        // enlargement is not among them.
        refuseCharactersFilesCannotHold(field, refused_);
    }

    auto* form = new QFormLayout;
    form->addRow(qt(msgText(2231)), omschrijving_);
    form->addRow(qt(msgText(2224)), ordernummer_);
    form->addRow(qt(msgText(2225)), namen_);
    form->addRow(qt(msgText(2226)), instrument_);
    form->addRow(qt(msgText(2232)), commentaar_);
    form->addRow(qt(msgText(2227)), lijnvergroting_);
    form->addRow(qt(msgText(2233)), datum_);
    form->addRow(QString(), layout_);
    form->addRow(QString(), refused_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProjectDataDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProjectDataDialog::reject);
    print_ = buttons->addButton(qt(msgText(15)), QDialogButtonBox::ActionRole);
    print_->setObjectName(QStringLiteral("print"));
    // Without auto-default, Enter in a field does not go to Print.
    print_->setAutoDefault(false);
    connect(print_, &QPushButton::clicked, this, &ProjectDataDialog::print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Starts with a new document's header, so data_ and the fields are filled before any
    // setSettings.
    clear();
}

void ProjectDataDialog::setSettings(const CProjectSettings& data)
{
    data_ = data;
    omschrijving_->setText(qt(data.projectomschrijving));
    ordernummer_->setText(qt(data.ordernummer));
    namen_->setText(qt(data.namen));
    instrument_->setText(qt(data.instrument));
    // A longer remark from a file is kept whole; the limit holds for typing.
    commentaar_->setMaxLength(std::max<int>(kMaxRemarks, static_cast<int>(qt(data.commentaar).size())));
    commentaar_->setText(qt(data.commentaar));
    lijnvergroting_->setMaxLength(std::max<int>(kMaxLineEnlargement, static_cast<int>(qt(data.lijnvergroting).size())));
    lijnvergroting_->setText(qt(data.lijnvergroting));
    // GPS data disables the line enlargement and picks the other layout text for the label.
    lijnvergroting_->setEnabled(!data.GPS);
    layout_->setText(qt(msgText(data.GPS ? 1544 : 1543)));

    const auto date = parseSurveyDate(data.opnamedatum);
    {
        // Blocks the picker's signals so this programmatic date does not set dateTouched_; an
        // unparseable date shows today's date instead.
        const QSignalBlocker quiet(datum_);
        datum_->setDate(date ? QDate(date->year, date->month, date->day) : QDate::currentDate());
    }
    // Holds the original date text only when parsing failed; it is empty otherwise.
    unreadableDate_ = date ? std::string() : data.opnamedatum;
    dateTouched_ = false;
}

void ProjectDataDialog::clear(const std::filesystem::path& fileName)
{
    setSettings(newProjectData(fileName, todaysDate()));
}

CProjectSettings ProjectDataDialog::projectSettings() const
{
    CProjectSettings data = data_;
    data.projectomschrijving = text(omschrijving_);
    data.ordernummer = text(ordernummer_);
    data.namen = text(namen_);
    data.instrument = text(instrument_);
    data.commentaar = text(commentaar_);
    data.lijnvergroting = text(lijnvergroting_);
    // A date text that parseSurveyDate rejected is written back exactly as read unless the user
    // changed the picker. Otherwise the picker's day, month and year go through surveyDateText.
    if (!unreadableDate_.empty() && !dateTouched_) {
        data.opnamedatum = unreadableDate_;
    } else {
        const QDate date = datum_->date();
        data.opnamedatum = surveyDateText(SurveyDate{date.day(), date.month(), date.year()});
    }
    return data;
}

std::string ProjectDataDialog::schrijfGegevens() const { return projectSettings().headerLines(); }

bool ProjectDataDialog::start()
{
    // Reset first so that an OK from an earlier run does not count for this one.
    confirmed = false;
    exec();
    return confirmed;
}

void ProjectDataDialog::showEvent(QShowEvent* event)
{
    // Each time the dialog is shown for GPS data, the line enlargement reads "0", whatever
    // setSettings put there.
    if (data_.GPS)
        lijnvergroting_->setText(QStringLiteral("0"));
    QDialog::showEvent(event);
}

void ProjectDataDialog::accept()
{
    // Only non-GPS data needs an integer line enlargement. On failure a warning is shown and the
    // dialog stays open with confirmed unchanged.
    if (!data_.GPS && !isInteger(text(lijnvergroting_))) {
        warning(msgText(892));
        return;
    }
    confirmed = true;
    QDialog::accept();
}

void ProjectDataDialog::reject()
{
    confirmed = false;
    QDialog::reject();
}

void ProjectDataDialog::print()
{
    // Nothing is printed when the printer choice is cancelled.
    if (!choosePrinter(this))
        return;
    const std::vector<NumberedLine> lines = projectDataLines(projectSettings());
    printOnChosenPrinter(this, [&lines](QPagedPaintDevice& device, const PrintProgress&) {
        return printNumberedLines(device, lines);
    });
}

} // namespace meridan::editor
