/*
 * Lets the user pick a folder, keeping the drive list, the folder tree and the text field in step
 * through showFolder. Moving in the tree writes the field, choosing a drive shows its root, and a
 * new folder is created inside the one the field names and is then shown. The field's text is the
 * answer, so a typed path counts as well as a clicked one. chooseDirectory runs the dialog modally
 * and gives nothing on Cancel.
 */
#include "editor/directorydialog.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include <system_error>

namespace meridan::editor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }
QString qt(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The error_code overload gives false instead of throwing, and an empty path is never a folder, so
// a missing or unreadable start falls through to the next choice.
bool isFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

} // namespace

DirectoryDialog::DirectoryDialog(const std::filesystem::path& start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(qt(msgText(22)));
    drives_ = new QComboBox(this);
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid())
            drives_->addItem(volume.rootPath());
    // "/" is put first when no mounted volume reported it, so the root can always be chosen.
    if (drives_->findText(QStringLiteral("/")) < 0)
        drives_->insertItem(0, QStringLiteral("/"));

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    tree_ = new QTreeView(this);
    tree_->setModel(model_);
    // Only the name column stays; the size, type and date columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    path_ = new QLineEdit(this);

    auto* newDirectoryButton = new QPushButton(qt(msgText(2230)), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(newDirectoryButton, QDialogButtonBox::ActionRole);

    // The field follows the tree's current item, so folder() gives the folder clicked last unless
    // the user has typed since.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { path_->setText(model_->filePath(index)); });
    connect(drives_, &QComboBox::activated, this, &DirectoryDialog::changeDrive);
    connect(newDirectoryButton, &QPushButton::clicked, this, &DirectoryDialog::newDirectory);
    connect(buttons, &QDialogButtonBox::accepted, this, &DirectoryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DirectoryDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(drives_);
    layout->addWidget(tree_, 1);
    layout->addWidget(path_);
    layout->addWidget(buttons);
    resize(480, 520);

    if (isFolder(start))
        showFolder(start);
    else if (isFolder(settings().projectDirectory))
        showFolder(settings().projectDirectory);
    else
        showFolder(programFolder());
}

std::filesystem::path DirectoryDialog::folder() const { return std::filesystem::path(path_->text().toStdString()); }

void DirectoryDialog::showFolder(const std::filesystem::path& folder)
{
    path_->setText(qt(folder));
    // The index is invalid when the model does not know the path, for example a missing folder;
    // the field is set anyway, so the path still shows.
    const QModelIndex index = model_->index(qt(folder));
    if (index.isValid()) {
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index);
    }
    // The drive is the root of the volume holding the folder; when that root is not in the list,
    // the combo and currentDrive_ stay as they were.
    const QString root = QStorageInfo(qt(folder)).rootPath();
    const int drive = drives_->findText(root);
    if (drive >= 0) {
        drives_->setCurrentIndex(drive);
        currentDrive_ = drive;
    }
}

void DirectoryDialog::changeDrive(int index)
{
    const QString root = drives_->itemText(index);
    const QStorageInfo volume(root);
    // A volume that is gone or not ready is refused, and the combo goes back to currentDrive_, the
    // last drive that was shown.
    if (!volume.isValid() || !volume.isReady()) {
        // The drive and the reason, as when a file on it cannot be opened.
        warning(root.toStdString() + kCrLf + fileErrorText(FileFailure{FileError::DeviceNotReady, 0}));
        drives_->setCurrentIndex(currentDrive_);
        return;
    }
    currentDrive_ = index;
    showFolder(std::filesystem::path(root.toStdString()));
}

bool DirectoryDialog::createDirectory(const std::string& name)
{
    const std::filesystem::path target = folder() / name;
    std::error_code ec;
    // Empty names and names with a slash are refused before the disk is touched; create_directory
    // gives false when the folder already exists, so a duplicate name also ends in message 324.
    if (name.empty() || name.find('/') != std::string::npos || !std::filesystem::create_directory(target, ec) || ec) {
        warning(msgText(324));
        return false;
    }
    // The new folder becomes the one shown, so a second "New directory..." nests inside it.
    showFolder(target);
    return true;
}

void DirectoryDialog::newDirectory()
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, qt(msgText(322)), qt(msgText(321)), QLineEdit::Normal, QString(), &ok);
    if (ok && !name.isEmpty())
        createDirectory(name.toStdString());
}

std::optional<std::filesystem::path> chooseDirectory(const std::filesystem::path& start, QWidget* parent)
{
    DirectoryDialog dialog(start, parent);
    // Cancel or closing the window gives nullopt; after OK the result is whatever path the text
    // field holds.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.folder();
}

} // namespace meridan::editor
