/*
 * Implements the Host interface on Qt widgets: message boxes, file dialogs, the report window, the
 * busy cursor, and modal dialogs built on parent_ and run through their start(). Most edit methods
 * hand the caller's structure to a dialog and return what start() returns. editProjectData,
 * editDrawingScale and editConversionList, like chooseDecimals, copy a result out only once the
 * dialog is confirmed. Both file choosers share runFileDialog, which turns the "|"-separated
 * filter string into Qt name filters and reports the chosen filter as a 1-based type.
 * editTraverseEntry keeps the last confirmed face and fix values in lastTraverse_ from call to
 * call.
 */
#include "editor/qthost.h"

#include "core/version.h"
#include "editor/cal_draw.h"
#include "editor/cal_kruistabel.h"
#include "editor/cataloguetext.h"
#include "editor/cfp_entry.h"
#include "editor/chp_entry.h"
#include "editor/controllistdialog.h"
#include "editor/coo_compare.h"
#include "editor/projectdatadialog.h"
#include "editor/decimalsdialog.h"
#include "editor/messagebox.h"
#include "editor/pointidnumberingdialog.h"
#include "editor/pro_draw.h"
#include "editor/reportwindow.h"
#include "editor/utl_grondslagmsg.h"
#include "editor/utl_scale.h"
#include "editor/utl_scale2.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace meridan::editor {

QString displayText(const std::string& text)
{
    QString result = QString::fromStdString(text);
    // Only CR LF pairs become LF; a lone CR is left as it is.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

QStringList qtNameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // For example, "Drawings|*.dxf;*.DXF|All|*.*" gives "Drawings (*.dxf *.DXF)" and "All (*.*)".
    // A label that already holds "(" is kept as it is, and a last label with no pattern after it
    // is dropped because the loop needs i + 1 inside the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        // Qt separates the patterns of one filter with spaces, hence ';' becomes ' '.
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!label.contains(QLatin1Char('(')))
            label += QStringLiteral(" (") + patterns + QLatin1Char(')');
        filters << label;
    }
    return filters;
}

int QtHost::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                       const std::vector<std::string>& captions, int defaultButton)
{
    BuiltMessageBox built = buildMessageBox(parent_, text, title, icon, captions, defaultButton);
    return runMessageBox(built, icon);
}

namespace {

constexpr int kCodeTableLabel = 6623;  // "Code table:"
constexpr int kCodeTableBrowse = 6624; // "Browse..."
constexpr int kCodeTableTitle = 6625;
constexpr int kCodeTableFilter = 6626;
constexpr int kCodeTableHint = 6627;

// The code-table row below an import's file list: a path (empty for none) and Browse.
QLineEdit* addCodeTableRow(QFileDialog& dialog, const std::filesystem::path& proposed)
{
    // The row goes into the dialog's own grid layout. If the layout is not a QGridLayout, no row
    // is added, and the nullptr makes runFileDialog leave choice.codeTable unset.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return nullptr;
    auto* label = new QLabel(catalogueText(kCodeTableLabel), &dialog);
    auto* path = new QLineEdit(QString::fromStdString(proposed.string()), &dialog);
    path->setObjectName(QStringLiteral("codeTable"));
    path->setClearButtonEnabled(true);
    path->setToolTip(catalogueText(kCodeTableHint));
    path->setPlaceholderText(catalogueText(kCodeTableHint));
    label->setBuddy(path);
    auto* browse = new QPushButton(catalogueText(kCodeTableBrowse), &dialog);
    // Browse opens a second dialog for an existing file, preselecting the current text. Cancelling
    // it leaves the text as it was.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, path] {
        QFileDialog tables(&dialog, catalogueText(kCodeTableTitle));
        tables.setFileMode(QFileDialog::ExistingFile);
        tables.setNameFilters(qtNameFilters(msgText(kCodeTableFilter)));
        if (!path->text().isEmpty())
            tables.selectFile(path->text());
        if (tables.exec() == QDialog::Accepted && !tables.selectedFiles().isEmpty())
            path->setText(tables.selectedFiles().front());
    });
    // The new row goes below every row the dialog already has.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(path, row, 1);
    grid->addWidget(browse, row, 2);
    return path;
}

std::optional<FileChoice> runFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString::fromStdString(request.title));
    dialog.setAcceptMode(mode);
    // Opening requires an existing file; saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QLineEdit* codeTable = nullptr;
    if (request.codeTable) {
        dialog.setOption(QFileDialog::DontUseNativeDialog); // a native dialog takes no extra row
        codeTable = addCodeTableRow(dialog, *request.codeTable);
    }
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // selectedType is 1-based, so 2 selects filters[1]; a value outside 1..filters.size() leaves
    // Qt's default filter.
    if (request.selectedType >= 1 && request.selectedType <= filters.size())
        dialog.selectNameFilter(filters[request.selectedType - 1]);
    if (mode == QFileDialog::AcceptSave) {
        // The dialog adds the chosen type's extension itself, so that it asks before
        // replacing an existing file of that full name.
        const auto suffixOf = [&request](int type) {
            // Appends the chosen type's extension to a throwaway name "x" and keeps that extension
            // without its dot. If withFilterExtension gives "x.dxf", the suffix is "dxf".
            return QString::fromStdString(withFilterExtension("x", request.filter, type).extension().string()).mid(1);
        };
        // A selectedType of 0 or less takes the first filter's suffix.
        dialog.setDefaultSuffix(suffixOf(std::max(request.selectedType, 1)));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, suffixOf](const QString& filter) {
            // Keeps the default suffix in step with every filter the user picks, using the same
            // 1-based numbering as selectedType.
            dialog.setDefaultSuffix(suffixOf(static_cast<int>(filters.indexOf(filter)) + 1));
        });
    }
    if (!request.proposed.empty()) {
        const QString proposed = QString::fromStdString(request.proposed.string());
        // A proposed directory opens the dialog there; any other proposal is preselected as the
        // file name.
        if (std::filesystem::is_directory(request.proposed))
            dialog.setDirectory(proposed);
        else
            dialog.selectFile(proposed);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.path = dialog.selectedFiles().front().toStdString();
    // The 1-based position of the chosen filter, or 0 when the selected filter is not in the list.
    choice.type = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (codeTable)
        choice.codeTable = codeTable->text().trimmed().toStdString();
    return choice;
}

} // namespace

std::optional<FileChoice> QtHost::chooseOpenFile(const FileDialogRequest& request)
{
    return runFileDialog(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<FileChoice> QtHost::chooseSaveFile(const FileDialogRequest& request)
{
    auto choice = runFileDialog(parent_, request, QFileDialog::AcceptSave);
    // Only save choices have their path passed through withFilterExtension with the chosen type;
    // open choices keep the selected path.
    if (choice)
        choice->path = withFilterExtension(choice->path, request.filter, choice->type);
    return choice;
}

void QtHost::showReport(const std::string& text, const std::string& title, bool withOpenDxf)
{
    showLog(parent_, text, title, withOpenDxf);
}

void QtHost::openWithDefaultApp(const std::filesystem::path& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

void QtHost::showRow(int row)
{
    // Does nothing until setRowShower has installed a function.
    if (rowShower_)
        rowShower_(row);
}

void QtHost::setBusy(bool busy)
{
    // Qt stacks override cursors, so each setBusy(true) needs its own setBusy(false) to restore
    // the earlier cursor.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<CProjectSettings> QtHost::editProjectData(const CProjectSettings& data)
{
    // A local dialog that is destroyed on return; the settings are read back only after OK.
    ProjectDataDialog dialog(parent_);
    dialog.setSettings(data);
    if (!dialog.start())
        return std::nullopt;
    return dialog.projectSettings();
}

std::optional<int> QtHost::chooseDecimals(int initial)
{
    UTL_Decimalen dialog(parent_, initial);
    dialog.exec();
    // The decimals dialog signals cancelling through Annuleren, not through the exec() result.
    if (dialog.Annuleren)
        return std::nullopt;
    return dialog.decimalen();
}

bool QtHost::editControlList(ControlListRequest& request)
{
    ControlListDialog dialog(request, parent_);
    return dialog.start();
}

bool QtHost::editTraverseEntry(TraverseEntry& entry)
{
    // Prefills the last confirmed face and fixes; before any confirmation these are 1, "100" and
    // "10".
    entry.face = lastTraverse_.face;
    entry.xFix = lastTraverse_.xFix;
    entry.yFix = lastTraverse_.yFix;
    CFP_Entry dialog(entry, parent_);
    if (!dialog.start())
        return false;
    // Remembered only when the dialog is confirmed, so a cancelled entry does not change the next
    // prefill.
    lastTraverse_ = {entry.face, entry.xFix, entry.yFix};
    return true;
}

bool QtHost::editKnownHeights(KnownHeightsEntry& fields)
{
    CHP_Entry dialog(fields, parent_);
    return dialog.start();
}

bool QtHost::editCompareOptions(tools::CompareOptions& options)
{
    COO_Compare dialog(options, parent_);
    return dialog.start();
}

bool QtHost::editAuxiliaryHeights(AuxiliaryHeightChoice& choice)
{
    UTL_GrondslagMsg dialog(choice, parent_);
    return dialog.start();
}

bool QtHost::editProfileDrawing(ProfileDrawingFields& fields)
{
    PRO_Draw dialog(fields, parent_);
    return dialog.start();
}

bool QtHost::editPointIdNumbering(PointIdNumbering& fields)
{
    PointIdNumberingDialog dialog(fields, parent_);
    return dialog.start();
}

bool QtHost::editTopographySettings(TopographySettings& settings)
{
    CAL_Draw dialog(settings, parent_);
    return dialog.start();
}

bool QtHost::editWireModelSettings(WireModelSettings& settings)
{
    UTL_Scale dialog(settings, parent_);
    return dialog.start();
}

bool QtHost::editDrawingScale(std::string& scale, const std::string& title)
{
    // Only the scale is carried in a WireModelSettings left at its defaults, and the caller's
    // string changes only on confirmation.
    WireModelSettings fields;
    fields.scale = scale;
    UTL_Scale dialog(fields, parent_);
    dialog.showScaleOnly(QString::fromStdString(title));
    if (!dialog.start())
        return false;
    scale = fields.scale;
    return true;
}

bool QtHost::editCoordinateDrawingSettings(CoordinateDrawingSettings& settings)
{
    UTL_Scale2 dialog(settings, parent_);
    return dialog.start();
}

bool QtHost::editConversionList(LayerConversionList& list)
{
    CAL_Kruistabel form(parent_);
    // Needs both a confirmed form and a list from it; otherwise `list` is left untouched.
    if (!form.start() || !form.list())
        return false;
    list = *form.list();
    return true;
}

} // namespace meridan::editor
