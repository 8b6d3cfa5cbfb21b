// The main window itself: construction, start-up, closing, the options and help. The other
// concerns of the window have files of their own: mrd_editor_document.cpp (the document and
// its files), mrd_editor_grid.cpp (filling the grid and reading it back),
// mrd_editor_guard.cpp (the document guarded against other writers), mrd_editor_menus.cpp
// (menus and their states), mrd_editor_rows.cpp (row commands) and mrd_editor_search.cpp
// (search).

#include "editor/mrd_editor.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "editor/editorparts.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"
#include "editor/helpwindow.h"
#include "editor/directorydialog.h"
#include "editor/projectdatadialog.h"
#include "reduction/examplejob.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QUndoStack>

namespace meridan::editor {

MRD_Editor::MRD_Editor(QWidget* parent)
    : QMainWindow(parent), projectData_(std::make_unique<CProjectSettings>())
{
    setObjectName("MRD_Editor");
    model_ = new GridModel(this);
    gridEdit_ = new clsGridEdit(this);
    gridEdit_->initialize(model_);
    view_ = new GridView(this);
    view_->attach(model_, gridEdit_);
    undo_ = new QUndoStack(this);
    gridEdit_->setUndoStack(undo_);
    setCentralWidget(view_);

    for (std::size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panels_[i]->setMinimumWidth(i == 0 ? 200 : 80);
        if (i == 0)
            statusBar()->addWidget(panels_[i], 1);
        else
            statusBar()->addPermanentWidget(panels_[i]);
    }

    buildActions();
    buildMenus();
    buildToolBar();
    setCaptions();

    connect(gridEdit_, &clsGridEdit::editStarted, this, [this] { onEditingChanged(true); });
    connect(gridEdit_, &clsGridEdit::editEnded, this, [this] { onEditingChanged(false); });
    connect(gridEdit_, &clsGridEdit::editRefused, this,
            [this](int, int, const QString& reason) { setStatusText(reason.toStdString()); });
    connect(gridEdit_, &clsGridEdit::cellEdited, this, &MRD_Editor::onCellEdited);
    connect(gridEdit_, &clsGridEdit::currentCellChanged, this, [this] { updateRowPanel(); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { updateRowPanel(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { updateRowPanel(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateRowPanel(); });
    // Undo and redo can change a positioning code: the station highlight follows.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (!roles.isEmpty() || (kind_ != DocumentKind::Mes && kind_ != DocumentKind::Cal))
                    return;
                if (from.column() <= 3 && to.column() >= 3 && to.row() - from.row() < 1000)
                    for (int r = from.row(); r <= to.row(); ++r)
                        updateHighlights(r + 1);
            });
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateCaption(); });
    connect(undo_, &QUndoStack::indexChanged, this, [this] {
        updateCaption();
        if (menuState_ == 3)
            SetMenuToolbarEnabled(3);
    });
    connect(view_, &GridView::unhandledKey, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F11)
            swapFaces();
    });

    resize(1100, 720);
    reset();
}

MRD_Editor::~MRD_Editor()
{
    // The undo commands refer to the model: they go first.
    gridEdit_->setUndoStack(nullptr);
    undo_->clear();
}

// ---------------------------------------------------------------------------------------
// Start-up

bool MRD_Editor::startUp(const QStringList& arguments, bool withStartScreen)
{
    try {
        logLine(msgText(539));
        reset();
        show();
        logLine("Editor show.");
        if (withStartScreen)
            showStartScreen(this);
        settingsDialog_ = new SettingsDialog(this);
        // A first start creates the project folder with its example: said once on screen.
        const std::string created = prepareDefaultProjectDirectory();
        if (!ensureProjectDirectory(*settingsDialog_)) {
            close();
            return false;
        }
        loadRecentFiles();
        if (!arguments.isEmpty() && !arguments.front().isEmpty())
            openBestand(arguments.front().toStdString());
        if (!created.empty())
            setStatusText(created);
        logLine(msgText(542));
    } catch (const std::exception& failure) {
        reportStartupFailure(failure, "MRD_Editor");
    }
    setCaptions();
    return true;
}

// ---------------------------------------------------------------------------------------
// Closing

void MRD_Editor::closeEvent(QCloseEvent* event)
{
    if (gridEdit_->isEditing() && !gridEdit_->cellLostFocus()) {
        event->ignore();
        return;
    }
    if (!savePrompt()) {
        event->ignore();
        return;
    }
    saveRecentFiles(recent_);
    for (QDialog* dialog : findChildren<QDialog*>())
        dialog->close();
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Options and help

void MRD_Editor::openSettings()
{
    if (!settingsDialog_)
        settingsDialog_ = new SettingsDialog(this);
    settingsDialog_->start();
}

void MRD_Editor::openProjectData()
{
    if (kind_ != DocumentKind::Mes && kind_ != DocumentKind::Cal)
        return;
    if (!projectDialog_)
        projectDialog_ = new ProjectDataDialog(this);
    projectDialog_->setSettings(*projectData_);
    // Only a confirmed dialog changes the header (Cancel leaves the document as it was).
    if (!projectDialog_->start())
        return;
    const bool gps = projectData_->GPS;
    *projectData_ = projectDialog_->projectSettings();
    projectData_->GPS = gps;
    setDirty(true);
}

void MRD_Editor::showHelp()
{
    const std::filesystem::path manual = programFolder() / "help" / "index.html";
    if (!std::filesystem::exists(manual)) {
        warning(msgText(2347) + manual.string());
        return;
    }
    // The manual is shown by the program itself: a desktop without a web browser (or
    // without a launcher for one) still has help.
    auto* window = findChild<HelpWindow*>();
    if (!window)
        window = new HelpWindow(manual, this);
    window->show();
    window->raise();
    window->activateWindow();
}

void MRD_Editor::openWorkedExample()
{
    const auto folder = chooseDirectory(settings().projectDirectory, this);
    if (!folder)
        return;
    if (offerToWriteExampleJob(*folder))
        openBestand((*folder / kExampleMeasurement).string());
}

void MRD_Editor::showAbout()
{
    MRD_Start about(this, MRD_Start::Mode::About);
    about.exec();
}

} // namespace meridan::editor
