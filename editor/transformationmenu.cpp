/*
 * Adds four commands to the editor's Transformations tool group: a homogeneous transformation
 * against a reference file (in plan, or in space with a pairing grid and a residual threshold), a
 * transformation onto the zero plane of three points, a rotation about the axis through two points
 * written to an export file, and a shift with an optional rotation. Each command reads the grid
 * into a tools::PointTable through gridTable, asks for its input in a modal dialog, and runs a
 * tools function on that table. Moved points are written back through placeRows as one undo step,
 * matched to their grid rows by the row each TablePoint carries. The zero plane writes its targets
 * to a side file and then uses the same spatial transformation as the homogeneous command. Each
 * action's enabled state is recomputed whenever the editor reports a document or menu state
 * change.
 */
#include "editor/transformationmenu.h"

#include "editor/cataloguetext.h"
#include "editor/cootransformation.h"
#include "editor/dialogbuttons.h"
#include "editor/gridaveraging.h"
#include "editor/gridedit.h"
#include "editor/gridshift.h"
#include "editor/mrd_editor.h"
#include "editor/tls_transformgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "tools/axisrotation.h"
#include "tools/newpoint.h"
#include "tools/spatialtransform.h"
#include "tools/zeroplane.h"
#endif

#include <algorithm>
#include <cmath>

namespace meridan::editor {
namespace {

// Catalogue numbers of the captions and messages, passed to catalogueText or msgText.
constexpr int kMsgCancel = 2;
constexpr int kMsgAll = 238;
constexpr int kMsgSelection = 237;
constexpr int kMsgPoint = 1322;
constexpr int kMsgExportTitle = 1650;
constexpr int kMsgExportFilter = 1522;
constexpr int kMsgShiftCaption = 1618;
constexpr int kMsgShiftFrame = 1619;
constexpr int kMsgRotate = 1620;
constexpr int kMsgApplyTo = 1621;
constexpr int kMsgShiftX = 1622; // 1623, 1624 for y and z
constexpr int kMsgRotationPoint = 1625;
constexpr int kMsgAngleInGrad = 1626;
constexpr int kMsgShiftMenu = 1664;
constexpr int kMsgHomogeneousMenu = 1720;
constexpr int kMsgHomogeneousCaption = 1721;
constexpr int kMsgTransformationFrame = 1722;
constexpr int kMsgPlan = 1723;
constexpr int kMsgSpace = 1724;
constexpr int kMsgResidueFrame = 1725;
constexpr int kMsgMarkResidue = 1726;
constexpr int kMsgOpenReference = 1727;
constexpr int kMsgOpenReferenceTitle = 1729;
constexpr int kMsgNoPointsToTransform = 1732;
constexpr int kMsgDone = 1741;
constexpr int kMsgRotation = 1851;
constexpr int kMsgFirstPoint = 1852;
constexpr int kMsgSecondPoint = 1853;
constexpr int kMsgVector = 1854;
constexpr int kMsgRotateFrame = 1855;
constexpr int kMsgAngle = 1856;
constexpr int kMsgZeroPlane = 1877;
constexpr int kMsgReferenceFilter = 1528;
constexpr int kMsgRotationPointHelp = 5106;

// Both conditions are needed: a "cal" document counts as a GPS calculation only when isGps also
// holds.
bool isGpsCalculation(const MRD_Editor& editor) { return editor.bestandsformaat() == "cal" && editor.isGps(); }

// The column of x: a coordinate document has x, y, z in columns 1 to 3, a GPS calculation
// in 8 to 10.
int xColumn(const MRD_Editor& editor) { return isGpsCalculation(editor) ? 8 : 1; }

// Reads grid rows 1 to rowCount in grid order, one TablePoint per row, whatever the row holds. An
// x or y that does not parse becomes 0, and a z that does not parse becomes kUnknownHeight.
// Disabled rows are kept but marked not enabled, so the tools functions decide what to do with
// them.
tools::PointTable gridTable(MRD_Editor& editor)
{
    const clsGridEdit& grid = editor.gridEditor();
    const int x = xColumn(editor);
    std::vector<tools::TablePoint> points;
    points.reserve(static_cast<std::size_t>(grid.rowCount()));
    for (int row = 1; row <= grid.rowCount(); ++row) {
        tools::TablePoint p;
        p.number = trimText(grid.text(row, 0));
        p.x = parseDouble(grid.text(row, x)).value_or(0);
        p.y = parseDouble(grid.text(row, x + 1)).value_or(0);
        p.z = parseDouble(grid.text(row, x + 2)).value_or(kUnknownHeight);
        // Only a coordinate document has an info column; a GPS calculation gets empty info.
        p.info = x == 1 ? grid.text(row, 4) : std::string();
        p.enabled = !grid.Isrowdisabled(row);
        // The grid row is kept so placeRows can write each point back to the row it came from.
        p.row = row;
        points.push_back(std::move(p));
    }
    return tools::PointTable(std::move(points));
}

// Writes the moved rows back as one undo step named `undoText`. When a coordinate does not
// fit its cell nothing changes (message 3005 and the point number).
bool placeRows(MRD_Editor& editor, const tools::PointTable& before, const std::vector<tools::TablePoint>& after,
               const QString& undoText)
{
    // Precondition: `after` lists the points of `before` in the same order and is no longer than
    // it, because element i is compared with before.points()[i]. Only points whose x, y or z
    // changed are written. The first write that fails returns false before commit, so nothing is
    // committed.
    clsGridEdit& grid = editor.gridEditor();
    GridCoordinateRows rows(grid);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const tools::TablePoint& was = before.points()[i];
        const tools::TablePoint& now = after[i];
        if ((was.x != now.x || was.y != now.y || was.z != now.z) &&
            !writeCoordinates(grid, rows, now.row, xColumn(editor), now.x, now.y, now.z))
            return false;
    }
    // Commit makes all the writes a single undo step; the document is marked dirty only when the
    // commit succeeds.
    if (!rows.commit(undoText))
        return false;
    editor.setDirty(true);
    return true;
}

// Side files are named after the document: a document never saved gets its name first.
bool documentHasName(MRD_Editor& editor)
{
    // An empty name, or one starting with '<', counts as a document never saved; then the result
    // of saveAs decides whether the command goes on.
    const std::string name = editor.getGeopendbestand();
    if (!name.empty() && name.front() != '<')
        return true;
    return editor.saveAs();
}

bool hasThreeDataRows(MRD_Editor& editor)
{
    // Counts every grid row, whether or not it holds a valid number or is enabled.
    if (editor.gridEditor().rowCount() >= 3)
        return true;
    information(msgText(kMsgNoPointsToTransform) + ".");
    return false;
}

bool gridFinishedEditing(MRD_Editor& editor)
{
    clsGridEdit& grid = editor.gridEditor();
    // An open cell edit must end first: the command goes on only when cellLostFocus reports
    // success.
    return !grid.isEditing() || grid.cellLostFocus();
}

// The point numbers of the grid in ascending order, each once.
QStringList pointNumbers(MRD_Editor& editor)
{
    // Rows whose number text does not parse are skipped. Numbers are sorted numerically and
    // duplicates removed, so rows "12", "3", "12", "x" give the list "3", "12".
    std::vector<std::int64_t> numbers;
    const clsGridEdit& grid = editor.gridEditor();
    for (int row = 1; row <= grid.rowCount(); ++row)
        if (const auto number = tools::pointNumberFromText(grid.text(row, 0)))
            numbers.push_back(*number);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList texts;
    for (const std::int64_t number : numbers)
        texts << QString::number(number);
    return texts;
}

QComboBox* pointList(MRD_Editor& editor, QWidget* parent, int preset)
{
    auto* list = new QComboBox(parent);
    list->addItems(pointNumbers(editor));
    // The preset index is used only when it exists; otherwise the list keeps its default. For
    // example, with two numbers the third zero-plane list, preset 2, stays on the first number.
    if (preset < list->count())
        list->setCurrentIndex(preset);
    return list;
}

// toLongLong gives 0 for an empty list or text that is not a number, so 0 also stands for "nothing
// chosen".
std::int64_t numberOf(const QComboBox* list) { return list->currentText().toLongLong(); }

std::optional<double> realField(const QLineEdit* field)
{
    const std::string text = field->text().toStdString();
    // Gives no value when isReal rejects the text, so a caller can tell invalid input from a zero.
    return isReal(text) ? realValue(text) : std::nullopt;
}

// The pairing grid's rows: a typed reference without a weight counts once.
std::vector<tools::PairingEntry> pairingOf(const TLS_Transformgrid& dialog)
{
    // A row is kept only when its first column holds a point number; a missing or invalid second
    // column leaves the reference empty. A parsed weight is clamped to ±1e6 and rounded, so "2.6"
    // gives 3 and "5e9" gives 1000000; the clamp keeps lround inside the int range.
    const QTableWidget* table = dialog.table();
    const auto cell = [table](int row, int column) {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text().trimmed().toStdString() : std::string();
    };
    std::vector<tools::PairingEntry> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        const auto number = tools::pointNumberFromText(cell(r, 0));
        if (!number)
            continue;
        tools::PairingEntry entry{*number, tools::pointNumberFromText(cell(r, 1)), 1};
        if (const auto weight = parseDouble(cell(r, 2)))
            entry.weight = static_cast<int>(std::lround(std::clamp(*weight, -1e6, 1e6)));
        rows.push_back(entry);
    }
    return rows;
}

// ---------------------------------------------------------------------------------------
// The dialogs

class HomogeneousDialog final : public QDialog {
public:
    // Opens with plan chosen and a threshold of 20 mm. The dialog is accepted only through
    // openReference; Cancel rejects it.
    explicit HomogeneousDialog(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(catalogueText(kMsgHomogeneousCaption));
        auto* kind = new QGroupBox(catalogueText(kMsgTransformationFrame), this);
        plan_ = new QRadioButton(catalogueText(kMsgPlan), kind);
        plan_->setObjectName("Option1");
        space_ = new QRadioButton(catalogueText(kMsgSpace), kind);
        space_->setObjectName("Option2");
        plan_->setChecked(true);
        auto* kindLayout = new QVBoxLayout(kind);
        kindLayout->addWidget(plan_);
        kindLayout->addWidget(space_);

        auto* residue = new QGroupBox(catalogueText(kMsgResidueFrame), this);
        threshold_ = new QLineEdit(QStringLiteral("20"), residue);
        threshold_->setObjectName("txtVerschil");
        threshold_->setMaxLength(12);
        auto* residueLayout = new QHBoxLayout(residue);
        residueLayout->addWidget(new QLabel(catalogueText(kMsgMarkResidue), residue));
        residueLayout->addWidget(threshold_);
        residueLayout->addWidget(new QLabel(QStringLiteral("mm"), residue));

        auto* buttons = new QDialogButtonBox(this);
        QPushButton* open = buttons->addButton(catalogueText(kMsgOpenReference), QDialogButtonBox::AcceptRole);
        buttons->addButton(catalogueText(kMsgCancel), QDialogButtonBox::RejectRole);
        connect(open, &QPushButton::clicked, this, &HomogeneousDialog::openReference);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(kind);
        layout->addWidget(residue);
        layout->addWidget(buttons);
    }

    bool inSpace() const { return space_->isChecked(); }
    double threshold() const { return threshold_mm_; }
    const std::optional<FileChoice>& reference() const { return reference_; }

private:
    // The threshold is checked before the file dialog opens; invalid text shows a message and
    // leaves both the dialog and the last accepted threshold unchanged. When the file dialog is
    // cancelled, reference_ is reset to empty and the dialog stays open, so after an accepted exec
    // reference_ holds a file.
    void openReference()
    {
        const auto threshold = realField(threshold_);
        if (!threshold) {
            plainBox(msgText(tools::kInvalidInputMessage));
            return;
        }
        threshold_mm_ = *threshold;
        FileDialogRequest request;
        request.title = msgText(kMsgOpenReferenceTitle);
        request.filter = msgText(kMsgReferenceFilter);
        request.proposed = settings().projectDirectory;
        reference_ = host().chooseOpenFile(request);
        if (reference_)
            accept();
    }

    QRadioButton* plan_;
    QRadioButton* space_;
    QLineEdit* threshold_;
    double threshold_mm_ = 20;
    std::optional<FileChoice> reference_;
};

// Three point lists preset to the first, second and third point numbers of the grid.
class ZeroPlaneDialog final : public QDialog {
public:
    ZeroPlaneDialog(MRD_Editor& editor, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(catalogueText(kMsgZeroPlane));
        auto* form = new QFormLayout;
        for (int i = 0; i < 3; ++i) {
            points_[static_cast<std::size_t>(i)] = pointList(editor, this, i);
            points_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Punt%1").arg(i + 1));
            form->addRow(catalogueText(kMsgPoint) + QStringLiteral(" %1").arg(i + 1),
                         points_[static_cast<std::size_t>(i)]);
        }
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(okCancelButtons(this));
    }
    std::array<std::int64_t, 3> numbers() const
    {
        return {numberOf(points_[0]), numberOf(points_[1]), numberOf(points_[2])};
    }
    // Needs a non-empty list and three different numbers. With only the numbers 5 and 7, the lists
    // show 5, 7, 5, so n[0] equals n[2] and the result is false.
    bool chosen() const
    {
        const auto n = numbers();
        return points_[0]->count() > 0 && n[0] != n[1] && n[0] != n[2] && n[1] != n[2];
    }

private:
    std::array<QComboBox*, 3> points_{};
};

class RotationDialog final : public QDialog {
public:
    // table_ is a snapshot of the grid taken when the dialog is built; the axis direction shown is
    // computed from it, not from the live grid. The angle starts at "100" and is passed on as
    // text.
    RotationDialog(MRD_Editor& editor, QWidget* parent) : QDialog(parent), table_(gridTable(editor))
    {
        setWindowTitle(catalogueText(kMsgRotation));
        first_ = pointList(editor, this, 0);
        first_->setObjectName("Combo1");
        second_ = pointList(editor, this, 1);
        second_->setObjectName("Combo2");
        vector_ = new QLabel(this);
        vector_->setObjectName("lblVector");
        auto* frame = new QGroupBox(catalogueText(kMsgRotateFrame), this);
        angle_ = new QLineEdit(QStringLiteral("100"), frame);
        angle_->setObjectName("txtHoek");
        auto* frameLayout = new QFormLayout(frame);
        frameLayout->addRow(catalogueText(kMsgAngle) + ":", angle_);
        auto* form = new QFormLayout;
        form->addRow(catalogueText(kMsgFirstPoint) + ":", first_);
        form->addRow(catalogueText(kMsgSecondPoint) + ":", second_);
        form->addRow(catalogueText(kMsgVector) + ":", vector_);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(frame);
        layout->addWidget(okCancelButtons(this));
        // The direction label is recomputed whenever either list changes, and once after
        // construction so it is right from the start.
        for (QComboBox* list : {first_, second_})
            connect(list, &QComboBox::currentIndexChanged, this, &RotationDialog::showVector);
        showVector();
    }
    std::int64_t first() const { return numberOf(first_); }
    std::int64_t second() const { return numberOf(second_); }
    std::string angle() const { return angle_->text().toStdString(); }

private:
    void showVector()
    {
        vector_->setText(QString::fromStdString(tools::axisDirectionText(table_, first(), second())));
    }
    tools::PointTable table_;
    QComboBox* first_;
    QComboBox* second_;
    QLabel* vector_;
    QLineEdit* angle_;
};

class ShiftDialog final : public QDialog {
public:
    // Starts with a shift by value of 0, 0, 0, both reference lists on the first number, rotation
    // off, and the whole document as target.
    ShiftDialog(MRD_Editor& editor, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(catalogueText(kMsgShiftCaption));
        auto* shiftFrame = new QGroupBox(catalogueText(kMsgShiftFrame), this);
        byValue_ = new QRadioButton(shiftFrame);
        byValue_->setObjectName("optVasteWaarde");
        byReference_ = new QRadioButton(shiftFrame);
        byReference_->setObjectName("optReferentie");
        byValue_->setChecked(true);
        auto* values = new QFormLayout;
        const char* names[3] = {"txtX", "txtY", "txtZ"};
        for (int i = 0; i < 3; ++i) {
            fields_[static_cast<std::size_t>(i)] = new QLineEdit(QStringLiteral("0"), shiftFrame);
            fields_[static_cast<std::size_t>(i)]->setObjectName(names[i]);
            auto* row = new QHBoxLayout;
            row->addWidget(fields_[static_cast<std::size_t>(i)]);
            row->addWidget(new QLabel(QStringLiteral("m"), shiftFrame));
            values->addRow(catalogueText(kMsgShiftX + i), row);
        }
        from_ = pointList(editor, shiftFrame, 0);
        from_->setObjectName("Combo1");
        to_ = pointList(editor, shiftFrame, 0);
        to_->setObjectName("Combo2");
        auto* references = new QHBoxLayout;
        references->addWidget(from_);
        references->addWidget(to_);
        auto* shiftLayout = new QVBoxLayout(shiftFrame);
        shiftLayout->addWidget(byValue_);
        shiftLayout->addLayout(values);
        shiftLayout->addWidget(byReference_);
        shiftLayout->addLayout(references);

        rotate_ = new QCheckBox(catalogueText(kMsgRotate), this);
        rotate_->setObjectName("verdraaien");
        rotate_->setToolTip(catalogueText(kMsgRotationPointHelp));
        centre_ = pointList(editor, this, 0);
        centre_->setObjectName("txtPuntnr");
        angle_ = new QLineEdit(QStringLiteral("0"), this);
        angle_->setObjectName("txtgrad");
        auto* rotation = new QFormLayout;
        rotation->addRow(catalogueText(kMsgRotationPoint), centre_);
        rotation->addRow(catalogueText(kMsgAngleInGrad), angle_);

        auto* applyTo = new QGroupBox(catalogueText(kMsgApplyTo), this);
        all_ = new QRadioButton(catalogueText(kMsgAll), applyTo);
        selection_ = new QRadioButton(catalogueText(kMsgSelection), applyTo);
        all_->setChecked(true);
        auto* applyLayout = new QHBoxLayout(applyTo);
        applyLayout->addWidget(all_);
        applyLayout->addWidget(selection_);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(shiftFrame);
        layout->addWidget(rotate_);
        layout->addLayout(rotation);
        layout->addWidget(applyTo);
        layout->addWidget(okCancelButtons(this));
        // The explicit element type is needed because the list mixes QRadioButton and QCheckBox
        // pointers, which a plain braced list cannot deduce.
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{byValue_, byReference_, rotate_})
            connect(b, &QAbstractButton::toggled, this, &ShiftDialog::enableFields);
        enableFields();
    }

    // Copies every field as raw text, including fields that are disabled; tools::shiftAndRotate
    // does the parsing and uses the byReference and rotate flags to decide which fields count.
    tools::ShiftInput input() const
    {
        tools::ShiftInput in;
        in.byReference = byReference_->isChecked();
        in.dx = fields_[0]->text().toStdString();
        in.dy = fields_[1]->text().toStdString();
        in.dz = fields_[2]->text().toStdString();
        in.from = from_->currentText().toStdString();
        in.to = to_->currentText().toStdString();
        in.rotate = rotate_->isChecked();
        in.rotationPoint = centre_->currentText().toStdString();
        in.angleGon = angle_->text().toStdString();
        return in;
    }
    bool selectionOnly() const { return selection_->isChecked(); }

private:
    // Changes only which fields can be edited; input() still reads every field.
    void enableFields()
    {
        for (QLineEdit* field : fields_)
            field->setEnabled(byValue_->isChecked());
        from_->setEnabled(byReference_->isChecked());
        to_->setEnabled(byReference_->isChecked());
        centre_->setEnabled(rotate_->isChecked());
        angle_->setEnabled(rotate_->isChecked());
    }

    QRadioButton* byValue_;
    QRadioButton* byReference_;
    std::array<QLineEdit*, 3> fields_{};
    QComboBox* from_;
    QComboBox* to_;
    QCheckBox* rotate_;
    QComboBox* centre_;
    QLineEdit* angle_;
    QRadioButton* all_;
    QRadioButton* selection_;
};

} // namespace

// ---------------------------------------------------------------------------------------
// The commands

bool transformDocumentInSpace(MRD_Editor& editor, const std::filesystem::path& reference,
                              const std::vector<tools::PairingEntry>& pairing, double thresholdMm,
                              bool listResiduals)
{
    // When the reference file cannot be read, the transformation fails, or the write-back is
    // refused, false is returned and no report is saved or shown. The report is written only after
    // the grid has been changed.
    const auto target = tools::readReferencePoints(reference);
    if (!target)
        return false;
    const std::filesystem::path document = editor.getGeopendbestand();
    const tools::PointTable table = gridTable(editor);
    const auto run = tools::transformTableInSpace(table, *target, pairing,
                                                  {document.string(), reference.string(), listResiduals, thresholdMm});
    if (!run || !placeRows(editor, table, run->points, catalogueText(kMsgHomogeneousCaption)))
        return false;
    saveLog(run->report, tools::spatialReportPath(document)); // a failed write has said so; the run stands
    host().showReport(run->report, msgText(kMsgHomogeneousCaption), false);
    return true;
}

bool transformToZeroPlane(MRD_Editor& editor, const std::array<std::int64_t, 3>& numbers)
{
    const tools::PointTable table = gridTable(editor);
    // The targets are derived from the three numbered points; no targets means none of the later
    // steps runs.
    const auto targets = tools::zeroPlaneTargets(table, numbers);
    if (!targets)
        return false;
    // The targets are written to a file named after the document, which then serves as the
    // reference for the spatial transformation.
    const std::filesystem::path path = tools::zeroPlanePath(editor.getGeopendbestand());
    if (!tools::writeZeroPlaneTargets(path, *targets))
        return false;
    // Points are paired by equal numbers, with a fixed threshold of 20 mm and no residual list.
    const std::vector<tools::SpacePoint> reference(targets->begin(), targets->end());
    return transformDocumentInSpace(editor, path, tools::pairingByEqualNumbers(tools::fitPointsOf(table), reference),
                                    20, false);
}

bool exportRotation(MRD_Editor& editor, std::int64_t first, std::int64_t second, const std::string& angleGon,
                    const std::filesystem::path& path)
{
    // The rotation is computed again from the current grid; the export file is written only when
    // it succeeds.
    const auto turned = tools::rotatedAboutAxis(gridTable(editor), first, second, angleGon);
    return turned && tools::writeRotationExport(path, *turned);
}

bool shiftDocument(MRD_Editor& editor, const tools::ShiftInput& input, bool selectionOnly)
{
    const tools::PointTable table = gridTable(editor);
    // `selected` is filled only for a selection run, one flag per table point in table order;
    // otherwise it stays empty.
    std::vector<bool> selected;
    if (selectionOnly)
        for (const tools::TablePoint& p : table.points())
            selected.push_back(editor.gridEditor().Isrowselected(p.row));
    const auto moved = tools::shiftAndRotate(table, input, selected);
    return moved && placeRows(editor, table, *moved, catalogueText(kMsgShiftCaption));
}

// ---------------------------------------------------------------------------------------

TransformationCommands::TransformationCommands(MRD_Editor& editor) : QObject(&editor), editor_(editor)
{
    // forGps is true only for the homogeneous transformation and the zero plane; the other two
    // commands need a coordinate document.
    const auto add = [this](const QString& caption, const char* name, void (TransformationCommands::*run)(),
                            bool forGps) {
        QAction* action = editor_.addToolsAction(MRD_Editor::ToolsGroup::Transformations, caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, run);
        const auto update = [this, action, forGps] {
            // An action is enabled for a "coo" document, or for a GPS calculation when forGps is
            // set, and only while menuState is 3.
            const bool document = editor_.bestandsformaat() == "coo" || (forGps && isGpsCalculation(editor_));
            action->setEnabled(document && editor_.menuState() == 3);
        };
        connect(&editor_, &MRD_Editor::documentStateChanged, action, update);
        connect(&editor_, &MRD_Editor::menuStateChanged, action, update);
        update();
    };
    add(catalogueText(kMsgHomogeneousMenu) + "...", "mnuDraaiing", &TransformationCommands::homogeneousTransformation,
        true);
    add(catalogueText(kMsgZeroPlane), "mnuTransformatieNulvlak", &TransformationCommands::zeroPlane, true);
    add(catalogueText(kMsgRotation), "mnuRoteren", &TransformationCommands::rotation, false);
    add(catalogueText(kMsgShiftMenu) + "...", "mnuVerschuiven", &TransformationCommands::shift, false);
}

void TransformationCommands::homogeneousTransformation()
{
    // The guards run in this order: any open cell edit ends first, then the row count is checked,
    // and only then can saveAs ask for a name, all before the dialog opens.
    if (!gridFinishedEditing(editor_) || !hasThreeDataRows(editor_) || !documentHasName(editor_))
        return;
    HomogeneousDialog dialog(&editor_);
    if (dialog.exec() != QDialog::Accepted || !dialog.reference())
        return;
    const FileChoice& reference = *dialog.reference();
    // In plan the chosen reference goes straight to transformDocumentInPlan; in space a pairing
    // grid opens first.
    if (!dialog.inSpace()) {
        transformDocumentInPlan(editor_, reference);
        return;
    }
    TLS_Transformgrid pairing(&editor_);
    // A failed start or a cancelled pairing grid ends the command before any transformation runs.
    if (!pairing.start(reference.path, editor_.gridEditor(), true) || pairing.cancel)
        return;
    transformDocumentInSpace(editor_, reference.path, pairingOf(pairing), dialog.threshold(), true);
}

void TransformationCommands::zeroPlane()
{
    if (!gridFinishedEditing(editor_) || !hasThreeDataRows(editor_) || !documentHasName(editor_))
        return;
    ZeroPlaneDialog dialog(editor_, &editor_);
    if (dialog.exec() == QDialog::Accepted && dialog.chosen())
        transformToZeroPlane(editor_, dialog.numbers());
}

void TransformationCommands::rotation()
{
    if (!gridFinishedEditing(editor_))
        return;
    RotationDialog dialog(editor_, &editor_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The rotation is computed here only to reject bad input before the save dialog opens;
    // exportRotation computes it again once a path is chosen.
    if (!tools::rotatedAboutAxis(gridTable(editor_), dialog.first(), dialog.second(), dialog.angle()))
        return;
    FileDialogRequest request;
    request.title = msgText(kMsgExportTitle);
    request.filter = msgText(kMsgExportFilter);
    request.selectedType = 2;
    const std::string document = editor_.getGeopendbestand();
    // A document never saved gets the project directory as the proposal; otherwise the export path
    // is derived from the document name.
    request.proposed = document.empty() || document.front() == '<'
                           ? std::filesystem::path(settings().projectDirectory)
                           : tools::rotationExportPath(document);
    const auto choice = host().chooseSaveFile(request);
    if (choice && exportRotation(editor_, dialog.first(), dialog.second(), dialog.angle(), choice->path))
        information(msgText(kMsgDone));
}

void TransformationCommands::shift()
{
    if (!gridFinishedEditing(editor_))
        return;
    ShiftDialog dialog(editor_, &editor_);
    // The done message appears only when the shift was computed and written back into the grid.
    if (dialog.exec() == QDialog::Accepted && shiftDocument(editor_, dialog.input(), dialog.selectionOnly()))
        information(msgText(kMsgDone));
}

// The object is created on the heap with the editor as its QObject parent, so the editor deletes
// it.
TransformationCommands& installTransformationMenu(MRD_Editor& editor) { return *new TransformationCommands(editor); }

} // namespace meridan::editor
