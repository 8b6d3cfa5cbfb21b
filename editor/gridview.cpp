/*
 * A QTableView that paints a GridModel and passes keys, mouse actions and edit-box input to a
 * clsGridEdit controller, which owns the current cell, the selection and the editing. Grid rows
 * are 1-based and Qt rows 0-based, so every hand-over adds or subtracts one. The controller
 * answers through the signals connected in attach: it moves the current cell, opens, closes or
 * refuses an edit, and scrolls. After every resize or scroll the view reports its first visible
 * row and its count of whole rows, so that the controller can decide where to scroll.
 */
#include "editor/gridview.h"

#include "editor/gridedit.h"
#include "editor/gridmodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace meridan::editor {

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    // Selection and colours are the controller's row states, not Qt's selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Cells open for editing only through editBox_, never through a Qt delegate.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling per item makes the scroll bar value the 0-based index of the top row, which
    // gridRowAt, reportViewport and the scrollRequested handler rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Every row the same height: the header never measures a million rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Font height plus 6 pixels, for example 13 gives 19-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);

    // As a child of the viewport, the box shares the coordinates that visualRect returns, so
    // placeEditBox can copy a cell rectangle as it is.
    editBox_ = new QLineEdit(viewport());
    editBox_->setFrame(false);
    editBox_->hide();
    // Keys and focus loss of the box go through eventFilter before the box sees them.
    editBox_->installEventFilter(this);
}

void GridView::attach(GridModel* model, clsGridEdit* controller)
{
    model_ = model;
    controller_ = controller;
    setModel(model);
    connect(controller, &clsGridEdit::currentCellChanged, this, &GridView::showCurrent);
    connect(controller, &clsGridEdit::editStarted, this, &GridView::startEditBox);
    connect(controller, &clsGridEdit::editEnded, this, &GridView::endEditBox);
    // A refused edit keeps the box open and focused, so the user can correct the text.
    connect(controller, &clsGridEdit::editRefused, this, [this](int, int, const QString& reason) {
        QApplication::beep();
        // The reason stays at the cell: as its tooltip, and shown there at once.
        editBox_->setToolTip(reason);
        QToolTip::showText(editBox_->mapToGlobal(QPoint(0, editBox_->height())), reason, editBox_);
        editBox_->setFocus();
    });
    connect(controller, &clsGridEdit::scrollRequested, this, [this](int top) {
        // The 1-based top row becomes the 0-based scroll value: row 1 gives 0.
        verticalScrollBar()->setValue(top - 1);
        // Reported here as well, because setValue does not scroll, and so does not report, when
        // the value is unchanged.
        reportViewport();
    });
    connect(editBox_, &QLineEdit::textChanged, this,
            [this](const QString& text) { controller_->setEditText(text.toStdString()); });
    // A model reset clears Qt's current index; the controller's cell is shown again.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (controller_)
            showCurrent(controller_->row(), controller_->col());
    });
}

void GridView::setColumnWidthsTwips(const std::vector<int>& twips)
{
    // 15 twips to the pixel at 96 dots per inch, scaled with the screen.
    const double pixelsPerTwip = logicalDpiX() / 1440.0;
    for (std::size_t c = 0; c < twips.size(); ++c)
        setColumnWidth(static_cast<int>(c), std::max(20, static_cast<int>(twips[c] * pixelsPerTwip + 0.5)));
}

int GridView::gridRowAt(int y) const
{
    const int row = rowAt(y);
    // Above the viewport this gives the row just above the visible top (scroll value 5, with row 6
    // on top, gives 5), never less than 1. Below the last row it gives the last row, or 0 without
    // a model.
    if (row < 0)
        return y < 0 ? std::max(1, verticalScrollBar()->value()) : (model_ ? model_->rows() : 0);
    return row + 1;
}

int GridView::visibleRowCount() const
{
    const int height = verticalHeader()->defaultSectionSize();
    // Only whole rows count: a 200-pixel viewport with 19-pixel rows holds 10. The result is at
    // least 1.
    return std::max(1, viewport()->height() / std::max(height, 1));
}

void GridView::reportViewport()
{
    if (controller_)
        controller_->setViewport(verticalScrollBar()->value() + 1, visibleRowCount());
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    reportViewport();
    // Keeps the edit box over its cell when the view changes size.
    placeEditBox();
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    reportViewport();
    placeEditBox();
}

void GridView::showCurrent(int row, int col)
{
    if (!model_ || row < 1 || row > model_->rows())
        return;
    // The controller decides where the grid scrolls (setGridCell, moving on), so the
    // view's own scrolling to the current cell is off here.
    syncing_ = true;
    // Auto-scroll is restored afterwards, so that clicks and keys still scroll the view as usual.
    const bool scrolling = hasAutoScroll();
    setAutoScroll(false);
    // syncing_ keeps currentChanged from sending this change back to the controller. NoUpdate
    // leaves the selection model alone.
    selectionModel()->setCurrentIndex(model_->index(row - 1, col), QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolling);
    syncing_ = false;
    // Repaints, so that the new current cell is drawn.
    viewport()->update();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Only changes made through Qt's own key handling reach the controller here.
    if (!syncing_ && controller_ && current.isValid())
        controller_->setCurrentCell(current.row() + 1, current.column());
}

void GridView::placeEditBox()
{
    if (!controller_ || !model_ || !controller_->isEditing())
        return;
    const QRect cell = visualRect(model_->index(controller_->editRow() - 1, controller_->editCol()));
    editBox_->setGeometry(cell);
}

void GridView::startEditBox(int row, int col, const QString& text, bool typed)
{
    // The cell is scrolled into view first, so the box is placed on a visible rectangle.
    scrollTo(model_->index(row - 1, col));
    // Clears the tooltip of an earlier refusal.
    editBox_->setToolTip({});
    editBox_->setText(text);
    // The cursor goes to the end of the text, with nothing selected.
    editBox_->setCursorPosition(static_cast<int>(text.size()));
    (void)typed;
    placeEditBox();
    editBox_->show();
    editBox_->raise();
    editBox_->setFocus();
}

void GridView::endEditBox()
{
    QToolTip::hideText();
    editBox_->setToolTip({});
    editBox_->hide();
    // Focus goes back to the view, so that grid keys work again.
    setFocus();
    viewport()->update();
}

bool GridView::focusNextPrevChild(bool)
{
    // Tab belongs to the grid (moving on), not to the focus chain.
    return false;
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // While a cell is being edited, its keys arrive through eventFilter; keys that still reach the
    // view get Qt's default handling.
    if (!controller_ || controller_->isEditing()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const auto modifiers = event->modifiers();
    const int key = event->key();
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        controller_->gridKeyPress(kCharEnter);
        return;
    case Qt::Key_Tab:
        controller_->gridKeyPress(kCharTab);
        return;
    case Qt::Key_Escape:
        // Escape is handled here without calling the base class, so it is not passed on.
        return;
    case Qt::Key_Space:
        if (modifiers & Qt::ControlModifier) {
            controller_->toggleRowSelection(controller_->row());
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (modifiers & Qt::ShiftModifier) {
            // A page is one row less than the visible rows: with 10 visible, Shift+PageDown from
            // row 5 extends to row 14, clamped to the last row.
            const int page = std::max(1, visibleRowCount() - 1);
            int row = controller_->row();
            if (key == Qt::Key_Up) row -= 1;
            else if (key == Qt::Key_Down) row += 1;
            else if (key == Qt::Key_PageUp) row -= page;
            else if (key == Qt::Key_PageDown) row += page;
            else if (key == Qt::Key_Home) row = 1;
            else row = controller_->rowCount();
            controller_->extendSelectionTo(std::clamp(row, 1, controller_->rowCount()), controller_->col());
            return;
        }
        // Without Shift the selection moves with the cursor, so a row command acts on
        // the row the user sees the cursor on.
        QTableView::keyPressEvent(event);
        // The base class has already moved the current cell through currentChanged; the selection
        // then follows it.
        controller_->selectOnlyCurrentRow();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // A single printable character without Ctrl or Alt goes to the controller as a typed key.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text[0].isPrint()) {
        controller_->gridKeyPress(text[0].unicode());
        return;
    }
    QTableView::keyPressEvent(event);
    // Keys the table did not accept, and every function key that gets this far, go to the owner
    // for its shortcuts.
    if (!event->isAccepted() || (key >= Qt::Key_F1 && key <= Qt::Key_F35))
        emit unhandledKey(key, modifiers);
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editBox_ || !controller_)
        return QTableView::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int position = editBox_->cursorPosition();
        // A selection in the box counts as being at neither edge, so arrow keys stay inside the
        // text.
        const bool atStart = position == 0 && !editBox_->hasSelectedText();
        const bool atEnd = position == editBox_->text().size() && !editBox_->hasSelectedText();
        // A return of 0 means the controller has handled the key, and the box never receives it.
        if (controller_->cellKeyDown(keyEvent->key(), atStart, atEnd) == 0)
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window or a menu taking the focus does not end the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && controller_->isEditing()) {
            // If the controller keeps the edit open, focus is given back to the box once the
            // current focus change has finished.
            if (!controller_->cellLostFocus())
                QTimer::singleShot(0, editBox_, [this] { editBox_->setFocus(); });
        }
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    // Only the left button acts. During an edit a click does not move the cell but gives focus
    // back to the box.
    if (!controller_ || event->button() != Qt::LeftButton || controller_->isEditing()) {
        if (controller_ && controller_->isEditing())
            editBox_->setFocus();
        return;
    }
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int col = columnAt(at.x());
    // A click below the rows or beside the columns does nothing.
    if (row < 0 || col < 0)
        return;
    const auto modifiers = event->modifiers();
    controller_->mousedown(row + 1, col, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!controller_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // Dragging past the top or bottom edge scrolls the grid.
    if (at.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (at.y() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    // gridRowAt also gives a row when the pointer is outside the viewport, so a drag keeps
    // extending the selection while the grid scrolls.
    controller_->mousemove(gridRowAt(at.y()));
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!controller_ || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int col = columnAt(at.x());
    const auto modifiers = event->modifiers();
    // A release beside the columns keeps the current column.
    controller_->mouseup(gridRowAt(at.y()), col < 0 ? controller_->col() : col, modifiers & Qt::ShiftModifier,
                         modifiers & Qt::ControlModifier);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!controller_ || event->button() != Qt::LeftButton || controller_->isEditing())
        return;
    const QPoint at = event->position().toPoint();
    if (rowAt(at.y()) < 0 || columnAt(at.x()) < 0)
        return;
    // The press has already gone to mousedown; the double click then reaches the controller as a
    // key with kCharNone.
    controller_->gridKeyPress(kCharNone);
}

void GridView::wheelEvent(QWheelEvent* event)
{
    // Half the visible rows per notch, at least ten.
    const int notches = event->angleDelta().y() / 120;
    // Deltas below one notch (120), such as small touchpad movements, scroll the Qt way.
    if (notches == 0) {
        QTableView::wheelEvent(event);
        return;
    }
    // With 30 visible rows one notch scrolls 15 rows; with 12 visible rows it scrolls 10. A
    // positive delta scrolls up.
    const int step = std::max(10, visibleRowCount() / 2);
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * step);
    event->accept();
}

} // namespace meridan::editor
