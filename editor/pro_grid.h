#pragma once
// PRO_Grid: the profile points of a profile drawing in an editable grid (grid kind "pro").
// The user inserts and deletes rows and edits cells through the grid controller; "Save and
// close" reads the rows back, rewrites the profile point file and closes with `geldig`
// true. A row that is not a profile point is refused and the form stays open.
//
//     PRO_Grid form(parent);
//     form.init(set.points, proFile, dxfPath);
//     if (form.start()) points = form.getPro();

#include "core/records.h"

#include <QDialog>

#include <filesystem>
#include <vector>

class QPushButton;

namespace meridan::editor {

class clsGridEdit;
class GridModel;
class GridView;

class PRO_Grid final : public QDialog {
    Q_OBJECT

public:
    explicit PRO_Grid(QWidget* parent = nullptr);

    // The points to edit; the .pro file that "Save and close" rewrites, and the drawing
    // its header names.
    void init(std::vector<CPro> points, std::filesystem::path proFile, std::filesystem::path drawingPath);
    // Fills the grid and shows the form modally; returns `geldig`.
    bool start();
    // True once the user saved.
    bool geldig = false;
    // The points as saved (the points handed in until then).
    const std::vector<CPro>& getPro() const { return saved_; }

    // The grid and the buttons, for tests.
    clsGridEdit& controller() const { return *controller_; }
    GridView& view() const { return *view_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* beginButton() const { return begin_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The button actions.
    void insertRow();
    void deleteRows();
    void beginSituation(); // refills the grid from the points handed in
    void saveAndClose();

private:
    std::vector<CPro> points_;
    std::vector<CPro> saved_;
    std::filesystem::path proFile_;
    std::filesystem::path drawingPath_;
    GridModel* model_ = nullptr;
    clsGridEdit* controller_ = nullptr;
    GridView* view_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* begin_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace meridan::editor
