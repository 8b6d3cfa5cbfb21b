/*
 * Shows a local HTML page in a QTextBrowser in a dialog of its own; the window title follows the
 * title of whichever page is shown.
 */
#include "editor/helpwindow.h"


#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace meridan::editor {

HelpWindow::HelpWindow(const std::filesystem::path& page, QWidget* parent) : QDialog(parent)
{
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    // Links replace the source, so the title is set again each time.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });
    setWindowTitle(browser_->documentTitle());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    resize(760, 640);
}

} // namespace meridan::editor
