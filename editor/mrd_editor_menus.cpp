// The main window's actions, menus, toolbar and captions, which commands are on in which
// state, and the recent files of the File menu.

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/mrd_editor_internal.h"

#include "core/catalogue.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "editor/gridedit.h"
#include "editor/keyletters.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

namespace meridan::editor {

using mainwindow::lowerCase;

// A throwing load is caught and logged, and `recent_` then keeps its previous contents. The menu
// is filled in either case.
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

// Each action is a child of the window with an object name, so `action(name)` finds it through
// `findChild`. The texts are set later by `setCaptions`, so this must run before `buildMenus` and
// `setCaptions`.
void MRD_Editor::buildActions()
{
    // A shortcut is set only when one is given. Every action, with or without a shortcut, is
    // connected to its slot.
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
    make("print", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { afdrukken(); });
    make("printPreview", {}, [this] { printPreview(); });
    make("printToPdf", {}, [this] { printToPdf(); });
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
    // Undo and redo do nothing while a cell is being edited.
    make("undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { if (!gridEdit_->isEditing()) undo_->undo(); });
    make("redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { if (!gridEdit_->isEditing()) undo_->redo(); });
    make("settings", {}, [this] { openSettings(); });
    make("help", QKeySequence(Qt::Key_F1), [this] { showHelp(); });
    make("openExample", {}, [this] { openWorkedExample(); });
    make("about", {}, [this] { showAbout(); });
    make("swapXY", {}, [this] { swapAxes(1, 2); });
    make("swapXZ", {}, [this] { swapAxes(1, 3); });
    make("swapYZ", {}, [this] { swapAxes(2, 3); });
    // Example: i = 0 gives the action "recent1", which calls `openRecent(0)`. The index is
    // captured by value for each action.
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        recentActions_[i] = make(QStringLiteral("recent%1").arg(i + 1).toLatin1().constData(), {},
                                 [this, i] { openRecent(static_cast<int>(i)); });
    }
}

void MRD_Editor::buildMenus()
{
    // Eight top-level menus start out untitled; `setCaptions` gives them titles by the same index.
    for (int m = 0; m < 8; ++m)
        menus_[m] = menuBar()->addMenu(QString());
    QMenu* file = menus_[static_cast<int>(Menu::File)];
    // The first item of the File menu is a hidden separator. `addImportAction` inserts above it
    // and shows it.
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
    file->addAction(action("print"));
    file->addAction(action("printPreview"));
    file->addAction(action("printToPdf"));
    file->addSeparator();
    file->addAction(action("projectData"));
    // Whether this separator is visible is decided by `fillRecentMenu`.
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

    // Each Tools group stays hidden until `addToolsAction` puts a command into it.
    for (QMenu*& group : toolsGroups_) {
        group = menus_[static_cast<int>(Menu::Tools)]->addMenu(QString());
        group->menuAction()->setVisible(false); // until a command comes in
    }
    swapMenu_ = menus_[static_cast<int>(Menu::Tools)]->addMenu(QString());
    swapMenu_->addAction(action("swapXY"));
    swapMenu_->addAction(action("swapXZ"));
    swapMenu_->addAction(action("swapYZ"));

    menus_[static_cast<int>(Menu::Options)]->addAction(action("settings"));
    menus_[static_cast<int>(Menu::Help)]->addAction(action("help"));
    menus_[static_cast<int>(Menu::Help)]->addAction(action("openExample"));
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
    // A click runs "open"; the arrow opens a menu of the three typed opens.
    openButton_->setPopupMode(QToolButton::MenuButtonPopup);
    openButton_->setDefaultAction(action("open"));
    auto* typed = new QMenu(openButton_);
    for (const char* name : {"openMes", "openCal", "openCoo"})
        typed->addAction(action(name));
    openButton_->setMenu(typed);
    bar->addWidget(openButton_);
    bar->addAction(action("save"));
    bar->addAction(action("print"));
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
        {"help", 2336}, {"openExample", 6450}, {"about", 2337}, {"swapXY", 2338}, {"swapXZ", 2339}, {"swapYZ", 2340}};
    // A name with no matching action is skipped.
    for (const auto& [name, id] : captions)
        if (QAction* a = action(name))
            a->setText(catalogueText(id));
    // The menu titles follow the order of `menus_`.
    const int menuCaptions[8] = {2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308};
    for (int m = 0; m < 8; ++m)
        menus_[m]->setTitle(catalogueText(menuCaptions[m]));
    newMenu_->setTitle(catalogueText(2315));
    swapMenu_->setTitle(catalogueText(2341));
    const int groupCaptions[] = {6460, 6461, 6462, 6463}; // "&Intersections and distances", "&Curves and surfaces", ...
    for (std::size_t g = 0; g < toolsGroups_.size(); ++g)
        toolsGroups_[g]->setTitle(catalogueText(groupCaptions[g]));
    action("open")->setToolTip(catalogueText(2342));
    action("save")->setToolTip(catalogueText(2343));
    // The three print actions take their texts here rather than from the table above.
    action("print")->setText(catalogueText(17));
    action("print")->setToolTip(catalogueText(6003));
    action("printPreview")->setText(catalogueText(6005));
    action("printToPdf")->setText(catalogueText(6001));
    action("search")->setToolTip(catalogueText(2344));
    // The recent entries get their numbered texts again.
    fillRecentMenu();
    giveKeyLetters(menuBar()); // the captions came back with the catalogue's own letters
}

QMenu* MRD_Editor::menu(Menu which) const { return menus_[static_cast<int>(which)]; }

// After showing the menu, the stored `menuState_` is applied again, so the menus' enabled states
// match the current state.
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

// Shows both the group and the Tools menu itself, since both may still be hidden.
QAction* MRD_Editor::addToolsAction(ToolsGroup group, const QString& text)
{
    QMenu* m = toolsMenu(group);
    QAction* a = m->addAction(text);
    m->menuAction()->setVisible(true);
    menu(Menu::Tools)->menuAction()->setVisible(true);
    SetMenuToolbarEnabled(menuState_);
    return a;
}

// Each import action is inserted just above the import separator, so imports appear in the order
// they were added, at the top of the File menu. The current menu state is not applied again here.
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

// Expects `recentActions_` to have at least as many entries as `recent_`. Empty entries are
// hidden, and the separator shows only if some entry is set. The "&N " prefix gives each entry its
// number as key letter.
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

// State 1 is cell editing, 2 is no document and 3 is an open document, as chosen in
// `onEditingChanged`. Everything document-specific is switched off first, then state 3 switches on
// what fits the kind. Example: a Mes document enables save and search, the Measurement menu,
// project data and copy row, while row on/off stays off.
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
                             "saveAs", "print", "printPreview", "printToPdf", "insertRow", "deleteRow", "search",
                             "appendFile", "undo", "redo", "swapXY", "swapXZ", "swapYZ"})
        enable(name, false);
    // While a cell is being edited, File, Options, Help and both open controls are off. Edit is on
    // only in state 3.
    const bool editing = state == 1;
    enableMenu(Menu::File, !editing);
    enableMenu(Menu::Options, !editing);
    enableMenu(Menu::Help, !editing);
    enableMenu(Menu::Edit, state == 3);
    enable("open", !editing);
    openButton_->setEnabled(!editing);

    if (state == 3) {
        for (const char* name : {"save", "saveAs", "print", "printPreview", "printToPdf", "insertRow", "deleteRow",
                                 "search"})
            enable(name, true);
        // Search again needs an earlier search, and paste needs a copied row.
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
    // Key letters are given again after the enabled states change.
    giveKeyLetters(menuBar());
}

void MRD_Editor::onEditingChanged(bool editing)
{
    // The status text is cleared only when editing ends.
    if (!editing)
        setStatusText(""); // a refusal's reason goes with its edit
    SetMenuToolbarEnabled(editing ? 1 : (kind_ == DocumentKind::None ? 2 : 3));
}

// The column is ignored: only that row's highlight is updated.
void MRD_Editor::onCellEdited(int row, int)
{
    updateHighlights(row);
    updateCaption();
}

// ---------------------------------------------------------------------------------------
// Recent files

void MRD_Editor::openRecent(int index)
{
    // An out-of-range index or an empty entry does nothing.
    if (index >= 0 && index < static_cast<int>(recent_.size()) && !recent_[static_cast<std::size_t>(index)].empty())
        openBestand(recent_[static_cast<std::size_t>(index)]);
}

// A case-insensitive match moves the existing entry to the front. Otherwise the last entry is
// dropped, which needs `recent_` to be non-empty. Example: [a,b,c,d] plus "C" gives [C,a,b,d];
// plus "e" gives [e,a,b,c].
void MRD_Editor::addRecentFile(const std::string& fileName)
{
    const std::string key = lowerCase(fileName);
    auto found = std::find_if(recent_.begin(), recent_.end(), [&](const std::string& f) { return lowerCase(f) == key; });
    if (found == recent_.end())
        found = recent_.end() - 1; // the oldest drops out
    std::rotate(recent_.begin(), found, found + 1);
    // The front entry takes the caller's spelling of the name.
    recent_.front() = fileName;
    // The list is saved at once, before the menu is refilled.
    saveRecentFiles(recent_);
    fillRecentMenu();
}

} // namespace meridan::editor
