#pragma once
// What the point tools of the Tools menu share on the open coordinate document: its rows as a
// point table, the pick lists of its point numbers, the result fields, the "Add" that appends
// a computed point and the shift of rows, each as one undo step.

#include <QString>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef Q_MOC_RUN
#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"
#endif

class QAbstractItemModel;
class QComboBox;
class QObject;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace meridan::editor {

class MRD_Editor;

// Every row of the grid, numbered as the grid numbers rows.
tools::PointTable gridPoints(MRD_Editor& editor);

// The point numbers of the table sorted by value, for the pick lists: built and sorted once,
// one model that every pick list of a dialog shows.
QAbstractItemModel* pickListModel(const tools::PointTable& table, QObject* owner);

// A drop-down list of the numbers with none chosen; `name` is the object name tests find it
// by. An editable list takes typed numbers without adding them to the model.
QComboBox* pointPickList(QAbstractItemModel* numbers, const char* name, QWidget* parent, bool editable = false);

// The point a pick list names: its first row, or nullptr after the "not found." message with
// the focus on the list.
const tools::TablePoint* chosenPoint(const tools::PointTable& table, QComboBox* list);

// A field to type a value in (object name `name`), at most `maxLength` characters (0: no limit).
QLineEdit* inputField(const char* name, int maxLength, QWidget* parent, const QString& text = {});

// The field with its unit ("m") behind it, for a form row.
QWidget* withUnit(QWidget* field, const QString& unit, QWidget* parent);

// The save dialog of a text table: "Export...", the coordinate filter with "All files" chosen,
// proposing the document's name with "txt" for its last three characters. Nothing when
// cancelled.
std::optional<std::filesystem::path> chooseTextTableFile(const std::string& document);

// A frame of labelled fields, one a row.
QGroupBox* formFrame(const QString& caption, QWidget* parent);
void addFormRow(QGroupBox* frame, const QString& label, QWidget* field);

// The frame "Points" of three pick lists "Point 1" ... "Point 3" (object names point1 ...).
QGroupBox* threePointsFrame(QAbstractItemModel* numbers, std::array<QComboBox*, 3>& lists, QWidget* parent);

// A read-only result field.
QLineEdit* resultField(const char* name, QWidget* parent);
// A value as the result fields show it: 4 decimals, trimmed.
QString resultText(double value);

void showRefusal(const tools::Refusal& refusal);

// The frame of an "Add": "Point nr:", the number field (object name "number", 8 characters)
// and the button "Add" (object name "add").
struct AddPointFrame {
    QGroupBox* frame = nullptr;
    QLineEdit* number = nullptr;
    QPushButton* button = nullptr;
};
AddPointFrame addPointFrame(const QString& caption, QWidget* parent);

// The rule of every "Add": the number must be a point number (1412) that the grid does not
// hold yet (1590), else the message is shown and false returned. Then the row of the trimmed
// number and the coordinates as the result fields show them is appended as one undo step and
// the document marked changed. `info` fills the info column (the circles' centre says so).
bool addPointToGrid(MRD_Editor& editor, const QString& number, const Point3D& position, const std::string& info = {});

// Appends the points as rows after the last one (coordinates with 4 decimals, an unknown
// height as 9999.9999), as one undo step named `caption`, and marks the document changed.
// Returns the grid row of the first.
int appendPointsToGrid(MRD_Editor& editor, const std::vector<tools::TablePoint>& points, const QString& caption);

// Moves the grid rows (1-based) by `shift` with Verschuif, as one undo step; an unknown height
// stays unknown. Nothing moves when a moved value does not fit its cell (the message shown).
void shiftGridRows(MRD_Editor& editor, const std::vector<int>& rows, const CVector& shift);

} // namespace meridan::editor
