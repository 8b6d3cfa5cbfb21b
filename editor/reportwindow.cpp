/*
 * Shows report text in a read-only window with a fixed-pitch font and no line wrapping, with Print
 * and OK and an Open-drawing button shown only on request. showLog runs such a window modally
 * under an arrow cursor. openBestand reads a file, converts it from Windows-1252 and shows it,
 * either modally or as a window that deletes itself on close. openDrawing opens the last drawing
 * with the desktop's program, or offers its folder when no program handles drawings.
 */
#include "editor/reportwindow.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/host.h"
#include "core/programlog.h"
#include "core/textcodec.h"
#include "editor/cataloguetext.h"
#include "editor/desktopprograms.h"
#include "editor/qthost.h"
#include "editor/utl_printer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace meridan::editor {

UTL_Log::UTL_Log(QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit(this)), openDxf_(new QPushButton(this)), print_(new QPushButton(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    // Reports are columns of figures: a fixed-pitch font keeps them aligned.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);

    openDxf_->setText(catalogueText(1837));
    openDxf_->setAutoDefault(false);
    openDxf_->hide();
    print_->setText(catalogueText(15));
    print_->setAutoDefault(false);
    ok_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(openDxf_);
    buttons->addWidget(print_);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);

    connect(openDxf_, &QPushButton::clicked, this, &UTL_Log::openDrawing);
    connect(print_, &QPushButton::clicked, this, &UTL_Log::print);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Hides the Open-drawing button on OK, before the window closes.
        openDxf_->hide();
        accept();
    });
    // Empty text and title, so a new window carries the catalogue's default title.
    setReport({}, {});
    resize(760, 560);
}

void UTL_Log::setReport(const std::string& text, const std::string& title)
{
    text_->setPlainText(displayText(text));
    // An empty title falls back to a catalogue title; a given title gets the same CR LF conversion
    // as the text.
    setWindowTitle(title.empty() ? catalogueText(96) : displayText(title));
}

void UTL_Log::setOpenDxfVisible(bool visible) { openDxf_->setVisible(visible); }

void UTL_Log::print()
{
    // Nothing is printed when the printer choice is cancelled.
    if (!choosePrinter(this))
        return;
    const std::string text = text_->toPlainText().toStdString();
    printOnChosenPrinter(this, [&text](QPagedPaintDevice& device, const PrintProgress&) { return printReport(device, text); });
}

void UTL_Log::openDrawing()
{
    const std::filesystem::path drawing = lastDrawingFile();
    // With no drawing recorded, the button does nothing.
    if (drawing.empty())
        return;
    if (desktopOpensFilesLike(drawing)) {
        host().openWithDefaultApp(drawing);
        return;
    }
    // Without a program for drawings the desktop's opener would fail without a word.
    constexpr int kMsgNoDxfProgram = 6640;
    constexpr int kCaptionOpenFolder = 6641;
    constexpr int kCaptionClose = 6642;
    // An answer of 1 opens the folder holding the drawing; any other answer only closes the
    // message.
    if (MsgCstm(msgText(kMsgNoDxfProgram) + "\r\n" + drawing.string(), "", MsgIcon::Information, 1,
                {msgText(kCaptionOpenFolder), msgText(kCaptionClose)}) == 1)
        host().openWithDefaultApp(drawing.parent_path());
}

void showLog(QWidget* parent, const std::string& text, const std::string& title, bool withOpenDxf)
{
    UTL_Log window(parent);
    window.setReport(text, title);
    window.setOpenDxfVisible(withOpenDxf);
    // Pushes an arrow cursor for the modal window, so a wait cursor from setBusy does not cover
    // it, and pops it after exec returns.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    window.exec();
    QApplication::restoreOverrideCursor();
}

bool openBestand(QWidget* parent, const std::string& title, const std::filesystem::path& path, bool modal)
{
    std::string content;
    {
        auto in = openForInput(path);
        // A file that cannot be opened returns false and shows nothing.
        if (!in)
            return false;
        // Reads the whole file as bytes and converts it from Windows-1252 afterwards; the stream
        // closes at the end of this block, before anything is shown.
        const std::string bytes{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
        content = fromWindows1252(bytes);
    }
    if (modal) {
        showLog(parent, content, title);
        return true;
    }
    // The non-modal window belongs to parent and deletes itself on close, so this returns at once
    // without keeping a pointer.
    auto* window = new UTL_Log(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setReport(content, title);
    window->show();
    return true;
}

} // namespace meridan::editor
