/*
 * Builds one of two forms, chosen by vensterType. "3dvlak" gives the projection form; any other
 * type gives the baseline form, with "3dlijn" working in space and hiding the offset. In the
 * baseline form, ok() resolves the two baseline numbers. It then either measures existing points
 * (one point into the result fields, or all or selected points into a saved text table) or creates
 * a point at a typed chain and offset. In the projection form, every activation projects the first
 * point onto the plane of the other three, and add() appends the foot. Both adding paths reload
 * table_ afterwards.
 */
#include "editor/tls_voetmaat.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"
#include "editor/dialogfields.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textfile.h"
#include "tools/chainoffset.h"
#include "tools/newpoint.h"
#include "tools/projection.h"
#endif

namespace meridan::editor {
namespace {

// A typed baseline number: a point number of the grid, else its message (1412, not found).
const tools::TablePoint* baselinePoint(const tools::PointTable& table, const QString& text)
{
    // The number is trimmed first, so " 12 " is looked up as "12"; non-integer text gets a warning
    // and null without a lookup.
    const std::string number = trimText(text.toStdString());
    if (!isInteger(number)) {
        warning(msgText(tools::kInvalidInputMessage));
        return nullptr;
    }
    // A number that passes the integer check but is not in the table is reported, and null is
    // still returned.
    const tools::TablePoint* point = table.find(number);
    if (!point)
        showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, number));
    return point;
}

} // namespace

TLS_Voetmaat::TLS_Voetmaat(MRD_Editor& editor, const QString& vensterType, QWidget* parent)
    : QDialog(parent), editor_(editor), type_(vensterType), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(1627));
    // Only the exact text "3dvlak" builds the projection form; every other type gets the baseline
    // form.
    if (type_ == QStringLiteral("3dvlak"))
        buildProjectionForm();
    else
        buildBaselineForm();
}

void TLS_Voetmaat::buildBaselineForm()
{
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);
    const bool inSpace = type_ == QStringLiteral("3dlijn");

    auto* baseline = new QGroupBox(catalogueText(1628), this);
    auto* baselineLayout = new QFormLayout(baseline);
    from_ = pointPickList(numbers, "from", baseline, true);
    to_ = pointPickList(numbers, "to", baseline, true);
    baselineLayout->addRow(catalogueText(1630), from_);
    baselineLayout->addRow(catalogueText(1631), to_);
    layout->addWidget(baseline);

    // The options frame title depends on whether the baseline lies in space.
    auto* options = new QGroupBox(catalogueText(inSpace ? 1789 : 1788), this);
    auto* optionsLayout = new QFormLayout(options);
    existing_ = namedOption(catalogueText(1632), false, "existing", options);
    all_ = namedOption(catalogueText(238), false, "all", options);
    selection_ = namedOption(catalogueText(237), false, "selection", options);
    single_ = namedOption(QStringLiteral("Punt"), false, "single", options);
    point_ = pointPickList(numbers, "point", options);
    auto* rangeRow = new QWidget(options);
    auto* rangeLayout = new QHBoxLayout(rangeRow);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{all_, selection_, single_, point_})
        rangeLayout->addWidget(w);
    optionsLayout->addRow(existing_);
    optionsLayout->addRow(rangeRow);

    newPoint_ = namedOption(catalogueText(1633), false, "new", options);
    chain_ = inputField("chain", 0, options);
    offset_ = inputField("offset", 0, options);
    number_ = inputField("number", 8, options);
    optionsLayout->addRow(newPoint_);
    optionsLayout->addRow(catalogueText(1635), chain_);
    optionsLayout->addRow(catalogueText(1636), offset_);
    optionsLayout->addRow(catalogueText(1637), number_);
    // In space the offset field and its label are hidden, and addAtChain uses an offset of "0"
    // instead of the field.
    if (inSpace) {
        offset_->hide();
        optionsLayout->labelForField(offset_)->hide();
    }
    layout->addWidget(options);
    // The two options exclude each other; the range buttons form a group of their own.
    auto* what = new QButtonGroup(this);
    what->addButton(existing_);
    what->addButton(newPoint_);
    auto* range = new QButtonGroup(this);
    for (QRadioButton* button : {all_, selection_, single_})
        range->addButton(button);
    // The defaults are to measure existing points over all of them; enableOptions at the end
    // applies this state to the fields.
    existing_->setChecked(true);
    all_->setChecked(true);
    // existing_ and newPoint_ share an exclusive group, so checking either toggles existing_ and
    // reruns enableOptions.
    connect(existing_, &QRadioButton::toggled, this, &TLS_Voetmaat::enableOptions);

    resultFrame_ = new QGroupBox(catalogueText(1894), this);
    auto* resultLayout = new QFormLayout(resultFrame_);
    chainResult_ = resultField("chainResult", resultFrame_);
    offsetResult_ = resultField("offsetResult", resultFrame_);
    resultLayout->addRow(QStringLiteral("Voetmaat"), chainResult_);
    resultLayout->addRow(QStringLiteral("Loodlijn"), offsetResult_);
    // The result frame stays hidden until a single point has been measured.
    resultFrame_->hide();
    layout->addWidget(resultFrame_);

    layout->addWidget(okCancelButtons(this));
    enableOptions();
}

void TLS_Voetmaat::enableOptions()
{
    // Range choices and the point list apply only to existing points; chain, offset and number
    // apply only to a new point.
    const bool existing = existing_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{all_, selection_, single_, point_})
        w->setEnabled(existing);
    for (QWidget* w : std::initializer_list<QWidget*>{chain_, offset_, number_})
        w->setEnabled(!existing);
}

bool TLS_Voetmaat::ok()
{
    // The second number is checked only when the first resolved, so at most one message is shown.
    const tools::TablePoint* a = baselinePoint(table_, from_->currentText());
    const tools::TablePoint* b = a ? baselinePoint(table_, to_->currentText()) : nullptr;
    if (!a || !b)
        return false;
    return existing_->isChecked() ? measureExisting(*a, *b) : addAtChain(*a, *b);
}

bool TLS_Voetmaat::measureExisting(const tools::TablePoint& a, const tools::TablePoint& b)
{
    const auto baseline = tools::baselineOf(a, b, type_ == QStringLiteral("3dlijn"));
    if (!baseline) {
        showRefusal(baseline.refusal());
        return false;
    }
    if (single_->isChecked()) {
        // Both an unchosen list and an unknown number give the same invalid-input warning.
        const tools::TablePoint* point = point_->currentIndex() < 0 ? nullptr : table_.find(point_->currentText().toStdString());
        if (!point) {
            warning(msgText(tools::kInvalidInputMessage));
            return false;
        }
        const auto measure = tools::chainOffset(*baseline, *point);
        if (!measure) {
            showRefusal(measure.refusal());
            return false;
        }
        chainResult_->setText(resultText(measure->chain));
        offsetResult_->setText(resultText(measure->offset));
        resultFrame_->show();
        // The dialog is resized to make room for the result frame just shown.
        adjustSize();
        return true;
    }

    std::vector<tools::TablePoint> points;
    if (all_->isChecked()) {
        points = table_.enabledPoints();
    } else {
        // Grid rows count from 1, so row r maps to table_.points()[r - 1]; rows beyond the table
        // size are skipped.
        for (const int row : editor_.gridEditor().selectedRows())
            if (row >= 1 && row <= static_cast<int>(table_.size()))
                points.push_back(table_.points()[static_cast<std::size_t>(row - 1)]);
    }
    // A refused table ends here, before the save dialog is opened.
    const auto table = tools::chainOffsetTable(*baseline, points);
    if (!table) {
        showRefusal(table.refusal());
        return false;
    }
    FileDialogRequest request;
    request.title = msgText(1650);
    request.filter = msgText(1522);
    request.selectedType = 2;
    const auto choice = host().chooseSaveFile(request);
    // A cancelled save dialog returns false with nothing written.
    if (!choice)
        return false;
    auto writer = TextFileWriter::open(choice->path);
    if (!writer || !writer->writeText(*table) || !writer->commit())
        return false;
    // The confirmation appears only after the file has been committed.
    information(msgText(1639));
    return true;
}

bool TLS_Voetmaat::addAtChain(const tools::TablePoint& a, const tools::TablePoint& b)
{
    const bool inSpace = type_ == QStringLiteral("3dlijn");
    const std::string number = trimText(number_->text().toStdString());
    // A number already in the table is refused; text that gives no number passes this check and
    // goes to addPointToGrid.
    if (const auto value = tools::pointNumberFromText(number); value && table_.find(*value)) {
        warning(msgText(tools::kExistingNumberMessage));
        return false;
    }
    const std::string chainText = trimText(chain_->text().toStdString());
    // In space there is no offset, so "0" takes the field's place.
    const std::string offsetText = inSpace ? "0" : trimText(offset_->text().toStdString());
    // Both values are checked before the baseline is computed.
    if (!isReal(chainText) || !isReal(offsetText)) {
        warning(msgText(tools::kInvalidInputMessage));
        return false;
    }
    const auto baseline = tools::baselineOf(a, b, inSpace);
    if (!baseline) {
        showRefusal(baseline.refusal());
        return false;
    }
    // The new position lies on the baseline at the typed chain, moved sideways by the typed
    // offset.
    const Point3D position = tools::pointAt(*baseline, *realValue(chainText), *realValue(offsetText));
    if (!addPointToGrid(editor_, number_->text(), position)) {
        number_->setFocus();
        return false;
    }
    table_ = gridPoints(editor_);
    // After a successful add the number field advances by one, for example 1005 becomes 1006,
    // ready for the next point.
    number_->setText(QString::number(*tools::pointNumberFromText(number) + 1));
    return true;
}

void TLS_Voetmaat::buildProjectionForm()
{
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);
    auto* plane = new QGroupBox(catalogueText(1791), this);
    auto* planeLayout = new QFormLayout(plane);
    // planeLists_[0] is the point to project; lists 1 to 3 define the plane.
    planeLists_[0] = pointPickList(numbers, "point", plane);
    planeLayout->addRow(catalogueText(1787), planeLists_[0]);
    for (std::size_t i = 1; i < 4; ++i) {
        planeLists_[i] = pointPickList(numbers, ("plane" + std::to_string(i)).c_str(), plane);
        planeLayout->addRow(catalogueText(1637), planeLists_[i]);
    }
    layout->addWidget(plane);

    auto* result = new QGroupBox(catalogueText(1603), this);
    auto* resultLayout = new QFormLayout(result);
    const char* names[] = {"x", "y", "z", "distance"};
    for (std::size_t i = 0; i < 4; ++i) {
        projection_[i] = resultField(names[i], result);
        // The first three fields are the foot's coordinates; the fourth holds the distance.
        resultLayout->addRow(i < 3 ? QString::fromLatin1(names[i]) : catalogueText(1347), projection_[i]);
    }
    layout->addWidget(result);

    const AddPointFrame add = addPointFrame(catalogueText(1676), this);
    addFrame_ = add.frame;
    number_ = add.number;
    layout->addWidget(addFrame_);
    // Adding stays disabled until a projection has produced a foot.
    addFrame_->setEnabled(false);
    auto* close = new QPushButton(catalogueText(1669), this);
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(add.button, &QPushButton::clicked, this, &TLS_Voetmaat::add);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    for (QComboBox* list : planeLists_)
        connect(list, &QComboBox::activated, this, &TLS_Voetmaat::project);
}

void TLS_Voetmaat::project()
{
    std::array<const tools::TablePoint*, 4> points{};
    for (std::size_t i = 0; i < 4; ++i) {
        // While any list is unchosen or unknown, project returns silently and foot_ and the fields
        // keep their previous values.
        if (planeLists_[i]->currentIndex() < 0)
            return;
        points[i] = table_.find(planeLists_[i]->currentText().toStdString());
        if (!points[i])
            return;
    }
    const auto projection = tools::projectOntoPlane(*points[0], *points[1], *points[2], *points[3]);
    // A refused projection is shown, and foot_ and the fields are cleared below.
    if (!projection)
        showRefusal(projection.refusal());
    foot_ = projection ? std::optional<Point3D>(projection->foot) : std::nullopt;
    const double values[] = {foot_ ? foot_->x : 0, foot_ ? foot_->y : 0, foot_ ? foot_->z : 0,
                             projection ? projection->distance : 0};
    for (std::size_t i = 0; i < 4; ++i)
        projection_[i]->setText(foot_ ? resultText(values[i]) : QString());
    addFrame_->setEnabled(foot_.has_value());
}

void TLS_Voetmaat::add()
{
    if (!foot_)
        return;
    // On failure the focus returns to the number field and the table is not reloaded.
    if (!addPointToGrid(editor_, number_->text(), *foot_)) {
        number_->setFocus();
        return;
    }
    // Reloading the table lets later lookups find the added point by its number.
    table_ = gridPoints(editor_);
}

} // namespace meridan::editor
