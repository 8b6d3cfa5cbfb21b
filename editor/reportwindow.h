#pragma once
// The report window (UTL_Log): a resizable window with a read-only text and the buttons
// Open DXF (hidden unless a caller shows it), Print and OK at the bottom right.

#include <QDialog>

#include <filesystem>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace meridan::editor {

class UTL_Log : public QDialog {
    Q_OBJECT
public:
    explicit UTL_Log(QWidget* parent = nullptr);

    // The text as it stands (CR LF shown as line breaks) and the title (message 96
    // "Report" when empty).
    void setReport(const std::string& text, const std::string& title);
    void setOpenDxfVisible(bool visible);

    QPlainTextEdit* textArea() const { return text_; }
    QPushButton* openDxfButton() const { return openDxf_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* okButton() const { return ok_; }

    // Print: the text after the printer choice.
    void print();

private:
    void openDrawing();

    QPlainTextEdit* text_;
    QPushButton* openDxf_;
    QPushButton* print_;
    QPushButton* ok_;
};

// Shows `text` in a new report window with the normal pointer, modally.
void showLog(QWidget* parent, const std::string& text, const std::string& title, bool withOpenDxf = false);

// Shows the content of a text file (a report or log file) with `title`; modal or not. When
// the file cannot be read, message 707 was shown and no window opens: false.
bool openBestand(QWidget* parent, const std::string& title, const std::filesystem::path& path, bool modal);

} // namespace meridan::editor
