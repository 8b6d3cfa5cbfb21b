// The main window's search: the search dialog, search again, and the search itself.

#include "editor/mrd_editor.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/searchdialog.h"

#include <QAction>

namespace meridan::editor {

// ---------------------------------------------------------------------------------------
// Search

void MRD_Editor::search()
{
    if (kind_ == DocumentKind::None)
        return;
    SearchDialog dialog(model_->headers(), searchValue_, searchField_, searchDown_, this);
    if (dialog.exec() != QDialog::Accepted) {
        searchSet_ = false;
        action("searchAgain")->setEnabled(false);
        return;
    }
    searchValue_ = dialog.value();
    searchField_ = dialog.field();
    searchDown_ = dialog.down();
    searchSet_ = true;
    action("searchAgain")->setEnabled(true);
    searchAgain();
}

void MRD_Editor::searchAgain()
{
    if (searchSet_ && kind_ != DocumentKind::None)
        searchFor(searchValue_, searchField_, searchDown_);
}

bool MRD_Editor::searchFor(const std::string& value, int field, bool down)
{
    const long long columns = model_->columns();
    const long long total = static_cast<long long>(model_->rows()) * columns;
    if (total == 0)
        return false;
    const long long current = static_cast<long long>(gridEdit_->row() - 1) * columns + gridEdit_->col();
    // Cell by cell from the one after (or before) the current cell, round the end of the
    // grid, back to the current cell itself.
    for (long long step = 1; step <= total; ++step) {
        const long long at = ((down ? current + step : current - step) % total + total) % total;
        const int row = static_cast<int>(at / columns);
        const int col = static_cast<int>(at % columns);
        if (field >= 0 && col != field)
            continue;
        if (model_->row(row).cell(col).find(value) == std::string_view::npos)
            continue;
        if (at == current) {
            information(msgText(696));
            return false;
        }
        setGridCell(row + 1, col);
        return true;
    }
    information(msgText(695));
    return false;
}

} // namespace meridan::editor
