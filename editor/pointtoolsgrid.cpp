/*
 * Helpers shared by point tool dialogs that work on a coordinate grid. They read the grid into a
 * point table, build sorted pick lists, input, result and add-point widgets, and form frames. They
 * also append or shift grid rows through the grid's commands. gridPoints reads the grid anew on
 * every call, so checks and pick lists see the current edits. The grid changes go through
 * clsGridEdit::apply or the cell set's commit, which mark the editor dirty.
 */
#include "editor/pointtoolsgrid.h"

#include "editor/cataloguetext.h"
#include "editor/documentgrid.h"
#include "editor/gridaveraging.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridshift.h"
#include "editor/mrd_editor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

#include <algorithm>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "tools/newpoint.h"
#include "tools/pointsort.h"
#endif

namespace meridan::editor {

tools::PointTable gridPoints(MRD_Editor& editor) { return tools::PointTable::fromRecords(editor.readCooFromGrid()); }

QAbstractItemModel* pickListModel(const tools::PointTable& table, QObject* owner)
{
    std::vector<std::string> items;
    items.reserve(table.size());
    for (const tools::TablePoint& point : table.points())
        items.push_back(point.number);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    // The list shows the numbers in sortPointList's order, not in table order.
    for (const std::string& number : tools::sortPointList(items))
        texts.push_back(QString::fromStdString(number));
    // The owner parents the model, which can back several lists at once, as threePointsFrame does.
    return new QStringListModel(texts, owner);
}

QComboBox* pointPickList(QAbstractItemModel* numbers, const char* name, QWidget* parent, bool editable)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    if (editable) {
        // Editable before the model is set, and without a completer: one over many thousands
        // of numbers costs seconds.
        list->setEditable(true);
        // Disabling the completer keeps an editable list usable on grids with very many points.
        list->setCompleter(nullptr);
        list->setInsertPolicy(QComboBox::NoInsert);
    }
    list->setModel(numbers);
    // The list starts with no choice, so currentText() stays empty until a number is picked or
    // typed.
    list->setCurrentIndex(-1);
    return list;
}

QLineEdit* resultField(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    return field;
}

QString resultText(double value) { return QString::fromStdString(fixedText(value, 4)); }

void showRefusal(const tools::Refusal& refusal) { warning(refusal.text()); }

AddPointFrame addPointFrame(const QString& caption, QWidget* parent)
{
    AddPointFrame add;
    add.frame = new QGroupBox(caption, parent);
    auto* layout = new QHBoxLayout(add.frame);
    add.number = new QLineEdit(add.frame);
    add.number->setObjectName(QStringLiteral("number"));
    add.number->setMaxLength(8);
    add.button = new QPushButton(catalogueText(1676), add.frame);
    add.button->setObjectName(QStringLiteral("add"));
    layout->addWidget(new QLabel(catalogueText(1637), add.frame));
    layout->addWidget(add.number);
    layout->addWidget(add.button);
    return add;
}

const tools::TablePoint* chosenPoint(const tools::PointTable& table, QComboBox* list)
{
    const std::string number = list->currentText().toStdString();
    const tools::TablePoint* point = table.find(number);
    // find returns null for an unknown number. The user is then warned, focus moves to the list,
    // and the caller receives null.
    if (!point) {
        // Spelled out: with no choice the message still names the (empty) number.
        warning(msgText(230) + " " + number + msgText(tools::kNotFoundMessage));
        list->setFocus();
    }
    return point;
}

QLineEdit* inputField(const char* name, int maxLength, QWidget* parent, const QString& text)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    // A maxLength of 0 or less leaves the field's default limit.
    if (maxLength > 0)
        field->setMaxLength(maxLength);
    return field;
}

QWidget* withUnit(QWidget* field, const QString& unit, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The field is moved into the new box; the caller places the returned box, not the field.
    field->setParent(box);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, box));
    return box;
}

std::optional<std::filesystem::path> chooseTextTableFile(const std::string& document)
{
    FileDialogRequest request;
    request.title = msgText(1650);
    request.filter = msgText(1522);
    request.selectedType = 2;
    // The document name's last three characters become "txt"; for example, "job.coo" is proposed
    // as "job.txt", and a name shorter than three gives plain "txt".
    request.proposed = document.substr(0, document.size() >= 3 ? document.size() - 3 : 0) + "txt";
    const auto choice = host().chooseSaveFile(request);
    // Unlike chooseDrawing, an empty chosen path is returned as it is.
    if (!choice)
        return std::nullopt;
    return choice->path;
}

QGroupBox* formFrame(const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    new QFormLayout(box);
    return box;
}

void addFormRow(QGroupBox* frame, const QString& label, QWidget* field)
{
    // The frame must come from formFrame, since its layout is cast to QFormLayout unchecked.
    static_cast<QFormLayout*>(frame->layout())->addRow(label, field);
}

QGroupBox* threePointsFrame(QAbstractItemModel* numbers, std::array<QComboBox*, 3>& lists, QWidget* parent)
{
    QGroupBox* frame = formFrame(catalogueText(1747), parent);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The lists are named point1 to point3, and each label is the catalogue caption followed
        // by its number.
        lists[i] = pointPickList(numbers, ("point" + std::to_string(i + 1)).c_str(), frame);
        addFormRow(frame, catalogueText(1322) + QStringLiteral(" %1").arg(i + 1), lists[i]);
    }
    return frame;
}

bool addPointToGrid(MRD_Editor& editor, const QString& number, const Point3D& position, const std::string& info)
{
    const std::string text = number.toStdString();
    // A non-zero result is a message number that explains the refusal; 0 means the number can be
    // used.
    if (const int problem = tools::newPointNumberProblem(gridPoints(editor), text)) {
        warning(msgText(problem));
        return false;
    }
    tools::TablePoint point = tools::newPoint(text, position);
    point.info = info;
    appendPointsToGrid(editor, {point}, catalogueText(1676));
    return true;
}

int appendPointsToGrid(MRD_Editor& editor, const std::vector<tools::TablePoint>& points, const QString& caption)
{
    clsGridEdit& grid = editor.gridEditor();
    GridModel& model = editor.gridModel();
    // first is the row number, counting from 1, of the first appended row, and the rows go in at
    // the end. For example, a grid of 10 rows with 2 points gets rows 11 and 12, and 11 is
    // returned.
    const int first = model.rows() + 1;
    std::vector<GridRow> rows;
    rows.reserve(points.size());
    for (const tools::TablePoint& point : points)
        rows.push_back(grid.buildRow(first + static_cast<int>(rows.size()), cooCells(tools::toRecord(point))));
    grid.apply(new InsertRowsCommand(model, first - 1, std::move(rows), caption));
    editor.setDirty(true);
    return first;
}

void shiftGridRows(MRD_Editor& editor, const std::vector<int>& rows, const CVector& shift)
{
    clsGridEdit& grid = editor.gridEditor();
    GridCoordinateRows cells(grid);
    for (const int row : rows)
        if (!Verschuif(grid, cells, row, shift.x, shift.y, shift.z))
            return; // nothing moved
    // The editor is marked dirty only when the commit reports a change.
    if (cells.commit(catalogueText(5306)))
        editor.setDirty(true);
}

} // namespace meridan::editor
