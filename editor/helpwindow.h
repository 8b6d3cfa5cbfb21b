#pragma once
// The manual inside the program: the HTML pages shipped in the program folder's help/
// folder, shown in a window of their own with their links followed, so that help works on
// every desktop, also one without a web browser.

#include <QDialog>

#include <filesystem>

class QTextBrowser;

namespace meridan::editor {

class HelpWindow final : public QDialog {
    Q_OBJECT

public:
    // Shows `page` (an HTML file); links to other pages of its folder open in the window.
    explicit HelpWindow(const std::filesystem::path& page, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

} // namespace meridan::editor
