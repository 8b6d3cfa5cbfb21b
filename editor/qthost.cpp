#include "editor/qthost.h"

#include "core/version.h"
#include "editor/projectdatadialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace meridan::editor {

QString displayText(const std::string& text)
{
    QString result = QString::fromStdString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

QStringList qtNameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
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
    QMessageBox box(parent_);
    box.setWindowTitle(title.empty() ? QString::fromUtf8(kProgramName) : displayText(title));
    box.setText(displayText(text));
    switch (icon) {
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    std::vector<QPushButton*> buttons;
    for (const auto& caption : captions)
        buttons.push_back(box.addButton(QString::fromStdString(caption), QMessageBox::AcceptRole));
    if (defaultButton >= 1 && defaultButton <= static_cast<int>(buttons.size()))
        box.setDefaultButton(buttons[static_cast<std::size_t>(defaultButton - 1)]);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i) + 1;
    return 0;
}

namespace {

std::optional<FileChoice> runFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString::fromStdString(request.title));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.selectedType >= 1 && request.selectedType <= filters.size())
        dialog.selectNameFilter(filters[request.selectedType - 1]);
    if (!request.proposed.empty()) {
        const QString proposed = QString::fromStdString(request.proposed.string());
        if (std::filesystem::is_directory(request.proposed))
            dialog.setDirectory(proposed);
        else
            dialog.selectFile(proposed);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.path = dialog.selectedFiles().front().toStdString();
    choice.type = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return choice;
}

} // namespace

std::optional<FileChoice> QtHost::chooseOpenFile(const FileDialogRequest& request)
{
    return runFileDialog(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<FileChoice> QtHost::chooseSaveFile(const FileDialogRequest& request)
{
    return runFileDialog(parent_, request, QFileDialog::AcceptSave);
}

void QtHost::showReport(const std::string& text, const std::string& title, bool)
{
    // The report window proper replaces this plain box.
    QMessageBox box(parent_);
    box.setWindowTitle(displayText(title));
    box.setText(displayText(text));
    box.exec();
}

void QtHost::openWithDefaultApp(const std::filesystem::path& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

void QtHost::setBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<CProjectSettings> QtHost::editProjectData(const CProjectSettings& data)
{
    ProjectDataDialog dialog(parent_);
    dialog.setSettings(data);
    if (!dialog.start())
        return std::nullopt;
    return dialog.projectSettings();
}

} // namespace meridan::editor
