#pragma once
// The settings dialog: general options, the thirteen margins, the default project data,
// the block settings list, the tree-name list and the a-priori standard deviations of the
// network adjustment. Created once at start-up (which loads the
// settings) and hidden, not destroyed, between uses.
//
//   SettingsDialog dialog(mainWindow);      // loads the settings
//   if (!ensureProjectDirectory(dialog))   // at start-up; false: the user chose to quit
//   if (dialog.start()) ...                // Options > Settings; true after OK saved

#include "core/settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace meridan::editor {

class AdjustmentSigmasFields;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // Shows the current settings modally; true when OK validated and saved them.
    bool start();
    // False only after the last OK succeeded; Cancel and closing leave it true.
    bool cancel = true;

    // The fields as they stand (for the caller and for tests).
    SettingsForm form() const;
    void showForm(const SettingsForm& form);

    // The dialog's parts, for tests and for the start-up check.
    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* projectDirectoryField() const { return projectDirectory_; }
    QLineEdit* marginField(int number) const { return margins_[static_cast<std::size_t>(number - 1)]; }
    QLineEdit* lineEnlargementField() const { return lijnvergroting_; }
    QTableWidget* blockTable() const { return blockTable_; }
    QTableWidget* treeNameTable() const { return treeTable_; }
    QLabel* blockFileLabel() const { return blockFile_; }
    QLabel* treeNameFileLabel() const { return treeFile_; }
    AdjustmentSigmasFields* adjustmentSigmaFields() const { return adjustmentSigmas_; }

    // The row commands of the lists (double click or Enter on a row).
    void editBlockRow(int row);
    void editTreeNameRow(int row);

    // The file commands of the lists.
    void openBlockFile();
    void saveBlockFileAs();
    void openTreeNameFile();
    void saveTreeNameFileAs();
    void chooseConversionList();
    void chooseProjectDirectory();
    void resetMargins();

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneralTab();
    QWidget* buildMarginsTab();
    QWidget* buildDefaultsTab();
    QWidget* buildBlocksTab();
    QWidget* buildTreeNamesTab();
    void showBlocks(const BlockList& blocks);
    void showTreeNames(const TreeNameList& names);
    void showListStates();

    QTabWidget* tabs_ = nullptr;
    AdjustmentSigmasFields* adjustmentSigmas_ = nullptr;
    QLineEdit* projectDirectory_ = nullptr;
    QCheckBox* backup_ = nullptr;
    QCheckBox* alfanumeriek_ = nullptr;
    QCheckBox* shapefiles_ = nullptr;
    QCheckBox* movefiles_ = nullptr;
    QCheckBox* decimillimeters_ = nullptr;
    QLineEdit* conversionList_ = nullptr;
    std::array<QLineEdit*, kMarginCount> margins_{};
    QLineEdit* omschrijving_ = nullptr;
    QLineEdit* ordernummer_ = nullptr;
    QLineEdit* namen_ = nullptr;
    QLineEdit* instrument_ = nullptr;
    QLineEdit* lijnvergroting_ = nullptr;
    QTableWidget* blockTable_ = nullptr;
    QLabel* blockFile_ = nullptr;
    QPushButton* blockSaveAs_ = nullptr;
    QTableWidget* treeTable_ = nullptr;
    QLabel* treeFile_ = nullptr;
    QPushButton* treeSaveAs_ = nullptr;
    // The rows as the dialog holds them; they become the settings' lists on OK.
    BlockList blocks_;
    TreeNameList treeNames_;
};

// At start-up: while the project directory does not exist, warn (message 455), log it and
// show the settings dialog; then the project directory becomes the working directory.
// False when the user cancelled the dialog instead: the program then ends, since it cannot
// work without a project directory.
bool ensureProjectDirectory(SettingsDialog& dialog);

} // namespace meridan::editor
