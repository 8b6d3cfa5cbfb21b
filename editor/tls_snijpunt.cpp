/*
 * Intersects the line through the first two chosen points with either a second line (two more
 * points) or a plane (three points), according to whether vensterType is "vlak". Each activation
 * of a pick list reruns recompute(). It resolves the points in the table snapshot, rejects a point
 * repeated on a line, calls the intersection tool and hands the outcome to showResult().
 * showResult stores it in point_, fills the x, y and z fields, and enables the add frame only when
 * there is a point. add() appends point_ under the typed number and reloads the table.
 */
#include "editor/tls_snijpunt.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsgrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "tools/intersection.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kIntersection = 1603;
constexpr int kStraightLine = 1582;

} // namespace

// Only the exact text "vlak" selects the plane form; any other text gives two lines.
TLS_Snijpunt::TLS_Snijpunt(MRD_Editor& editor, const QString& vensterType, QWidget* parent)
    : QDialog(parent), editor_(editor), plane_(vensterType == QStringLiteral("vlak")), table_(gridPoints(editor))
{
    setWindowTitle(catalogueText(kIntersection));
    QAbstractItemModel* numbers = pickListModel(table_, this);
    auto* layout = new QVBoxLayout(this);

    // With a plane there is only one line, so its frame title gets no " 1" suffix.
    QGroupBox* line1 = formFrame(catalogueText(kStraightLine) + (plane_ ? QString() : QStringLiteral(" 1")), this);
    lists_[0] = pointPickList(numbers, "line1First", line1);
    lists_[1] = pointPickList(numbers, "line1Second", line1);
    addFormRow(line1, catalogueText(1583), lists_[0]);
    addFormRow(line1, catalogueText(1584), lists_[1]);
    layout->addWidget(line1);

    if (plane_) {
        QGroupBox* plane = formFrame(catalogueText(1791), this);
        // The plane form fills lists_[2] to lists_[4], named plane1 to plane3; the line form
        // leaves lists_[4] null.
        for (std::size_t i = 2; i < 5; ++i) {
            lists_[i] = pointPickList(numbers, ("plane" + std::to_string(i - 1)).c_str(), plane);
            addFormRow(plane, catalogueText(1637), lists_[i]);
        }
        layout->addWidget(plane);
    } else {
        QGroupBox* line2 = formFrame(catalogueText(kStraightLine) + QStringLiteral(" 2"), this);
        lists_[2] = pointPickList(numbers, "line2First", line2);
        lists_[3] = pointPickList(numbers, "line2Second", line2);
        addFormRow(line2, catalogueText(1583), lists_[2]);
        addFormRow(line2, catalogueText(1584), lists_[3]);
        layout->addWidget(line2);
    }

    QGroupBox* resultFrame = formFrame(catalogueText(kIntersection), this);
    const char* names[] = {"x", "y", "z"};
    for (std::size_t i = 0; i < 3; ++i) {
        result_[i] = resultField(names[i], resultFrame);
        addFormRow(resultFrame, QString::fromLatin1(names[i]), result_[i]);
    }
    layout->addWidget(resultFrame);

    const AddPointFrame add = addPointFrame(catalogueText(1675), this);
    addFrame_ = add.frame;
    number_ = add.number;
    layout->addWidget(addFrame_);

    auto* close = new QPushButton(catalogueText(1669), this);
    close->setObjectName(QStringLiteral("close"));
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(add.button, &QPushButton::clicked, this, &TLS_Snijpunt::add);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The null check skips lists_[4], which stays empty in the two-line form.
    for (QComboBox* list : lists_)
        if (list)
            connect(list, &QComboBox::activated, this, &TLS_Snijpunt::recompute);
    // The dialog opens with empty result fields and the add frame disabled.
    showResult(std::nullopt);
}

void TLS_Snijpunt::recompute()
{
    // Two lines need four points; a line and a plane need five.
    const std::size_t count = plane_ ? 5 : 4;
    std::vector<const tools::TablePoint*> points;
    for (std::size_t i = 0; i < count; ++i) {
        // An unchosen list ends the computation with no message and no change to the shown result.
        if (lists_[i]->currentIndex() < 0)
            return; // nothing until every point is chosen
        points.push_back(table_.find(lists_[i]->currentText().toStdString()));
        if (!points.back()) {
            // A number missing from the table snapshot is reported and clears the result.
            showRefusal(tools::Refusal::aboutPoint(tools::kNotFoundMessage, lists_[i]->currentText().toStdString()));
            return showResult(std::nullopt);
        }
    }
    // The same number twice on a line: the focus goes to that line's second point.
    for (std::size_t first : {std::size_t{0}, std::size_t{2}}) {
        // In the plane form lists 2 to 4 are plane points, not a line, so only the first pair is
        // checked.
        if (first == 2 && plane_)
            break;
        if (points[first] == points[first + 1]) {
            showRefusal(tools::Refusal::aboutPoint(tools::kDoubleMessage, points[first]->number));
            lists_[first + 1]->setFocus();
            return showResult(std::nullopt);
        }
    }

    if (plane_) {
        // A refused plane cut is shown and the result cleared.
        const auto cut = tools::intersectLineWithPlane(*points[0], *points[1], *points[2], *points[3], *points[4]);
        if (!cut)
            showRefusal(cut.refusal());
        return showResult(cut ? std::optional<Point3D>(*cut) : std::nullopt);
    }
    auto crossing = tools::intersectLines(*points[0], *points[1], *points[2], *points[3]);
    // When the lines yield a result whose meet flag is false, the user picks among three buttons.
    // Answer 1 reruns the tool with the extra true argument, answer 2 keeps the first result, and
    // any other answer clears the result.
    if (crossing && !crossing->meet) {
        const int answer = MsgCstm(msgText(tools::kLinesCrossingMessage), "Meridan", MsgIcon::Question, 1,
                                   {msgText(1608), msgText(1609), msgText(2)});
        if (answer == 1)
            crossing = tools::intersectLines(*points[0], *points[1], *points[2], *points[3], true);
        else if (answer != 2)
            return showResult(std::nullopt);
    }
    // A refusal from either intersection call is shown and the result cleared.
    if (!crossing)
        showRefusal(crossing.refusal());
    showResult(crossing ? std::optional<Point3D>(crossing->point) : std::nullopt);
}

// This is the single place where point_, the result fields and the add frame are updated together.
void TLS_Snijpunt::showResult(const std::optional<Point3D>& point)
{
    point_ = point;
    // The zeros are never shown: with no point, every field gets empty text.
    const double values[] = {point ? point->x : 0, point ? point->y : 0, point ? point->z : 0};
    for (std::size_t i = 0; i < 3; ++i)
        result_[i]->setText(point ? resultText(values[i]) : QString());
    addFrame_->setEnabled(point.has_value());
}

void TLS_Snijpunt::add()
{
    // The add frame is disabled without a result, but add() is public and checks point_ itself.
    if (!point_)
        return;
    // On failure the focus returns to the number field and the table is left as it was.
    if (!addPointToGrid(editor_, number_->text(), *point_)) {
        number_->setFocus();
        return;
    }
    // Reloading the table lets later recomputations find the added point by its number.
    table_ = gridPoints(editor_);
}

} // namespace meridan::editor
