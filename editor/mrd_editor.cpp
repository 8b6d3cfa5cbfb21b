#include "editor/mrd_editor.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/projectdata.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "core/version.h"
#include "editor/controllistfiles.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"
#include "editor/helpwindow.h"
#include "editor/projectdatadialog.h"
#include "editor/rangedialog.h"
#include "editor/searchdialog.h"
#include "editor/editorparts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

namespace meridan::editor {
namespace {

constexpr int kMsgRowsNamed = 3900; // "Rows: "

QString qtext(int id) { return QString::fromStdString(msgText(id)); }

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The text after the last ".", in lower case.
std::string extensionOf(const std::string& fileName)
{
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : lowerCase(fileName.substr(dot + 1));
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Files of more rows than this show a progress bar while the grid fills.
constexpr std::size_t kProgressRows = 100000;

} // namespace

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
        if (!ensureProjectDirectory(*settingsDialog_)) {
            close();
            return false;
        }
        loadRecentFiles();
        if (!arguments.isEmpty() && !arguments.front().isEmpty())
            openBestand(arguments.front().toStdString());
        logLine(msgText(542));
    } catch (const std::exception& failure) {
        reportStartupFailure(failure, "MRD_Editor");
    }
    setCaptions();
    return true;
}

void MRD_Editor::loadRecentFiles()
{
    try {
        recent_ = meridan::loadRecentFiles();
        logLine(msgText(492));
    } catch (const std::exception&) {
        logLine(msgText(491));
    }
    fillRecentMenu();
    logLine(msgText(521));
}

// ---------------------------------------------------------------------------------------
// Actions, menus and captions

QAction* MRD_Editor::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

void MRD_Editor::buildActions()
{
    auto make = [this](const char* name, const QKeySequence& shortcut, auto slot) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    make("open", QKeySequence::Open, [this] { openWithDialog(0); });
    make("openMes", {}, [this] { openWithDialog(1); });
    make("openCal", {}, [this] { openWithDialog(2); });
    make("openCoo", {}, [this] { openWithDialog(5); });
    make("newMes", {}, [this] { newMeasurement(); });
    make("newCoo", {}, [this] { newCoordinates(); });
    make("save", QKeySequence::Save, [this] { save(); });
    make("saveAs", {}, [this] { saveAs(); });
    make("projectData", {}, [this] { openProjectData(); });
    make("exit", QKeySequence(Qt::ALT | Qt::Key_F4), [this] { close(); });
    make("insertRow", QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { insertRow(); });
    make("copyRow", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copyRow(); });
    make("pasteRow", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { pasteRow(); });
    make("rowOnOff", QKeySequence(Qt::CTRL | Qt::Key_U), [this] { toggleRows(); });
    make("deleteRow", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { deleteRows(); });
    make("selectAll", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { selectAll(); });
    make("selectDisabled", {}, [this] { selectDisabled(); });
    make("invertSelection", {}, [this] { invertSelection(); });
    make("search", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { search(); });
    make("searchAgain", QKeySequence(Qt::Key_F3), [this] { searchAgain(); });
    make("appendFile", {}, [this] { appendFile(); });
    make("undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { if (!gridEdit_->isEditing()) undo_->undo(); });
    make("redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { if (!gridEdit_->isEditing()) undo_->redo(); });
    make("settings", {}, [this] { openSettings(); });
    make("help", QKeySequence(Qt::Key_F1), [this] { showHelp(); });
    make("about", {}, [this] { showAbout(); });
    make("swapXY", {}, [this] { swapAxes(1, 2); });
    make("swapXZ", {}, [this] { swapAxes(1, 3); });
    make("swapYZ", {}, [this] { swapAxes(2, 3); });
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        recentActions_[i] = make(QStringLiteral("recent%1").arg(i + 1).toLatin1().constData(), {},
                                 [this, i] { openRecent(static_cast<int>(i)); });
    }
}

void MRD_Editor::buildMenus()
{
    for (int m = 0; m < 8; ++m)
        menus_[m] = menuBar()->addMenu(QString());
    QMenu* file = menus_[static_cast<int>(Menu::File)];
    importSeparator_ = file->addSeparator();
    importSeparator_->setVisible(false);
    file->addAction(action("open"));
    file->addAction(action("openMes"));
    file->addAction(action("openCal"));
    file->addAction(action("openCoo"));
    newMenu_ = file->addMenu(QString());
    newMenu_->addAction(action("newMes"));
    newMenu_->addAction(action("newCoo"));
    file->addSeparator();
    file->addAction(action("save"));
    file->addAction(action("saveAs"));
    file->addSeparator();
    file->addAction(action("projectData"));
    recentSeparator_ = file->addSeparator();
    for (QAction* recent : recentActions_)
        file->addAction(recent);
    file->addSeparator();
    file->addAction(action("exit"));

    QMenu* edit = menus_[static_cast<int>(Menu::Edit)];
    edit->addAction(action("undo"));
    edit->addAction(action("redo"));
    edit->addSeparator();
    for (const char* name : {"insertRow", "copyRow", "pasteRow", "rowOnOff", "deleteRow"})
        edit->addAction(action(name));
    edit->addSeparator();
    for (const char* name : {"selectAll", "selectDisabled", "invertSelection"})
        edit->addAction(action(name));
    edit->addSeparator();
    edit->addAction(action("search"));
    edit->addAction(action("searchAgain"));
    edit->addSeparator();
    edit->addAction(action("appendFile"));

    swapMenu_ = menus_[static_cast<int>(Menu::Tools)]->addMenu(QString());
    swapMenu_->addAction(action("swapXY"));
    swapMenu_->addAction(action("swapXZ"));
    swapMenu_->addAction(action("swapYZ"));

    menus_[static_cast<int>(Menu::Options)]->addAction(action("settings"));
    menus_[static_cast<int>(Menu::Help)]->addAction(action("help"));
    menus_[static_cast<int>(Menu::Help)]->addAction(action("about"));

    // A menu appears once it holds a command.
    for (QMenu* m : menus_)
        m->menuAction()->setVisible(!m->actions().isEmpty());
}

void MRD_Editor::buildToolBar()
{
    QToolBar* bar = addToolBar(QString());
    bar->setObjectName("toolbar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    openButton_ = new QToolButton(bar);
    openButton_->setObjectName("openButton");
    openButton_->setPopupMode(QToolButton::MenuButtonPopup);
    openButton_->setDefaultAction(action("open"));
    auto* typed = new QMenu(openButton_);
    for (const char* name : {"openMes", "openCal", "openCoo"})
        typed->addAction(action(name));
    openButton_->setMenu(typed);
    bar->addWidget(openButton_);
    bar->addAction(action("save"));
    bar->addAction(action("search"));
}

void MRD_Editor::setCaptions()
{
    const std::pair<const char*, int> captions[] = {
        {"open", 2309}, {"openMes", 2310}, {"openCal", 2311}, {"openCoo", 2314}, {"newMes", 2316},
        {"newCoo", 2317}, {"save", 2318}, {"saveAs", 2319}, {"projectData", 2320}, {"exit", 2321},
        {"insertRow", 2322}, {"copyRow", 2323}, {"pasteRow", 2324}, {"rowOnOff", 2325}, {"deleteRow", 2326},
        {"selectAll", 2327}, {"selectDisabled", 2328}, {"invertSelection", 2329}, {"search", 2330},
        {"searchAgain", 2331}, {"appendFile", 2332}, {"undo", 2333}, {"redo", 2334}, {"settings", 2335},
        {"help", 2336}, {"about", 2337}, {"swapXY", 2338}, {"swapXZ", 2339}, {"swapYZ", 2340}};
    for (const auto& [name, id] : captions)
        if (QAction* a = action(name))
            a->setText(qtext(id));
    const int menuCaptions[8] = {2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308};
    for (int m = 0; m < 8; ++m)
        menus_[m]->setTitle(qtext(menuCaptions[m]));
    newMenu_->setTitle(qtext(2315));
    swapMenu_->setTitle(qtext(2341));
    action("open")->setToolTip(qtext(2342));
    action("save")->setToolTip(qtext(2343));
    action("search")->setToolTip(qtext(2344));
    fillRecentMenu();
}

QMenu* MRD_Editor::menu(Menu which) const { return menus_[static_cast<int>(which)]; }

QAction* MRD_Editor::addMenuAction(Menu which, const QString& text, const QKeySequence& shortcut)
{
    QMenu* m = menu(which);
    QAction* a = m->addAction(text);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    m->menuAction()->setVisible(true);
    SetMenuToolbarEnabled(menuState_);
    return a;
}

QAction* MRD_Editor::addImportAction(const QString& text, const QKeySequence& shortcut)
{
    QMenu* file = menu(Menu::File);
    auto* a = new QAction(text, this);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    file->insertAction(importSeparator_, a);
    importSeparator_->setVisible(true);
    return a;
}

void MRD_Editor::fillRecentMenu()
{
    bool any = false;
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        const bool set = !recent_[i].empty();
        any = any || set;
        recentActions_[i]->setVisible(set);
        recentActions_[i]->setText(QStringLiteral("&%1 ").arg(i + 1) + QString::fromStdString(recent_[i]));
    }
    recentSeparator_->setVisible(any);
}

void MRD_Editor::SetMenuToolbarEnabled(int state)
{
    menuState_ = state;
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = action(name))
            a->setEnabled(on);
    };
    auto enableMenu = [this](Menu which, bool on) { menu(which)->menuAction()->setEnabled(on); };

    // The commands that state 2 (no document) switches off; state 1 keeps them off too.
    for (Menu m : {Menu::Measurement, Menu::Calculation, Menu::Coordinates, Menu::Tools})
        enableMenu(m, false);
    for (const char* name : {"projectData", "rowOnOff", "copyRow", "pasteRow", "selectDisabled", "searchAgain", "save",
                             "saveAs", "insertRow", "deleteRow", "search", "appendFile", "undo", "redo", "swapXY",
                             "swapXZ", "swapYZ"})
        enable(name, false);
    const bool editing = state == 1;
    enableMenu(Menu::File, !editing);
    enableMenu(Menu::Options, !editing);
    enableMenu(Menu::Help, !editing);
    enableMenu(Menu::Edit, state == 3);
    enable("open", !editing);
    openButton_->setEnabled(!editing);

    if (state == 3) {
        for (const char* name : {"save", "saveAs", "insertRow", "deleteRow", "search"})
            enable(name, true);
        enable("searchAgain", searchSet_);
        enable("pasteRow", !copiedRow_.empty());
        enable("undo", undo_->canUndo());
        enable("redo", undo_->canRedo());
        switch (kind_) {
        case DocumentKind::Coo:
            enableMenu(Menu::Coordinates, true);
            enableMenu(Menu::Tools, true);
            for (const char* name : {"appendFile", "rowOnOff", "swapXY", "swapXZ", "swapYZ"})
                enable(name, true);
            break;
        case DocumentKind::Mes:
            enableMenu(Menu::Measurement, true);
            enable("projectData", true);
            enable("copyRow", true);
            break;
        case DocumentKind::Cal:
            enableMenu(Menu::Calculation, true);
            for (const char* name : {"projectData", "rowOnOff", "copyRow", "selectDisabled", "appendFile"})
                enable(name, true);
            // With the GPS layout the Tools menu holds only the transformations, which
            // their own subsystem adds; the axis swaps stay off.
            enableMenu(Menu::Tools, isGps());
            break;
        case DocumentKind::None: break;
        }
    }
    emit menuStateChanged(state);
}

void MRD_Editor::onEditingChanged(bool editing)
{
    if (!editing)
        setStatusText(""); // a refusal's reason goes with its edit
    SetMenuToolbarEnabled(editing ? 1 : (kind_ == DocumentKind::None ? 2 : 3));
}

void MRD_Editor::onCellEdited(int row, int)
{
    updateHighlights(row);
    updateCaption();
}

// ---------------------------------------------------------------------------------------
// Document state

bool MRD_Editor::isGps() const { return projectData_->GPS; }

bool MRD_Editor::isDirty() const { return kind_ != DocumentKind::None && (extraDirty_ || !undo_->isClean()); }

void MRD_Editor::setDirty(bool dirty)
{
    extraDirty_ = dirty;
    if (!dirty)
        undo_->setClean();
    updateCaption();
}

int MRD_Editor::errorcells() const { return gridEdit_->errorcells(); }

std::string MRD_Editor::getProject() const { return meridan::getProject(fileName_); }
std::string MRD_Editor::getCfpFile() const { return meridan::getCfpFile(fileName_); }
std::string MRD_Editor::getChpFile() const { return meridan::getChpFile(fileName_); }

void MRD_Editor::updateCaption()
{
    std::string caption = programCaption();
    if (kind_ != DocumentKind::None && !fileName_.empty())
        caption = fileName_ + " - " + caption;
    if (isDirty())
        caption += " *";
    setWindowTitle(QString::fromStdString(caption));
}

void MRD_Editor::setStatusText(const std::string& text)
{
    panels_[0]->setText(QString::fromStdString(text));
    panels_[0]->repaint();
}

void MRD_Editor::updateRowPanel()
{
    if (kind_ == DocumentKind::None) {
        panels_[1]->clear();
        return;
    }
    panels_[1]->setText(QString::fromStdString(numberText(gridEdit_->row()) + "/" + numberText(gridEdit_->rowCount())));
}

void MRD_Editor::updateKindPanels()
{
    switch (kind_) {
    case DocumentKind::Mes: panels_[2]->setText("Mes"); break;
    case DocumentKind::Cal: panels_[2]->setText("Cal"); break;
    case DocumentKind::Coo: panels_[2]->setText("Coo"); break;
    case DocumentKind::None: panels_[2]->clear(); break;
    }
    // Total station or GPS is a property of observations; a coordinate list has neither.
    if (kind_ == DocumentKind::None || kind_ == DocumentKind::Coo)
        panels_[3]->clear();
    else
        panels_[3]->setText(qtext(isGps() ? 1544 : 1543));
}

void MRD_Editor::clearUndo()
{
    undo_->clear();
    extraDirty_ = false;
}

void MRD_Editor::reset()
{
    if (gridEdit_->isEditing())
        gridEdit_->cellKeyPress(kCharEscape);
    kind_ = DocumentKind::None;
    fileName_.clear();
    clearUndo();
    gridEdit_->standaardControle = true;
    gridEdit_->setTag("");
    model_->setHeaders({});
    gridEdit_->resetrows(1);
    view_->hide();
    mes_.clear();
    cal_.clear();
    coo_.clear();
    attr_.clear();
    attrLoaded_ = false;
    for (QLabel* panel : panels_)
        panel->clear();
    // The project data of no document: the defaults of the settings.
    *projectData_ = newProjectData({}, todaysDate());
    SetMenuToolbarEnabled(2);
    updateCaption();
    logLine("Editor reset.");
    emit documentStateChanged();
}

bool MRD_Editor::savePrompt()
{
    if (!isDirty())
        return true;
    switch (msg(msgText(501), MsgButtons::YesNoCancel, "", MsgIcon::Question, 1)) {
    case 1: return save();
    case 2: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------
// Filling the grid

void MRD_Editor::setUpGrid(DocumentKind kind, bool gps)
{
    const ColumnLayout layout = columnLayout(kind, gps);
    gridEdit_->setTag(kindTag(kind));
    gridEdit_->setGpsLayout(gps);
    model_->setHeaders(layout.headers);
    view_->setColumnWidthsTwips(layout.widthsTwips);
}

template <typename Record, typename Cells>
std::vector<GridRow> MRD_Editor::buildRows(const std::vector<Record>& records, Cells cells, int firstRow)
{
    std::unique_ptr<QProgressDialog> progress;
    if (records.size() >= kProgressRows && isVisible()) {
        progress = std::make_unique<QProgressDialog>(qtext(2346), QString(), 0, static_cast<int>(records.size()), this);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300);
    }
    const bool stations = kind_ == DocumentKind::Mes || kind_ == DocumentKind::Cal;
    std::vector<GridRow> rows;
    rows.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        GridRow row = gridEdit_->buildRow(firstRow + static_cast<int>(i), cells(records[i]));
        if constexpr (requires { records[i].enabled; })
            if (!records[i].enabled)
                row.state |= kRowDisabled;
        if (stations && isStationRow(row))
            row.state |= kRowStation;
        rows.push_back(std::move(row));
        if (progress && i % 20000 == 0)
            progress->setValue(static_cast<int>(i));
    }
    return rows;
}

void MRD_Editor::fillMes(const std::vector<CMes>& records)
{
    const bool gps = isGps();
    model_->resetRows(buildRows(records, [gps](const CMes& r) { return mesCells(r, gps); }, 1));
}

void MRD_Editor::fillCal(const std::vector<CCal>& records)
{
    const bool gps = isGps();
    model_->resetRows(buildRows(records, [gps](const CCal& r) { return calCells(r, gps); }, 1));
}

void MRD_Editor::fillCoo(const std::vector<CCoo>& records)
{
    model_->resetRows(buildRows(records, [](const CCoo& r) { return cooCells(r); }, 1));
}

void MRD_Editor::updateHighlights(int row)
{
    if (kind_ != DocumentKind::Mes && kind_ != DocumentKind::Cal)
        return;
    const int first = row < 0 ? 1 : row;
    const int last = row < 0 ? gridEdit_->rowCount() : row;
    for (int r = std::max(first, 1); r <= std::min(last, gridEdit_->rowCount()); ++r)
        gridEdit_->setrowstpl(r, isStationRow(model_->row(r - 1)));
}

// ---------------------------------------------------------------------------------------
// Opening

bool MRD_Editor::openBestand(const std::string& fileName)
{
    if (!std::filesystem::exists(fileName)) {
        warning(msgText(599) + fileName);
        logLine(msgText(599) + fileName);
        return false;
    }
    const std::string extension = extensionOf(fileName);
    bool opened = false;
    if (extension == "mes" || extension == "cal" || extension == "coo") {
        const DocumentKind kind = kindFromTag(extension);
        setStatusText(msgText(562));
        if (!savePrompt()) {
            setStatusText("");
            return false;
        }
        if (!loadDocument(fileName, kind)) {
            warning(msgText(610) + fileName);
            logLine(msgText(610) + fileName);
            reset();
            return false;
        }
        const auto dot = fileName.rfind('.');
        fileName_ = fileName.substr(0, dot + 1) + extension;
        opened = true;
    } else if (extension == "cfp" || extension == "chp") {
        return openControlListFile(*this, fileName); // edited in the list dialogs, not as a document
    } else if (endsWith(extension, "log")) {
        return meridan::editor::openBestand(this, fileName, fileName, true);
    } else {
        warning(msgText(607) + fileName);
        return false;
    }
    if (opened) {
        logLine(msgText(630) + fileName_);
        addRecentFile(fileName_);
        updateCaption();
    }
    copiedRow_.clear();
    SetMenuToolbarEnabled(3);
    updateRowPanel();
    emit documentStateChanged();
    return opened;
}

bool MRD_Editor::loadDocument(const std::filesystem::path& path, DocumentKind kind)
{
    BusyPointer busy;
    if (settings().backup)
        makeBackup(path);
    reset();
    setStatusText(msgText(562));
    auto fresh = std::make_unique<CProjectSettings>();
    fresh->reset();
    bool loaded = false;
    if (kind == DocumentKind::Mes) {
        auto file = readMesRecords(path, *fresh);
        loaded = file.ok && !file.records.empty();
        if (loaded)
            mes_ = std::move(file.records);
    } else if (kind == DocumentKind::Cal) {
        auto file = readCalRecords(path, *fresh);
        loaded = file.ok && !file.records.empty();
        if (loaded)
            cal_ = std::move(file.records);
    } else {
        auto file = readCooRecords(path);
        loaded = file.ok && !file.records.empty();
        if (loaded)
            coo_ = std::move(file.records);
    }
    if (!loaded) {
        setStatusText("");
        return false;
    }
    if (kind != DocumentKind::Coo)
        projectData_ = std::move(fresh);
    kind_ = kind;
    fileName_ = path.string();
    setUpGrid(kind, kind != DocumentKind::Coo && isGps());
    gridEdit_->ongeldigeWaardenToestaan = true;
    if (kind == DocumentKind::Mes)
        fillMes(mes_);
    else if (kind == DocumentKind::Cal)
        fillCal(cal_);
    else
        fillCoo(coo_);
    gridEdit_->ongeldigeWaardenToestaan = false;
    view_->show();
    clearUndo();
    setGridCell(1, 1);
    setStatusText("");
    updateKindPanels();
    updateCaption();
    if (kind == DocumentKind::Cal && !isGps() && !projectData_->LijnvergrotingIngelezen)
        information(msgText(186));
    return true;
}

void MRD_Editor::openWithDialog(int type)
{
    struct Dialog { int title; int filter; };
    static const Dialog dialogs[] = {{562, 1518}, {651, 1521}, {647, 1520}, {636, 1517}, {643, 1519}, {655, 1522}};
    if (type < 0 || type > 5)
        return;
    FileDialogRequest request;
    request.title = msgText(dialogs[type].title);
    request.filter = msgText(dialogs[type].filter);
    request.proposed = settings().projectDirectory;
    if (const auto choice = host().chooseOpenFile(request))
        openBestand(choice->path.string());
}

void MRD_Editor::openRecent(int index)
{
    if (index >= 0 && index < static_cast<int>(recent_.size()) && !recent_[static_cast<std::size_t>(index)].empty())
        openBestand(recent_[static_cast<std::size_t>(index)]);
}

void MRD_Editor::addRecentFile(const std::string& fileName)
{
    const std::string key = lowerCase(fileName);
    auto found = std::find_if(recent_.begin(), recent_.end(), [&](const std::string& f) { return lowerCase(f) == key; });
    if (found == recent_.end())
        found = recent_.end() - 1; // the oldest drops out
    std::rotate(recent_.begin(), found, found + 1);
    recent_.front() = fileName;
    saveRecentFiles(recent_);
    fillRecentMenu();
}

// ---------------------------------------------------------------------------------------
// New documents

void MRD_Editor::newCoordinates()
{
    if (!savePrompt())
        return;
    reset();
    fileName_ = "<" + msgText(11) + ">";
    kind_ = DocumentKind::Coo;
    setUpGrid(DocumentKind::Coo, false);
    model_->resetRows({gridEdit_->buildRow(1, {"0", "0", "0", "0", ""})});
    view_->show();
    setGridCell(1, 0);
    setDirty(false);
    updateKindPanels();
    SetMenuToolbarEnabled(3);
    emit documentStateChanged();
}

void MRD_Editor::newMeasurement()
{
    if (!savePrompt())
        return;
    reset();
    fileName_ = "<Nieuwe Meting>";
    kind_ = DocumentKind::Mes;
    projectData_->GPS = true;
    projectData_->FormaatRegelIngelezen = true;
    setUpGrid(DocumentKind::Mes, true);
    model_->resetRows({gridEdit_->buildRow(1, {"1", "99", "00", "85", "0", "0", "0", "0", "0"})});
    view_->show();
    setGridCell(1, 0);
    setDirty(false);
    updateKindPanels();
    SetMenuToolbarEnabled(3);
    emit documentStateChanged();
}

// ---------------------------------------------------------------------------------------
// Reading the grid back and saving

namespace {

// The records of the grid's rows, each read by `fromRow(row, record)` and numbered by its
// row; a row that does not read back is logged with the document kind.
template <typename Record, typename FromRow>
std::vector<Record> recordsFromGrid(const GridModel& model, const char* kind, FromRow fromRow)
{
    std::vector<Record> records(static_cast<std::size_t>(model.rows()));
    for (int r = 0; r < model.rows(); ++r) {
        Record& record = records[static_cast<std::size_t>(r)];
        if (!fromRow(model.row(r), record))
            logLine(std::string("Error reading .") + kind + " from grid, row" + std::to_string(r + 1));
        record.linenr = r + 1;
    }
    return records;
}

} // namespace

std::vector<CMes> MRD_Editor::readMesFromGrid()
{
    const bool gps = isGps();
    return recordsFromGrid<CMes>(*model_, "mes", [gps](const GridRow& row, CMes& r) { return mesFromRow(row, gps, r); });
}

std::vector<CCal> MRD_Editor::readCalFromGrid()
{
    const bool gps = isGps();
    return recordsFromGrid<CCal>(*model_, "cal", [gps](const GridRow& row, CCal& r) { return calFromRow(row, gps, r); });
}

std::vector<CCoo> MRD_Editor::readCooFromGrid()
{
    return recordsFromGrid<CCoo>(*model_, "coo", [](const GridRow& row, CCoo& r) { return cooFromRow(row, r); });
}

bool MRD_Editor::writeDocument(const std::filesystem::path& path, DocumentKind kind)
{
    BusyPointer busy;
    bool written = false;
    if (kind == DocumentKind::Mes) {
        auto records = readMesFromGrid();
        setStatusText(msgText(545));
        written = writeMesRecords(path, records, *projectData_);
        if (written)
            mes_ = std::move(records);
    } else if (kind == DocumentKind::Cal) {
        auto records = readCalFromGrid();
        setStatusText(msgText(545));
        written = writeCalRecords(path, records, *projectData_);
        if (written && !attr_.empty())
            written = writeAttrRecords(getAttrFile(path), attr_);
        if (written)
            cal_ = std::move(records);
    } else if (kind == DocumentKind::Coo) {
        auto records = readCooFromGrid();
        setStatusText(msgText(545));
        written = writeCooRecords(path, records);
        if (written)
            coo_ = std::move(records);
    }
    setStatusText("");
    return written;
}

bool MRD_Editor::save()
{
    if (kind_ == DocumentKind::None || fileName_.empty())
        return false;
    if (fileName_.front() == '<')
        return saveAs();
    if (!writeDocument(fileName_, kind_)) {
        warning(msgText(502) + fileName_);
        logLine(msgText(502) + fileName_);
        return false;
    }
    setDirty(false);
    emit documentStateChanged();
    return true;
}

bool MRD_Editor::saveAs()
{
    if (kind_ == DocumentKind::None)
        return false;
    FileDialogRequest request;
    request.title = msgText(660);
    request.filter = msgText(kind_ == DocumentKind::Mes ? 1523 : kind_ == DocumentKind::Cal ? 1508 : 1857);
    request.proposed = fileName_.empty() || fileName_.front() == '<' ? settings().projectDirectory
                                                                      : std::filesystem::path(fileName_);
    const auto choice = host().chooseSaveFile(request);
    if (!choice)
        return false;
    std::filesystem::path path = choice->path;
    int type = kind_ == DocumentKind::Coo ? choice->type : 1;
    // A name typed without an extension gets the one of the chosen file type.
    static const char* cooExtensions[] = {".coo", ".cfp", ".chp", ".csv"};
    if (!path.has_extension())
        path += kind_ == DocumentKind::Mes ? ".mes" : kind_ == DocumentKind::Cal ? ".cal" : cooExtensions[std::clamp(type, 1, 4) - 1];
    if (kind_ == DocumentKind::Coo && type != 1)
        return saveCooAs(path, type);
    if (kind_ == DocumentKind::Cal && !attrLoaded_ && fileName_.front() != '<') {
        // The attribute records go along to the new name.
        auto attributes = readAttrRecords(getAttrFile(fileName_));
        if (attributes.ok) {
            attr_ = std::move(attributes.records);
            attrLoaded_ = true;
        }
    }
    if (!writeDocument(path, kind_)) {
        warning(msgText(502) + path.string());
        logLine(msgText(502) + path.string());
        return false;
    }
    fileName_ = path.string();
    setDirty(false);
    addRecentFile(fileName_);
    emit documentStateChanged();
    return true;
}

bool MRD_Editor::saveCooAs(const std::filesystem::path& path, int type)
{
    if (type == 2)
        return saveCoordinatesAsControlStations(*this, path);
    BusyPointer busy;
    const auto records = readCooFromGrid();
    const bool written = type == 3 ? writeChpRecords(path, cooToChp(records)) : writeCooCsv(path, records);
    if (!written) {
        warning(msgText(502) + path.string());
        logLine(msgText(502) + path.string());
        return false;
    }
    if (type == 3)
        information(msgText(1639));
    return true;
}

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
// Replacing and reading the document for other subsystems

void MRD_Editor::setCoo(const std::vector<CCoo>& records)
{
    if (kind_ != DocumentKind::Coo)
        return;
    coo_ = records;
    gridEdit_->ongeldigeWaardenToestaan = true;
    fillCoo(coo_);
    gridEdit_->ongeldigeWaardenToestaan = false;
    clearUndo();
    setDirty(true);
    setGridCell(1, 0);
}

void MRD_Editor::setCal(const std::vector<CCal>& records)
{
    if (kind_ != DocumentKind::Cal)
        return;
    gridEdit_->ongeldigeWaardenToestaan = true;
    fillCal(records);
    gridEdit_->ongeldigeWaardenToestaan = false;
    clearUndo();
    setDirty(true);
    setGridCell(1, 1);
}

std::vector<CCooCal> MRD_Editor::getCooCalCopy() const
{
    std::vector<CCooCal> copies;
    if (kind_ == DocumentKind::Coo) {
        copies.resize(coo_.size());
        for (std::size_t i = 0; i < coo_.size(); ++i)
            copies[i].setCoo(coo_[i]);
    } else if (kind_ == DocumentKind::Cal) {
        copies.resize(cal_.size());
        for (std::size_t i = 0; i < cal_.size(); ++i)
            copies[i].setCal(cal_[i]);
    }
    return copies;
}

MRD_Editor::PointArrays MRD_Editor::readCooIntoArrays(bool onlySelected, bool includeDisabled) const
{
    PointArrays points;
    for (int r = 0; r < model_->rows(); ++r) {
        const GridRow& row = model_->row(r);
        if (onlySelected && !(row.state & kRowSelected))
            continue;
        if (!includeDisabled && (row.state & kRowDisabled))
            continue;
        points.puntnrs.push_back(integerValue(row.cell(0)).value_or(0));
        points.xs.push_back(realValue(row.cell(1)).value_or(0));
        points.ys.push_back(realValue(row.cell(2)).value_or(0));
        points.zs.push_back(realValue(row.cell(3)).value_or(0));
    }
    return points;
}

void MRD_Editor::setGridCell(int row, int col)
{
    gridEdit_->setGridCell(row, col);
    updateRowPanel();
}

bool MRD_Editor::controleerOngeldigeWaarden()
{
    if (gridEdit_->errorcells() == 0)
        return true;
    warning(msgText(670));
    for (int r = 0; r < model_->rows(); ++r) {
        const std::uint32_t invalid = model_->row(r).invalid;
        if (invalid != 0) {
            setGridCell(r + 1, std::countr_zero(invalid));
            break;
        }
    }
    return false;
}

bool MRD_Editor::controleerOngeldigeWaardenPro()
{
    for (int r = 0; r < model_->rows(); ++r) {
        const GridRow& row = model_->row(r);
        if (row.state & kRowDisabled)
            continue;
        const std::string code = trimText(row.cell(3));
        if ((code == "82" || code == "83") && !isInteger(row.cell(2)))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Appending files

void MRD_Editor::appendFile()
{
    if (kind_ != DocumentKind::Cal && kind_ != DocumentKind::Coo)
        return;
    FileDialogRequest request;
    request.title = msgText(kind_ == DocumentKind::Cal ? 647 : 42);
    request.filter = msgText(kind_ == DocumentKind::Cal ? 1520 : 1522);
    request.proposed = settings().projectDirectory;
    while (const auto choice = host().chooseOpenFile(request)) {
        if (lowerCase(std::filesystem::absolute(choice->path).string()) ==
            lowerCase(std::filesystem::absolute(fileName_).string())) {
            warning(msgText(585));
            continue;
        }
        if (kind_ == DocumentKind::Cal)
            appendCal(choice->path.string());
        else
            appendCoo(choice->path.string());
        return;
    }
}

bool MRD_Editor::appendRows(std::vector<GridRow> rows)
{
    if (rows.empty())
        return false;
    gridEdit_->apply(new InsertRowsCommand(*model_, model_->rows(), std::move(rows), qtext(2332).remove('&')));
    updateRowPanel();
    return true;
}

bool MRD_Editor::appendCal(const std::string& fileName)
{
    if (kind_ != DocumentKind::Cal)
        return false;
    BusyPointer busy;
    if (!attrLoaded_) {
        auto own = readAttrRecords(getAttrFile(fileName_));
        if (!own.ok)
            return false;
        attr_ = std::move(own.records);
        attrLoaded_ = true;
    }
    CProjectSettings other;
    other.reset();
    auto file = readCalRecords(fileName, other);
    if (!file.ok || file.records.empty())
        return false;
    if (other.GPS != isGps()) {
        warning(msgText(587));
        return false;
    }
    if (other.LijnvergrotingIngelezen && projectData_->LijnvergrotingIngelezen &&
        other.lijnvergroting != projectData_->lijnvergroting)
        information(msgText(583));
    auto attributes = readAttrRecords(getAttrFile(fileName));
    if (!attributes.ok)
        return false;
    appendRecords<CAttr>(attr_, attributes.records);
    const bool gps = isGps();
    auto rows = buildRows(file.records, [gps](const CCal& r) { return calCells(r, gps); }, model_->rows() + 1);
    return appendRows(std::move(rows));
}

bool MRD_Editor::appendCoo(const std::string& fileName)
{
    if (kind_ != DocumentKind::Coo)
        return false;
    BusyPointer busy;
    auto file = readCooRecords(fileName);
    if (!file.ok || file.records.empty())
        return false;
    auto rows = buildRows(file.records, [](const CCoo& r) { return cooCells(r); }, model_->rows() + 1);
    return appendRows(std::move(rows));
}

// ---------------------------------------------------------------------------------------
// Row commands

void MRD_Editor::insertRow()
{
    const int row = gridEdit_->row();
    if (kind_ == DocumentKind::None || row < 1 || row > gridEdit_->rowCount())
        return;
    GridRow copy = model_->row(row - 1);
    copy.state &= static_cast<std::uint8_t>(~(kRowSelected | kRowDragged));
    gridEdit_->apply(new InsertRowsCommand(*model_, row - 1, {std::move(copy)}, qtext(2322).remove('&')));
    updateHighlights(row);
}

void MRD_Editor::copyRow()
{
    if (kind_ == DocumentKind::None)
        return;
    copiedRow_ = gridEdit_->rowText(gridEdit_->row());
    action("pasteRow")->setEnabled(true);
}

void MRD_Editor::pasteRow()
{
    const int row = gridEdit_->row();
    if (kind_ == DocumentKind::None || copiedRow_.empty() || row < 1)
        return;
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = copiedRow_.find('\t', start);
        cells.push_back(copiedRow_.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    // Stored as it was copied; a value that is invalid at its new place shows so.
    GridRow pasted = gridEdit_->buildRow(row, cells);
    gridEdit_->apply(new InsertRowsCommand(*model_, row - 1, {std::move(pasted)}, qtext(2324).remove('&')));
    updateHighlights(row);
}

void MRD_Editor::toggleRows()
{
    if (kind_ == DocumentKind::None)
        return;
    if (gridEdit_->getAantalGeselecteerd() == 0)
        gridEdit_->setactiverow(gridEdit_->row());
    gridEdit_->setselectiondisabled();
}

void MRD_Editor::deleteRows()
{
    if (kind_ == DocumentKind::None)
        return;
    std::vector<int> rows = gridEdit_->selectedRows();
    if (rows.size() <= 1)
        rows = {rows.empty() ? gridEdit_->row() : rows.front()};
    if (msg(msgText(1827) + "\n" + msgText(kMsgRowsNamed) + rowRangesText(rows), MsgButtons::YesNo, "",
            MsgIcon::Question, 2) != 1)
        return;
    if (gridEdit_->rowCount() < 2)
        return;
    gridEdit_->removeselection(gridEdit_->row());
    updateRowPanel();
}

void MRD_Editor::selectAll() { gridEdit_->SelectAll(); }

void MRD_Editor::selectDisabled() { gridEdit_->SelectAfgezet(); }

void MRD_Editor::invertSelection()
{
    const bool none = gridEdit_->getAantalGeselecteerd() == 0;
    gridEdit_->SelectieOmdraaien();
    if (none)
        gridEdit_->DeselectAll(), gridEdit_->setactiverow(gridEdit_->row());
}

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

// ---------------------------------------------------------------------------------------
// Face swap and axis swaps

void MRD_Editor::swapFaces()
{
    if (gridEdit_->isEditing())
        return;
    if (kind_ == DocumentKind::Mes && !isGps()) {
        const int range = getRange(this, msgText(1891));
        if (range == 0)
            return;
        std::vector<int> rows;
        if (range == 1) {
            for (int r : gridEdit_->selectedRows())
                rows.push_back(r - 1);
        } else {
            for (int r = 0; r < model_->rows(); ++r)
                rows.push_back(r);
        }
        std::vector<int> changed;
        std::vector<GridRow> after;
        for (int r : rows) {
            const GridRow& row = model_->row(r);
            const auto hz = realValue(row.cell(6));
            const auto v = realValue(row.cell(7));
            if (!hz || !v || !isReal(row.cell(6)) || !isReal(row.cell(7)))
                continue;
            double newHz = *hz + 200;
            if (newHz >= 400)
                newHz -= 400;
            std::vector<std::string> cells = row.cellList(model_->columns());
            cells[6] = fixedText(newHz, 4);
            cells[7] = fixedText(400 - *v, 4);
            GridRow swapped = gridEdit_->buildRow(r + 1, cells);
            swapped.state = row.state;
            changed.push_back(r);
            after.push_back(std::move(swapped));
        }
        if (!changed.empty())
            gridEdit_->apply(new ReplaceRowsCommand(*model_, std::move(changed), std::move(after), qtext(1891)));
    } else if (kind_ == DocumentKind::Cal && isGps()) {
        if (msg(msgText(2300), MsgButtons::YesNo, "", MsgIcon::Question, 1) == 1)
            swapAxes(8, 9);
    }
}

void MRD_Editor::swapAxes(int first, int second)
{
    if (kind_ == DocumentKind::None || gridEdit_->isEditing())
        return;
    std::vector<int> rows;
    std::vector<GridRow> after;
    rows.reserve(static_cast<std::size_t>(model_->rows()));
    after.reserve(static_cast<std::size_t>(model_->rows()));
    for (int r = 0; r < model_->rows(); ++r) {
        GridRow row = model_->row(r);
        const std::string a(row.cell(first));
        const std::string b(row.cell(second));
        row.setCell(first, b);
        row.setCell(second, a);
        const std::uint32_t bitA = row.invalid >> first & 1U;
        const std::uint32_t bitB = row.invalid >> second & 1U;
        row.invalid &= ~((1U << first) | (1U << second));
        row.invalid |= (bitA << second) | (bitB << first);
        rows.push_back(r);
        after.push_back(std::move(row));
    }
    gridEdit_->apply(new ReplaceRowsCommand(*model_, std::move(rows), std::move(after), qtext(2341).remove('&')));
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

void MRD_Editor::showAbout()
{
    MRD_Start about(this, MRD_Start::Mode::About);
    about.exec();
}

} // namespace meridan::editor
