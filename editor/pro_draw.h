#pragma once
// PRO_Draw: the settings of a profile drawing. The profiles in a grid (number, lowest point,
// bar line, reverse, draw), the scales, hatch thickness, dimension layers, length zero, the
// extra level line with its areas, and the unit of heights and distances. "Editing profile
// points" opens PRO_Grid; a saved edit closes the dialog with `opnieuw` set so that the
// drawing rebuilds its profiles and shows the dialog again. OK runs the checks of
// profileDrawingRefusal and keeps the dialog open with one message on a failure.
//
//     PRO_Draw dialog(fields, parent);
//     if (dialog.start()) ... fields hold the settings (or the edited points) ...

#include "profiles/profiledrawingsettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace meridan::editor {

class PRO_Draw final : public QDialog {
    Q_OBJECT

public:
    // Grid columns.
    enum Column { Number = 0, Lowest = 1, BarLine = 2, Reverse = 3, Draw = 4 };

    // `fields` as the drawing filled them; they must outlive the dialog.
    PRO_Draw(ProfileDrawingFields& fields, QWidget* parent = nullptr);

    // Modal; true (`OK`) when the user confirmed or saved edited points.
    bool start();
    bool OK = false;

    // The controls, for tests.
    QTableWidget* grid() const { return grid_; }
    QLineEdit* textScaleField() const { return tekstschaal_; }
    QLineEdit* heightScaleField() const { return hoogteschaal_; }
    QLineEdit* dimensionLayersField() const { return maatlaag_; }
    QLineEdit* barLineField() const { return refhoogte_; }
    QLineEdit* levelField() const { return lijnhoogte_; }
    QLineEdit* areaLayerField() const { return oppervlaktelaag_; }
    QCheckBox* extraLineBox() const { return extraHoogtelijn_; }
    QCheckBox* areasBox() const { return oppervlakten_; }
    QRadioButton* relativeOption() const { return relatief_; }
    QRadioButton* unitOption(ProfileUnit unit) const;
    QPushButton* allButton() const { return all_; }
    QPushButton* editPointsButton() const { return editPoints_; }

    // "All": the bar-line field into every row, or message 1413.
    void applyToAll();
    // Reverse and draw cells toggle between "yes" and "no".
    void toggleCell(int row, int column);
    void editPoints();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillGrid();
    void readFields();
    void updateEnabled();

    ProfileDrawingFields& fields_;
    QTableWidget* grid_ = nullptr;
    QLabel* laagste_ = nullptr;
    QLineEdit* refhoogte_ = nullptr;
    QLineEdit* tekstschaal_ = nullptr;
    QLineEdit* hoogteschaal_ = nullptr;
    QLineEdit* hatchDikte_ = nullptr;
    QLineEdit* maatlaag_ = nullptr;
    QLineEdit* lengteoffset_ = nullptr;
    QCheckBox* extraHoogtelijn_ = nullptr;
    QLineEdit* lijnhoogte_ = nullptr;
    QRadioButton* absoluut_ = nullptr;
    QRadioButton* relatief_ = nullptr;
    QCheckBox* oppervlakten_ = nullptr;
    QLineEdit* oppervlaktelaag_ = nullptr;
    QRadioButton* units_[3] = {};
    QPushButton* all_ = nullptr;
    QPushButton* editPoints_ = nullptr;
};

} // namespace meridan::editor
