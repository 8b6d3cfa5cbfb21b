#pragma once
// The table view of a record grid. It paints the GridModel and forwards keys, clicks
// and the edit box's keys to the grid controller (clsGridEdit), which decides; the view
// only places the edit box and scrolls where the controller says.

#include <QPointer>
#include <QTableView>

#include <vector>

class QLineEdit;

namespace meridan::editor {

class clsGridEdit;
class GridModel;

class GridView final : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget* parent = nullptr);

    // Shows `model`, driven by `controller`.
    void attach(GridModel* model, clsGridEdit* controller);
    // The in-place edit box (hidden when no cell is being edited).
    QLineEdit* editBox() const { return editBox_; }
    // Column widths in twips (1/1440 inch), as the grids' layouts give them.
    void setColumnWidthsTwips(const std::vector<int>& twips);

signals:
    // A key the grid does not use itself (for the owner's shortcuts).
    void unhandledKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int gridRowAt(int y) const;
    int visibleRowCount() const;
    void reportViewport();
    void placeEditBox();
    void showCurrent(int row, int col);
    void startEditBox(int row, int col, const QString& text, bool typed);
    void endEditBox();

    // Either may go before the view when their owner is torn down.
    QPointer<GridModel> model_;
    QPointer<clsGridEdit> controller_;
    QLineEdit* editBox_ = nullptr;
    bool syncing_ = false;
};

} // namespace meridan::editor
