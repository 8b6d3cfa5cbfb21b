/*
 * Edits the known heights of a benchmark computation directly in the KnownHeightsEntry it is
 * given. The grid shows the rows from entry_.chosenRows(), and only their start and end z are
 * written back. fillGrid copies each row into nine cells and readGrid copies the two z cells back.
 * Each face switch runs readGrid before the face changes and fillGrid after it, so every face
 * keeps what was typed for it. accept does a last readGrid, settles the coo-export flag and lets
 * acceptKnownHeights decide whether the dialog may close.
 */
#include "editor/chp_entry.h"

#include "editor/cataloguetext.h"
#include "editor/dialogbuttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#endif

namespace meridan::editor {
namespace {

// Captions of this dialog (data/catalogue/benchmarks.tsv).
constexpr int kCaption = 3202;
constexpr int kColumns = 3203;
constexpr int kCooFrame = 3205;
constexpr int kCooExport = 3206;
constexpr int kHint = 3207;
constexpr int kFace = 101;

QString qt(const std::string& s) { return QString::fromStdString(s); }

// The z cells take a height (metres, at most 4 decimals) or "?".
class HeightDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Accepts "?" or an optional minus, up to five integer digits and up to four decimals,
        // such as "-12.5" or "12345.6789"; a sixth integer digit or a fifth decimal is refused
        // while typing.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral(R"(\?|-?\d{0,5}(\.\d{0,4})?)")), line));
        return editor;
    }
};

} // namespace

CHP_Entry::CHP_Entry(KnownHeightsEntry& entry, QWidget* parent) : QDialog(parent), entry_(entry)
{
    setWindowTitle(catalogueText(kCaption));
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    auto* faceBox = new QGroupBox(catalogueText(kFace));
    auto* faceLayout = new QHBoxLayout(faceBox);
    faces_ = new QButtonGroup(this);
    // The button ids are the face numbers 1 and 2, which idClicked passes on and faceOption looks
    // up.
    for (int face = 1; face <= 2; ++face) {
        auto* option = new QRadioButton(face == 1 ? QStringLiteral("I") : QStringLiteral("II"));
        option->setObjectName(face == 1 ? QStringLiteral("Kijkerstand1") : QStringLiteral("Kijkerstand2"));
        faces_->addButton(option, face);
        faceLayout->addWidget(option);
    }
    faces_->button(2)->setEnabled(entry.faceTwoEnabled);
    // Any face value other than 2 checks face I.
    faces_->button(entry.face == 2 ? 2 : 1)->setChecked(true);
    choices->addWidget(faceBox);

    cooFrame_ = new QGroupBox(catalogueText(kCooFrame));
    auto* cooLayout = new QHBoxLayout(cooFrame_);
    cooExport_ = new QCheckBox(catalogueText(kCooExport));
    cooExport_->setObjectName(QStringLiteral("chkCooExport"));
    cooExport_->setChecked(entry.cooExport);
    cooLayout->addWidget(cooExport_);
    // Hidden outside levelling; accept also forces cooExport off there, whatever the box shows.
    cooFrame_->setVisible(entry.levelling);
    choices->addWidget(cooFrame_);
    choices->addStretch();
    layout->addLayout(choices);

    layout->addWidget(new QLabel(catalogueText(kHint)));
    grid_ = new QTableWidget(0, 9);
    grid_->setHorizontalHeaderLabels(catalogueText(kColumns).split(QLatin1Char(',')));
    grid_->verticalHeader()->hide();
    grid_->setItemDelegateForColumn(kStartZColumn, new HeightDelegate(grid_));
    grid_->setItemDelegateForColumn(kEndZColumn, new HeightDelegate(grid_));
    // Any key starts editing, but only the z cells can be edited because fillGrid clears the
    // editable flag on the rest.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    layout->addWidget(grid_);
    fillGrid();

    // Switching the face shows that face's tracks; what was typed stays with its face.
    QObject::connect(faces_, &QButtonGroup::idClicked, this, [this](int face) {
        // readGrid runs while entry_.face still names the face on screen, so the typed heights
        // land in that face's rows before the grid is refilled.
        readGrid();
        entry_.face = face;
        fillGrid();
    });

    auto* buttons = okCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdklaar"));
    layout->addWidget(buttons);
    resize(760, 320);
}

// Null for a face other than 1 or 2.
QRadioButton* CHP_Entry::faceOption(int face) const { return qobject_cast<QRadioButton*>(faces_->button(face)); }

void CHP_Entry::fillGrid()
{
    const auto& rows = entry_.chosenRows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const KnownHeightsRow& row = rows[static_cast<std::size_t>(r)];
        const QString cells[] = {QString::number(row.track), qt(row.startNumber), qt(row.startX), qt(row.startY),
                                 qt(row.startZ),           qt(row.endNumber),   qt(row.endX),   qt(row.endY),
                                 qt(row.endZ)};
        for (int c = 0; c < 9; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c != kStartZColumn && c != kEndZColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid_->setItem(r, c, item);
        }
    }
    grid_->resizeColumnsToContents();
}

void CHP_Entry::readGrid()
{
    auto& rows = entry_.chosenRows();
    // Bounded by both counts, so a grid longer or shorter than the rows never indexes past either
    // one.
    for (int r = 0; r < grid_->rowCount() && r < static_cast<int>(rows.size()); ++r) {
        // Heights are stored trimmed, as text.
        rows[static_cast<std::size_t>(r)].startZ = grid_->item(r, kStartZColumn)->text().trimmed().toStdString();
        rows[static_cast<std::size_t>(r)].endZ = grid_->item(r, kEndZColumn)->text().trimmed().toStdString();
    }
}

bool CHP_Entry::start()
{
    // Annuleren stays true for any close other than an accepted OK.
    Annuleren = exec() != QDialog::Accepted;
    return !Annuleren;
}

void CHP_Entry::accept()
{
    readGrid();
    entry_.cooExport = entry_.levelling && cooExport_->isChecked();
    // On a refusal the dialog stays open, but the z values read from the grid and the coo-export
    // flag are already in the entry.
    if (!acceptKnownHeights(entry_))
        return;
    QDialog::accept();
}

} // namespace meridan::editor
