/*
 * Lets the user map the columns of a text source onto the import fields, beside a read-only
 * preview of the source. Every line edit is created through one helper that names it and records
 * it in edits_ under that name. readFields later copies all of them back into the caller's
 * ColumnImportFields by the same names, so a name used in the constructor must match the one read
 * back. OK is rerouted to tryAccept, which stores the fields first and validates them afterwards
 * with columnImportProblem, so the caller's fields hold the typed text even after a refused OK
 * followed by Cancel.
 */
#include "editor/coordinateimportdialog.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "core/textfile.h"
#include "tools/coordinateimport.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgCaption = 222;     // "Import coordinates"
constexpr int kMsgOptions = 223;     // "Options"
constexpr int kMsgDecimals = 224;    // "number of decimals (in info)"
constexpr int kMsgColumn = 225;      // "Column:"
constexpr int kMsgInfo = 226;        // "Info (optional)"
constexpr int kMsgPointNumber = 230; // "Point nr."
constexpr int kMsgImportFile = 231;  // "Import file"
constexpr int kMsgContent = 232;     // "Content:"
constexpr int kMsgSeparator = 1452;  // "Separator"
// A million-line source opens the dialog at once: the preview shows its start only.
constexpr int kPreviewLines = 1000;

// Reads at most kPreviewLines lines, each decoded as UTF-8 and ended with a newline; a source that
// cannot be opened gives an empty preview.
QString previewText(const std::filesystem::path& source)
{
    QString text;
    auto file = TextFileReader::open(source);
    if (!file)
        return text;
    std::string_view line;
    for (int n = 0; n < kPreviewLines && file->next(line); ++n) {
        text += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

CoordinateImportDialog::CoordinateImportDialog(tools::ColumnImportFields& fields, const std::filesystem::path& source,
                                               tools::ImportSource sourceType, tools::ImportTarget targetType,
                                               QWidget* parent)
    : QDialog(parent), fields_(fields), targetType_(targetType), calculationFields_(new QGroupBox(this))
{
    setObjectName(QStringLiteral("COO_Import"));
    setWindowTitle(catalogueText(kMsgCaption));
    // A maxLength of zero or less keeps the QLineEdit default. Registering every edit in edits_
    // under its object name is what lets field and readFields find it; a repeated name would
    // replace the earlier edit in the map.
    const auto edit = [this](const char* name, const std::string& value, int maxLength = 0) {
        auto* line = new QLineEdit(QString::fromStdString(value), this);
        line->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            line->setMaxLength(maxLength);
        edits_[QString::fromLatin1(name)] = line;
        return line;
    };

    auto* sourceFrame = new QGroupBox(catalogueText(kMsgImportFile), this);
    auto* sourceLabel = new QLabel(QString::fromStdString(source.string()), sourceFrame);
    sourceLabel->setObjectName(QStringLiteral("Label1"));
    (new QVBoxLayout(sourceFrame))->addWidget(sourceLabel);

    auto* preview = new QPlainTextEdit(this);
    preview->setObjectName(QStringLiteral("RichTextBox1"));
    preview->setReadOnly(true);
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview->setPlainText(previewText(source));

    auto* columns = new QGridLayout;
    columns->addWidget(new QLabel(catalogueText(kMsgColumn), this), 0, 1);
    columns->addWidget(new QLabel(QStringLiteral("Vaste waarde:"), this), 0, 2);
    // Each row ties a label to its column edit and its fixed-value edit, and to the two strings of
    // `fields` that preset them.
    struct Row {
        QString label;
        const char* column;
        std::string* columnValue;
        const char* fixed;
        std::string* fixedValue;
    };
    const Row rows[] = {
        {catalogueText(kMsgPointNumber), "puntnummer", &fields.pointColumn, "vastPuntnummer", &fields.fixedPoint},
        {QStringLiteral("x"), "x", &fields.xColumn, "vastX", &fields.fixedX},
        {QStringLiteral("y"), "y", &fields.yColumn, "vastY", &fields.fixedY},
        {QStringLiteral("z"), "z", &fields.zColumn, "vastZ", &fields.fixedZ},
        {catalogueText(kMsgInfo), "info", &fields.infoColumn, "vastInfo", &fields.fixedInfo},
    };
    // The rows go in grid rows 1 to 5, under the headers in row 0.
    int r = 1;
    for (const Row& row : rows) {
        auto* label = new QLabel(row.label, this);
        QLineEdit* column = edit(row.column, *row.columnValue);
        QLineEdit* fixed = edit(row.fixed, *row.fixedValue);
        columns->addWidget(label, r, 0);
        columns->addWidget(column, r, 1);
        columns->addWidget(fixed, r, 2);
        // A station file has no info.
        if (row.columnValue == &fields.infoColumn && targetType == tools::ImportTarget::ControlStations)
            for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(column), static_cast<QWidget*>(fixed)})
                w->setEnabled(false);
        ++r;
    }

    auto* options = new QGroupBox(catalogueText(kMsgOptions), this);
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(new QLabel(catalogueText(kMsgSeparator), options), 0, 0);
    // Separator and info decimals take one character each.
    optionsLayout->addWidget(edit("scheidingsteken", fields.separator, 1), 0, 1);
    auto* decimalsLabel = new QLabel(catalogueText(kMsgDecimals), options);
    QLineEdit* decimals = edit("infodecimalen", fields.infoDecimals, 1);
    optionsLayout->addWidget(decimalsLabel, 1, 0);
    optionsLayout->addWidget(decimals, 1, 1);
    if (targetType == tools::ImportTarget::ControlStations) {
        decimalsLabel->setEnabled(false);
        decimals->setEnabled(false);
    }

    calculationFields_->setObjectName(QStringLiteral("importNaarCal"));
    auto* calculation = new QGridLayout(calculationFields_);
    const Row calculationRows[] = {
        {QStringLiteral("Tekencode"), "tekencode", &fields.tcColumn, "vastTC", &fields.fixedTc},
        {QStringLiteral("Laagcode"), "laagcode", &fields.lcColumn, "vastLC", &fields.fixedLc},
        {QStringLiteral("Rekencode"), "rekencode", &fields.rcColumn, "vastRC", &fields.fixedRc},
        {QStringLiteral("Maat"), "maat", &fields.maatColumn, "vastMaat", &fields.fixedMaat},
        {QStringLiteral("Verwijs"), "verwijs", &fields.verwijsColumn, "vastVerwijs", &fields.fixedVerwijs},
    };
    r = 0;
    for (const Row& row : calculationRows) {
        calculation->addWidget(new QLabel(row.label, calculationFields_), r, 0);
        calculation->addWidget(edit(row.column, *row.columnValue), r, 1);
        calculation->addWidget(edit(row.fixed, *row.fixedValue), r, 2);
        ++r;
    }
    // The calculation fields exist for every target and are read back by readFields, but they are
    // shown only for a calculation import.
    calculationFields_->setVisible(targetType == tools::ImportTarget::Calculation);

    QDialogButtonBox* buttons = okCancelButtons(this);
    // okCancelButtons connects accepted to accept; that connection is replaced so that OK
    // validates first.
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &CoordinateImportDialog::tryAccept);

    auto* right = new QVBoxLayout;
    right->addLayout(columns);
    right->addWidget(options);
    right->addWidget(calculationFields_);
    right->addStretch();
    right->addWidget(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(sourceFrame);
    left->addWidget(new QLabel(catalogueText(kMsgContent), this));
    left->addWidget(preview);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // The initial focus is OK for a control-station source, otherwise the point-number column
    // edit; edits_.at throws if that name was never registered.
    if (sourceType == tools::ImportSource::ControlStations)
        buttons->button(QDialogButtonBox::Ok)->setFocus();
    else
        edits_.at(QStringLiteral("puntnummer"))->setFocus();
    resize(760, 460);
}

QLineEdit* CoordinateImportDialog::field(const QString& name) const
{
    const auto found = edits_.find(name);
    return found == edits_.end() ? nullptr : found->second;
}

void CoordinateImportDialog::readFields()
{
    // The at lookup throws when a name is missing, so every name read here must have been created
    // in the constructor.
    const auto text = [this](const char* name) { return edits_.at(QString::fromLatin1(name))->text().toStdString(); };
    fields_.pointColumn = text("puntnummer");
    fields_.xColumn = text("x");
    fields_.yColumn = text("y");
    fields_.zColumn = text("z");
    fields_.infoColumn = text("info");
    fields_.fixedPoint = text("vastPuntnummer");
    fields_.fixedX = text("vastX");
    fields_.fixedY = text("vastY");
    fields_.fixedZ = text("vastZ");
    fields_.fixedInfo = text("vastInfo");
    fields_.separator = text("scheidingsteken");
    fields_.infoDecimals = text("infodecimalen");
    fields_.tcColumn = text("tekencode");
    fields_.lcColumn = text("laagcode");
    fields_.rcColumn = text("rekencode");
    fields_.maatColumn = text("maat");
    fields_.verwijsColumn = text("verwijs");
    fields_.fixedTc = text("vastTC");
    fields_.fixedLc = text("vastLC");
    fields_.fixedRc = text("vastRC");
    fields_.fixedMaat = text("vastMaat");
    fields_.fixedVerwijs = text("vastVerwijs");
}

void CoordinateImportDialog::tryAccept()
{
    readFields();
    // A message of zero means the fields are usable; otherwise its text is shown and the dialog
    // stays open.
    const tools::ColumnFieldsProblem problem = tools::columnImportProblem(fields_, targetType_);
    if (problem.message != 0) {
        warning(problem.text());
        return;
    }
    accept();
}

// Accepted is reached only through tryAccept's check, since OK is routed there.
bool CoordinateImportDialog::start() { return exec() == QDialog::Accepted; }

} // namespace meridan::editor
