/*
 * Shows the point pairing of a transformation as a three-column grid (the list's number, the
 * chosen reference number, the weight) and hands its in-place editing to a clsTransgrid
 * controller. setPairing fills the grid from the rows and the reference points, and pairing reads
 * it back as plain text. accept passes that read to onAccept before the dialog may close. The
 * controller's cellWritten hook is the one place where a new reference choice fills in a missing
 * or zero weight.
 */
#include "editor/cfp_transformation.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "editor/clstransgrid.h"
#include "editor/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace meridan::editor {

namespace {
constexpr int kMsgReference = 1205;
constexpr int kMsgNumber = 1414;
constexpr int kMsgWeight = 128;

QString q(const std::string& text) { return QString::fromStdString(text); }
} // namespace

CFP_Transformation::CFP_Transformation(QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(0, 3, this)), controller_(new clsTransgrid(table_))
{
    setWindowTitle(q(msgText(kMsgReference)));
    table_->setHorizontalHeaderLabels({q(msgText(kMsgNumber)), q(msgText(kMsgReference)), q(msgText(kMsgWeight))});
    table_->verticalHeader()->hide();
    // The weight column takes at most 3 characters, and every typed weight goes through
    // checkPairingWeight; "1.0" fits that limit.
    controller_->setTextColumn(2, 3, checkPairingWeight);
    controller_->cellWritten = [this](int row, int column) {
        // The nested write of "1.0" into column 2 calls back here and stops at this column test.
        if (column != 1 || table_->item(row, 1)->text().isEmpty())
            return;
        const QTableWidgetItem* weight = table_->item(row, 2);
        const auto value = weight ? parseDouble(weight->text().toStdString()) : std::nullopt;
        // A weight cell that is absent, unreadable or 0 becomes 1.0. For example, picking a
        // reference on a row with weight "0" writes "1.0", while "0.5" stays as it is; choosing
        // the empty entry leaves the weight alone.
        if (!value || *value == 0)
            controller_->writeCell(row, 2, QStringLiteral("1.0"));
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(okCancelButtons(this));
    resize(360, 420);
}

void CFP_Transformation::setPairing(const std::vector<PairingRow>& rows, const ReferenceData& reference)
{
    // The leading empty choice lets a row stay unpaired.
    QStringList choices{QString()};
    for (const CCoo& point : reference.points)
        choices << QString::number(point.puntnr);
    controller_->setChoices(1, choices);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const PairingRow& row = rows[static_cast<std::size_t>(r)];
        auto* number = new QTableWidgetItem(q(row.number));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        table_->setItem(r, 0, number);
        table_->setItem(r, 1, new QTableWidgetItem(q(row.reference)));
        table_->setItem(r, 2, new QTableWidgetItem(q(row.weight)));
    }
    if (!rows.empty())
        table_->setCurrentCell(0, 1);
}

std::vector<PairingRow> CFP_Transformation::pairing() const
{
    std::vector<PairingRow> rows;
    for (int r = 0; r < table_->rowCount(); ++r) {
        // A cell without an item reads as an empty string.
        const auto text = [this, r](int column) {
            const QTableWidgetItem* item = table_->item(r, column);
            return item ? item->text().toStdString() : std::string();
        };
        rows.push_back({text(0), text(1), text(2)});
    }
    return rows;
}

void CFP_Transformation::accept()
{
    // Without an onAccept the dialog closes at once; Annuleren is cleared only when it does close.
    if (onAccept && !onAccept(pairing()))
        return;
    Annuleren = false;
    QDialog::accept();
}

} // namespace meridan::editor
