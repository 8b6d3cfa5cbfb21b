/*
 * Builds the traverse-entry dialog over a TraverseEntry held by reference. Six kind buttons have
 * ids equal to the TraverseKind values, two face buttons have ids 1 and 2, and a stacked widget
 * holds one page per kind in the same order, so a kind id is also its page index. pointGroup
 * creates the known-point rows, which are owned by ownedRows_ and indexed per kind in rowsByKind_;
 * each row's known tick goes through tickKnown. The entry is written only by readFields, which
 * accept() runs before acceptTraverseEntry.
 */
#include "editor/cfp_entry.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#endif

namespace meridan::editor {
namespace {

// Captions of this dialog (data/catalogue/traverse.tsv).
constexpr int kCaption = 3120;
constexpr int kKindGroup = 3121;
// Index k is at once TraverseKind value k, button id k and page k, so reordering any one of these
// breaks the mapping.
constexpr int kKindCaptions[] = {3122, 3123, 3124, 3125, 3126, 3127}; // in the order of TraverseKind
constexpr int kFreeLoopBearing = 3129;
constexpr int kFreeLoopAimed = 3130;
constexpr int kFirstStation = 3131;
constexpr int kLastStation = 3132;
constexpr int kBeginDirection = 3133;
constexpr int kEndDirection = 3134;
constexpr int kKnown = 3135;
constexpr int kOnlyEccentric = 3136;
constexpr int kChainedTraverse = 3137;
constexpr int kChainedLoop = 3138;

QString qt(const std::string& s) { return QString::fromStdString(s); }
int index(TraverseKind kind) { return static_cast<int>(kind); }

} // namespace

CFP_Entry::CFP_Entry(TraverseEntry& entry, QWidget* parent) : QDialog(parent), entry_(entry)
{
    setWindowTitle(catalogueText(kCaption));
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    auto* kindBox = new QGroupBox(catalogueText(kKindGroup));
    auto* kindLayout = new QVBoxLayout(kindBox);
    kinds_ = new QButtonGroup(this);
    // One button per caption, with ids 0 to 5.
    for (int k = 0; k < 6; ++k) {
        auto* option = new QRadioButton(catalogueText(kKindCaptions[k]));
        kinds_->addButton(option, k);
        kindLayout->addWidget(option);
    }
    auto* faceBox = new QGroupBox(catalogueText(101));
    auto* faceLayout = new QVBoxLayout(faceBox);
    faces_ = new QButtonGroup(this);
    // With ids 1 and 2, checkedId() is the face number itself.
    for (int face = 1; face <= 2; ++face) {
        auto* option = new QRadioButton(face == 1 ? QStringLiteral("I") : QStringLiteral("II"));
        faces_->addButton(option, face);
        faceLayout->addWidget(option);
    }
    faceLayout->addStretch();
    choices->addWidget(kindBox);
    choices->addWidget(faceBox);
    layout->addLayout(choices);

    // The groups lie on one place; only the chosen kind's is visible.
    groups_ = new QStackedWidget;
    // The free-loop page takes a fixed x and y in plain fields, not point rows. Only
    // ConnectedLoop, TwoSided and OneSided get rows; the other kinds' vectors stay empty.
    auto* freeLoop = new QGroupBox(catalogueText(kKindCaptions[0]));
    auto* freeLayout = new QGridLayout(freeLoop);
    xFix_ = new QLineEdit(qt(entry.xFix));
    yFix_ = new QLineEdit(qt(entry.yFix));
    freeLayout->addWidget(new QLabel(catalogueText(kFreeLoopBearing)), 0, 0, 1, 4);
    freeLayout->addWidget(new QLabel(catalogueText(kFreeLoopAimed)), 1, 0, 1, 4);
    freeLayout->addWidget(new QLabel(QStringLiteral("x")), 2, 0);
    freeLayout->addWidget(xFix_, 2, 1);
    freeLayout->addWidget(new QLabel(QStringLiteral("y")), 2, 2);
    freeLayout->addWidget(yFix_, 2, 3);
    groups_->addWidget(freeLoop);
    // Each pointGroup call binds its rows to points inside the entry and appends them to that
    // kind's vector.
    groups_->addWidget(pointGroup(catalogueText(kKindCaptions[1]), {{kFirstStation, &entry.akFirst}, {kLastStation, &entry.akLast}},
                                  rowsByKind_[index(TraverseKind::ConnectedLoop)]));
    groups_->addWidget(pointGroup(catalogueText(kKindCaptions[2]),
                                  {{kFirstStation, &entry.apFirst},
                                   {kBeginDirection, &entry.apBegin},
                                   {kLastStation, &entry.apLast},
                                   {kEndDirection, &entry.apEnd}},
                                  rowsByKind_[index(TraverseKind::TwoSided)]));
    groups_->addWidget(pointGroup(catalogueText(kKindCaptions[3]),
                                  {{kFirstStation, &entry.napFirst}, {kBeginDirection, &entry.napBegin}},
                                  rowsByKind_[index(TraverseKind::OneSided)]));
    auto* eccentric = new QGroupBox(catalogueText(kKindCaptions[4]));
    (new QVBoxLayout(eccentric))->addWidget(new QLabel(catalogueText(kOnlyEccentric)));
    groups_->addWidget(eccentric);
    auto* chained = new QGroupBox(catalogueText(kKindCaptions[5]));
    auto* chainedLayout = new QVBoxLayout(chained);
    chainedTraverse_ = new QRadioButton(catalogueText(kChainedTraverse));
    auto* chainedLoop = new QRadioButton(catalogueText(kChainedLoop));
    chainedLayout->addWidget(chainedTraverse_);
    chainedLayout->addWidget(chainedLoop);
    (entry.chained == ChainedNetwork::Loop ? chainedLoop : chainedTraverse_)->setChecked(true);
    groups_->addWidget(chained);
    layout->addWidget(groups_);
    layout->addWidget(okCancelButtons(this));

    // Only the first four kinds follow traverseKindsEnabled; the eccentric and chained options
    // stay enabled.
    for (int k = 0; k < 4; ++k)
        kinds_->button(k)->setEnabled(entry.traverseKindsEnabled);
    // entry.kind must be one of the six ids for this button lookup to find a button.
    kinds_->button(index(entry.kind))->setChecked(true);
    // Any face other than 2 is shown as I.
    faces_->button(entry.face == 2 ? 2 : 1)->setChecked(true);
    showKind(entry.kind);
    // idClicked fires only on clicks, so the first page comes from the explicit showKind call
    // above.
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { showKind(static_cast<TraverseKind>(id)); });
}

QWidget* CFP_Entry::pointGroup(const QString& title, std::initializer_list<std::pair<int, TraverseEntryPoint*>> points,
                               std::vector<PointRow*>& rows)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("x")), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("y")), 0, 4);
    int line = 1;
    for (const auto& [caption, point] : points) {
        // Each row lives in its own heap object and keeps its address while ownedRows_ grows,
        // because the lambda and rowsByKind_ hold raw pointers to it.
        auto row = std::make_unique<PointRow>();
        row->point = point;
        row->number = new QLineEdit(qt(point->puntnr));
        // The point number is for display only.
        row->number->setReadOnly(true);
        row->known = new QCheckBox(catalogueText(kKnown));
        row->known->setEnabled(point->bekendEnabled);
        row->known->setChecked(point->bekend);
        row->x = new QLineEdit(qt(point->x));
        row->y = new QLineEdit(qt(point->y));
        row->x->setEnabled(!point->bekend); // a control station's coordinates are locked
        row->y->setEnabled(!point->bekend);
        grid->addWidget(new QLabel(catalogueText(caption)), line, 0);
        grid->addWidget(row->number, line, 1);
        grid->addWidget(row->known, line, 2);
        grid->addWidget(row->x, line, 3);
        grid->addWidget(row->y, line, 4);
        PointRow* raw = row.get();
        connect(row->known, &QCheckBox::toggled, this, [this, raw](bool ticked) { onKnownToggled(*raw, ticked); });
        rows.push_back(raw);
        ownedRows_.push_back(std::move(row));
        ++line;
    }
    return box;
}

void CFP_Entry::showKind(TraverseKind kind) { groups_->setCurrentIndex(index(kind)); }

void CFP_Entry::onKnownToggled(PointRow& row, bool ticked)
{
    if (ticked) {
        // getXYvastPunt: found, the coordinates are those of the control station and locked.
        const bool found = tickKnown(entry_, *row.point);
        // When no control station is found, the tick is undone under a signal blocker so this
        // handler does not run again with false, and the coordinates stay editable.
        if (!found) {
            const QSignalBlocker block(row.known);
            row.known->setChecked(false);
            return;
        }
        row.x->setText(qt(row.point->x));
        row.y->setText(qt(row.point->y));
    } else {
        // Unticking only clears the flag; the coordinates keep their text and become editable
        // again.
        row.point->bekend = false;
    }
    row.x->setEnabled(!ticked);
    row.y->setEnabled(!ticked);
}

QRadioButton* CFP_Entry::kindOption(TraverseKind kind) const
{
    return qobject_cast<QRadioButton*>(kinds_->button(index(kind)));
}

QRadioButton* CFP_Entry::faceOption(int face) const { return qobject_cast<QRadioButton*>(faces_->button(face)); }

std::vector<CFP_Entry::PointRow*> CFP_Entry::rows(TraverseKind kind) { return rowsByKind_[index(kind)]; }

void CFP_Entry::readFields()
{
    // checkedId() would be -1 with nothing checked; the constructor always checks a kind and a
    // face.
    entry_.kind = static_cast<TraverseKind>(kinds_->checkedId());
    entry_.face = faces_->checkedId() == 2 ? 2 : 1;
    entry_.xFix = xFix_->text().toStdString();
    entry_.yFix = yFix_->text().toStdString();
    entry_.chained = chainedTraverse_->isChecked() ? ChainedNetwork::Traverse : ChainedNetwork::Loop;
    // Rows of every kind are written back, not only those of the chosen kind.
    for (const auto& row : ownedRows_) {
        row->point->bekend = row->known->isChecked();
        row->point->x = row->x->text().toStdString();
        row->point->y = row->y->text().toStdString();
    }
}

void CFP_Entry::accept()
{
    readFields();
    // The entry already holds the typed values when the check fails and the dialog stays open.
    if (!acceptTraverseEntry(entry_))
        return;
    Annuleren = false;
    QDialog::accept();
}

bool CFP_Entry::start()
{
    // Reset on every run; only a passing accept() clears it.
    Annuleren = true;
    exec();
    return !Annuleren;
}

} // namespace meridan::editor
