#pragma once
// CAL_Kruistabel: the layer-code conversion list in an editable grid (grid kind
// "kruistabel": source, target, description). It opens with the list file of the settings,
// can open another, inserts and deletes rows, and "Save and close" writes the list (asking
// for a file name when it has none, and before overwriting a list it loaded and the user
// changed) and closes confirmed. The export dialogs apply the saved list to one export.
//
//     CAL_Kruistabel form(parent);
//     if (form.start()) options.conversion = &*form.list();

#include "drawing/layerconversion.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <vector>

class QPushButton;

namespace meridan::editor {

class clsGridEdit;
class GridModel;
class GridView;

class CAL_Kruistabel final : public QDialog {
    Q_OBJECT

public:
    explicit CAL_Kruistabel(QWidget* parent = nullptr);

    // Loads the list file of the settings (when one is set) and shows the form modally;
    // true when the list was saved.
    bool start();
    // True until "Save and close" succeeds.
    bool Annuleren = true;
    // The list as saved.
    const std::optional<LayerConversionList>& list() const { return saved_; }
    const std::filesystem::path& fileName() const { return fileName_; }

    // Fills the grid from a list file; false (after its message) when it cannot be read.
    bool load(const std::filesystem::path& path);

    // The grid and the buttons, for tests.
    clsGridEdit& controller() const { return *controller_; }
    QPushButton* openButton() const { return cmdOpen_; }
    QPushButton* insertButton() const { return invoegen_; }
    QPushButton* deleteButton() const { return cmdverwijderen_; }
    QPushButton* saveButton() const { return command1_; }
    QPushButton* cancelButton() const { return cmdCancel_; }

    // The button actions.
    void openOther();
    void insertRow();
    void deleteRows();
    void saveAndClose();

private:
    std::vector<LayerConversionRow> typedRows() const;
    void fill(const std::vector<LayerConversionRow>& rows);

    std::optional<LayerConversionList> saved_;
    std::filesystem::path fileName_;
    bool loaded_ = false;  // the grid holds a list read from fileName_
    bool changed_ = false; // edited since it was loaded
    bool filling_ = false;
    GridModel* model_ = nullptr;
    clsGridEdit* controller_ = nullptr;
    GridView* view_ = nullptr;
    QPushButton* cmdOpen_ = nullptr;
    QPushButton* invoegen_ = nullptr;
    QPushButton* cmdverwijderen_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace meridan::editor
