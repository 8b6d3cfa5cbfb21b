#pragma once
// CFP_Grid and CHP_Grid: the list of control stations or benchmarks that a computation (or
// opening a .cfp / .chp file) hands over. The grid shows the ControlList (reduction/) and
// every button runs one of its commands; "Save and close" writes request.target.
//
//   ControlListDialog dialog(request, parent);
//   const bool saved = dialog.start(); // modal; dialog.Annuleren stays true unless saved

#include "reduction/controllist.h"

#include <QDialog>

class QPushButton;

namespace meridan::editor {

class clsGridEdit;
class GridModel;
class GridView;

class ControlListDialog : public QDialog {
    Q_OBJECT
public:
    ControlListDialog(ControlListRequest& request, QWidget* parent = nullptr);

    // Shows the list modally; true when it was saved.
    bool start();
    bool Annuleren = true;

    // The commands of the buttons.
    void average();      // cmdmiddelen
    void averageAll();   // cmdallesmiddelen
    void insertRow();    // invoegen
    void deleteRows();   // cmdverwijderen
    void beginSituation(); // cmdherstel
    void transform();    // cmdtrans
    void saveAndClose(); // cmdbewaren
    void print();        // print

    const ControlList& list() const { return list_; }
    GridModel* model() const { return model_; }
    clsGridEdit* grid() const { return grid_; }
    GridView* view() const { return view_; }
    QPushButton* button(const char* name) const; // by the names above ("cmdmiddelen", ...)

private:
    void refill();
    void selectFirstDouble();
    QPushButton* addButton(const char* name, int message, void (ControlListDialog::*command)());

    ControlListRequest& request_;
    ControlList list_;
    GridModel* model_;
    clsGridEdit* grid_;
    GridView* view_;
    QWidget* buttonColumn_;
};

} // namespace meridan::editor
