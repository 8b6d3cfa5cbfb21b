/*
 * Feeds typed keys from an application-wide event filter into a tools::MicroScribeReceiver and
 * turns each committed record into a new last row of the grid. The filter is installed in the
 * constructor and removed in the destructor, and it acts only while the window is visible.
 * newMicroScribeMeasurement opens a new measurement document, then reuses or creates the one
 * window, found by object name among the editor's direct children.
 */
#include "editor/tls_microscribe.h"

#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/mrd_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#endif

namespace meridan::editor {
namespace {
constexpr int kTwipsPerPixel = 15;
// 900 / 15 = 60 and 1200 / 15 = 80 pixels, both exact.
constexpr int kFromRight = 900 / kTwipsPerPixel;
constexpr int kFromBottom = 1200 / kTwipsPerPixel;
constexpr long long kLargestNumber = 99999999; // a measurement line holds 8 digits
constexpr int kCopiedColumns = 5;              // columns 1 to 5 come from the last row
constexpr int kFirstCoordinateColumn = 6;
const char* const kNewMeasurementName = "<Nieuwe Meting>";
} // namespace

TLS_MicroScribe::TLS_MicroScribe(MRD_Editor& editor) : QWidget(&editor, Qt::Tool), editor_(editor)
{
    setObjectName(QStringLiteral("TLS_MicroScribe"));
    setWindowTitle(QStringLiteral("MicroScribe"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Volgend puntnummer"), this));
    hidden_ = new QLineEdit(QStringLiteral("100"), this);
    hidden_->hide();
    layout->addWidget(hidden_);
    qApp->installEventFilter(this);
}

TLS_MicroScribe::~TLS_MicroScribe() { qApp->removeEventFilter(this); }

void TLS_MicroScribe::showBesideEditor()
{
    adjustSize();
    const QRect frame = editor_.frameGeometry();
    move(frame.right() - kFromRight - width(), frame.bottom() - kFromBottom - height());
    show();
}

bool TLS_MicroScribe::eventFilter(QObject* watched, QEvent* event)
{
    // Every other event passes on untouched, as do keys while the window is hidden.
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    const QByteArray text = static_cast<QKeyEvent*>(event)->text().toUtf8();
    // The first byte decides; a key the receiver does not take goes on to its usual target.
    if (text.isEmpty() || !receiver_.takes(text.front()))
        return false;
    // A record on its way takes every key, wherever it goes (the message of a refused record
    // may have the focus); a new record starts only from the editor or this window.
    if (receiver_.state() == 0) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget->window() != &editor_ && widget->window() != this))
            return false;
    }
    for (const char key : text)
        receive(key);
    // Returning true swallows the key, so it never reaches the grid.
    return true;
}

void TLS_MicroScribe::receive(char key)
{
    switch (receiver_.receive(key)) {
    case tools::MicroScribeReceiver::Result::Committed: commit(*receiver_.committed()); break;
    case tools::MicroScribeReceiver::Result::Refused: warning(msgText(tools::kMicroScribeInvalidInput)); break;
    case tools::MicroScribeReceiver::Result::Taken: break;
    }
}

void TLS_MicroScribe::commit(const tools::MicroScribeRecord& record)
{
    // Records that arrive for a document of another format are dropped without a message.
    if (editor_.bestandsformaat() != "mes")
        return;
    clsGridEdit& grid = editor_.gridEditor();
    GridModel& model = grid.model();
    if (model.rows() == 0)
        return;
    // The new row starts from the cells of the current last row.
    std::vector<std::string> cells = model.row(model.rows() - 1).cellList(model.columns());
    const auto last = parseInt64(cells[0]);
    // The last number must lie between 0 and 99999998 so that one more still fits eight digits,
    // e.g. 99999998 gives 99999999 while 99999999 is refused; the row must also reach column 8 for
    // x, y and z.
    if (!last || *last < 0 || *last >= kLargestNumber || static_cast<int>(cells.size()) < kFirstCoordinateColumn + 3) {
        warning(msgText(tools::kMicroScribeInvalidInput));
        return;
    }
    // Cells that neither the copy nor the record fills stay empty.
    std::vector<std::string> texts(cells.size());
    texts[0] = std::to_string(*last + 1);
    for (int column = 1; column <= kCopiedColumns; ++column)
        texts[static_cast<std::size_t>(column)] = cells[static_cast<std::size_t>(column)];
    for (std::size_t i = 0; i < record.values.size(); ++i)
        texts[kFirstCoordinateColumn + i] = record.values[i];
    // Inserting at the current row count appends; the one-based row position + 1 goes to buildRow
    // and to setGridCell, which puts the cursor on the new row.
    const int position = model.rows();
    grid.apply(new InsertRowsCommand(model, position, {grid.buildRow(position + 1, texts)},
                                     QStringLiteral("MicroScribe")));
    editor_.setDirty(true);
    editor_.setGridCell(position + 1, 0);
}

void newMicroScribeMeasurement(MRD_Editor& editor)
{
    // newMeasurement may first ask whether to save the open document.
    editor.newMeasurement();
    // Cancelled at the question whether to save the open document.
    if (editor.bestandsformaat() != "mes" || editor.getGeopendbestand() != kNewMeasurementName || editor.isDirty())
        return;
    // Only a direct child with this object name counts, so one window serves every new
    // measurement.
    auto* window = editor.findChild<TLS_MicroScribe*>(QStringLiteral("TLS_MicroScribe"), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new TLS_MicroScribe(editor);
    window->showBesideEditor();
}

} // namespace meridan::editor
