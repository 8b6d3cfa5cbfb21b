/*
 * Fills a three-column pairing table, handled by a clsTransgrid controller, from the rows of an
 * editor grid and a reference point file. start() reads the reference numbers and fills one row
 * per enabled grid row, pre-pairing rows whose number the reference holds. It then optionally runs
 * the dialog modally. reject() sets cancel, so after exec returns the caller can tell Cancel from
 * OK and read the table.
 */
#include "editor/tls_transformgrid.h"

#include "core/catalogue.h"
#include "editor/cataloguetext.h"
#include "editor/clstransgrid.h"
#include "editor/dialogbuttons.h"
#include "editor/gridedit.h"
#include "tools/spatialtransform.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <unordered_set>

namespace meridan::editor {

namespace {
constexpr int kMsgReference = 1205;
constexpr int kMsgWeight = 128;
} // namespace

TLS_Transformgrid::TLS_Transformgrid(QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(0, 3, this)), controller_(new clsTransgrid(table_))
{
    setWindowTitle(catalogueText(kMsgReference));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Revisie"), QStringLiteral("Nulmeting"), catalogueText(kMsgWeight)});
    table_->verticalHeader()->hide();
    controller_->setTextColumn(1, 8);
    // Column 2 offers only the weights "0" to "3".
    controller_->setChoices(2, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(okCancelButtons(this));
    resize(360, 420);
}

bool TLS_Transformgrid::start(const std::filesystem::path& reference, const clsGridEdit& grid, bool show)
{
    // A failed read returns false before the table is cleared, so earlier rows stay.
    const auto points = tools::readReferencePoints(reference);
    if (!points)
        return false;
    std::unordered_set<std::int64_t> known;
    for (const tools::SpacePoint& point : *points)
        known.insert(point.number);
    table_->setRowCount(0);
    // Grid rows count from 1 to rowCount inclusive; disabled rows get no table row.
    for (int row = 1; row <= grid.rowCount(); ++row) {
        if (grid.Isrowdisabled(row))
            continue;
        const QString number = QString::fromStdString(grid.text(row, 0));
        // toInt gives 0 for text that is not a number, so such a row is paired only if the
        // reference holds point 0.
        const auto value = number.trimmed().toInt();
        const bool paired = known.count(value) > 0;
        const int r = table_->rowCount();
        table_->insertRow(r);
        auto* numberItem = new QTableWidgetItem(number);
        // The Revisie column is read-only; the reference and weight columns stay editable.
        numberItem->setFlags(numberItem->flags() & ~Qt::ItemIsEditable);
        table_->setItem(r, 0, numberItem);
        table_->setItem(r, 1, new QTableWidgetItem(paired ? number : QString()));
        table_->setItem(r, 2, new QTableWidgetItem(paired ? QStringLiteral("1") : QString()));
    }
    // cancel is reset on every start so an earlier Cancel does not carry over; with show false the
    // table is only filled.
    cancel = false;
    if (show)
        exec();
    return true;
}

void TLS_Transformgrid::reject()
{
    cancel = true;
    QDialog::reject();
}

} // namespace meridan::editor
