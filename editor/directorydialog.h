#pragma once
// The project-directory dialog: a drive list, a folder tree and a text field, with
// "New directory..." to create a folder inside the one shown.

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace meridan::editor {

class DirectoryDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on `start` when it is a folder, else on the current project directory when it
    // exists, else on the program folder.
    explicit DirectoryDialog(const std::filesystem::path& start, QWidget* parent = nullptr);

    std::filesystem::path folder() const;
    void showFolder(const std::filesystem::path& folder);
    // Asks for a name and creates that folder inside the one shown (message 324 on failure).
    void newDirectory();
    // Creates `name` inside the folder shown and shows it; false after message 324.
    bool createDirectory(const std::string& name);

    QLineEdit* pathField() const { return path_; }
    QComboBox* driveList() const { return drives_; }

private:
    void changeDrive(int index);

    QComboBox* drives_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QLineEdit* path_ = nullptr;
    int currentDrive_ = 0;
};

// Runs the dialog; the chosen folder after OK.
std::optional<std::filesystem::path> chooseDirectory(const std::filesystem::path& start, QWidget* parent);

} // namespace meridan::editor
