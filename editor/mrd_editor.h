#pragma once
// MRD_Editor: the main window and the owner of the one open document (a measurement,
// calculation or coordinate file shown in the grid). It opens and saves documents, offers
// the row commands, search and the menus, and is the door through which the other
// subsystems read the open document and give rows back.
//
// Other subsystems add their commands with addMenuAction / addImportAction and read or
// replace the document with the operations below; they never hold the document.
//
// The definitions are in files by concern, editor/mrd_editor*.cpp (listed at the top of
// mrd_editor.cpp); a new menu gets files of its own, installed as importmenu.* is.

#include "editor/documentgrid.h"

#ifndef Q_MOC_RUN
#include "core/documentguard.h"
#endif

#include <QMainWindow>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QUndoStack;

namespace meridan {
class CProjectSettings;
}

namespace meridan::editor {

class clsGridEdit;
class GridModel;
class GridView;
class ProjectDataDialog;
class SettingsDialog;

class MRD_Editor final : public QMainWindow {
    Q_OBJECT

public:
    // The menus of the window, left to right.
    enum class Menu { File, Edit, Measurement, Calculation, Coordinates, Tools, Options, Help };
    // The Tools menu's submenus, in their order (the fits and the axis swaps follow).
    enum class ToolsGroup { Intersections, Curves, Selection, Transformations };

    explicit MRD_Editor(QWidget* parent = nullptr);
    ~MRD_Editor() override;

    // Start-up after the catalogue and the program log: the grid controller, reset, the
    // window shown, the start screen, the settings (insisting on a project directory), the
    // recent files, the file named on the command line. `arguments` are the program's
    // arguments without the program name.
    // False when the user chose to quit before the program could start (no project
    // directory): the caller ends the program.
    bool startUp(const QStringList& arguments, bool withStartScreen = true);

    // ----- The document
    DocumentKind kind() const { return kind_; }
    // "mes", "cal", "coo", or empty when no document is open.
    std::string bestandsformaat() const { return kindTag(kind_); }
    std::string getGeopendbestand() const { return fileName_; }
    std::string getProject() const;
    std::string getCfpFile() const;
    std::string getChpFile() const;
    bool isGps() const;
    bool isDirty() const;
    void setDirty(bool dirty);
    // The header of the open measurement or calculation (the project data).
    CProjectSettings& projectData() { return *projectData_; }
    int errorcells() const;

    // Opens a file by its extension: mes, cal, coo as documents, *log in the report window.
    bool openBestand(const std::string& fileName);
    void newCoordinates();
    void newMeasurement();
    bool save();
    bool saveAs();
    // Before another document replaces this one: false when the user cancelled or the
    // save failed.
    bool savePrompt();
    void reset();
    bool appendCal(const std::string& fileName);
    bool appendCoo(const std::string& fileName);

    // ----- Reading and writing the grid
    std::vector<CMes> readMesFromGrid();
    std::vector<CCal> readCalFromGrid();
    std::vector<CCoo> readCooFromGrid();
    std::vector<CCoo> getCoo() { return readCooFromGrid(); }
    // Replaces the coordinate records and refills the grid (not undoable: the undo history
    // is cleared); the document becomes dirty.
    void setCoo(const std::vector<CCoo>& records);
    // Replaces the rows of a calculation (after a computation gave rows back).
    void setCal(const std::vector<CCal>& records);
    // Copies of the records of a coordinate or calculation document, as last loaded or saved.
    std::vector<CCooCal> getCooCalCopy() const;
    struct PointArrays {
        std::vector<int> puntnrs;
        std::vector<double> xs, ys, zs;
        int count() const { return static_cast<int>(puntnrs.size()); }
    };
    PointArrays readCooIntoArrays(bool onlySelected, bool includeDisabled) const;
    void setGridCell(int row, int col);
    // Station highlight of one grid row, or of every row for -1.
    void updateHighlights(int row);
    // Before a computation: false (after message 670 and with the first invalid cell
    // selected) when the grid holds invalid values.
    bool controleerOngeldigeWaarden();
    // Before a profile drawing: every enabled row with positioning code 82 or 83 has a
    // numeric layer code.
    bool controleerOngeldigeWaardenPro();
    // 1: a cell is being edited; 2: no document; 3: a document is shown.
    void SetMenuToolbarEnabled(int state);
    int menuState() const { return menuState_; }

    // ----- Commands (the menu items call these)
    void insertRow();
    void copyRow();
    void pasteRow();
    void toggleRows();
    void deleteRows();
    void selectAll();
    void selectDisabled();
    void invertSelection();
    void search();
    // Searches `value` in column `field` (-1: all columns), down or up from the current cell.
    bool searchFor(const std::string& value, int field, bool down);
    void searchAgain();
    void appendFile();
    void swapFaces();     // F11
    void swapAxes(int first, int second);
    void openSettings();
    void openProjectData();
    // File > Print... (Ctrl+P): the grid as a table after the printer choice; File > Print
    // Preview...: the same pages on screen; File > Print to PDF...: the same into a PDF file
    // chosen in a save dialog (mrd_editor_print.cpp).
    void afdrukken();
    void printPreview();
    void printToPdf();
    void showHelp();
    // Help > Open worked example: the example job written anew into a folder of the user's
    // choice (a copy already there is replaced only when the user says so), its
    // measurement then opened.
    void openWorkedExample();
    void showAbout();
    void openRecent(int index);
    // The open command and its five typed variants: 0 any, then mes, cal, cfp, chp, coo.
    void openWithDialog(int type);

    // ----- For other subsystems
    // Adds a command to a menu (the menu appears once it holds a command).
    QAction* addMenuAction(Menu menu, const QString& text, const QKeySequence& shortcut = {});
    // A command of the Tools menu, in its group's submenu.
    QAction* addToolsAction(ToolsGroup group, const QString& text);
    QMenu* toolsMenu(ToolsGroup group) const { return toolsGroups_[static_cast<int>(group)]; }
    QMenu* menu(Menu menu) const;
    // Adds an import command at the top of the File menu.
    QAction* addImportAction(const QString& text, const QKeySequence& shortcut = {});
    // The recent files, most recent first.
    const std::array<std::string, 4>& recentFiles() const { return recent_; }
    void addRecentFile(const std::string& fileName);
    void setStatusText(const std::string& text);

    clsGridEdit& gridEditor() { return *gridEdit_; }
    GridModel& gridModel() { return *model_; }
    GridView* grid() const { return view_; }
    QUndoStack* undoStack() const { return undo_; }
    QLabel* statusPanel(int number) const { return panels_[static_cast<std::size_t>(number - 1)]; }
    QAction* action(const QString& objectName) const;

signals:
    // The document changed kind, was opened, closed or saved; menus of other subsystems
    // can update their items.
    void documentStateChanged();
    void menuStateChanged(int state);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void setCaptions();
    void fillRecentMenu();
    void updateCaption();
    void updateRowPanel();
    void updateKindPanels();
    bool loadDocument(const std::filesystem::path& path, DocumentKind kind);
    // The open document guarded against other writers (mrd_editor_guard.cpp).
    bool mayOpenHeldDocument(const std::filesystem::path& path);
    void guardDocument(const std::filesystem::path& path);
    void unguardDocument();
    enum class SaveOverChange { Write, Reload, SaveAs, Cancel };
    SaveOverChange askBeforeSavingOverAChange();
    bool reloadFromDisk();
    void setUpGrid(DocumentKind kind, bool gps);
    // A new document of one row, unchanged, ready for typing.
    void showNewDocument(DocumentKind kind, bool gps, const std::vector<std::string>& firstRow);
    void fillMes(const std::vector<CMes>& records);
    void fillCal(const std::vector<CCal>& records);
    void fillCoo(const std::vector<CCoo>& records);
    // Grid rows of records, validated as filling does, numbered from `firstRow`.
    template <typename Record, typename Cells>
    std::vector<GridRow> buildRows(const std::vector<Record>& records, Cells cells, int firstRow);
    bool writeDocument(const std::filesystem::path& path, DocumentKind kind);
    bool saveCooAs(const std::filesystem::path& path, int type);
    bool appendRows(std::vector<GridRow> rows);
    void clearUndo();
    void onCellEdited(int row, int col);
    void onEditingChanged(bool editing);
    void loadRecentFiles();
    void printGrid();

    GridModel* model_ = nullptr;
    clsGridEdit* gridEdit_ = nullptr;
    GridView* view_ = nullptr;
    QUndoStack* undo_ = nullptr;
    std::unique_ptr<CProjectSettings> projectData_;
    SettingsDialog* settingsDialog_ = nullptr;
    ProjectDataDialog* projectDialog_ = nullptr;

    DocumentKind kind_ = DocumentKind::None;
    std::string fileName_;
    bool extraDirty_ = false; // a change outside the undo history (project data, refill)
    std::vector<CMes> mes_;
    std::vector<CCal> cal_;
    std::vector<CCoo> coo_;
    std::vector<CAttr> attr_;
    bool attrLoaded_ = false;
    std::optional<DocumentLock> lock_;
    FileStamp diskStamp_; // the document's file as last read or written here
    std::string copiedRow_;
    std::string searchValue_;
    int searchField_ = -1;
    bool searchDown_ = true;
    bool searchSet_ = false;
    int menuState_ = 2;
    std::array<std::string, 4> recent_;

    std::array<QLabel*, 4> panels_{};
    QMenu* menus_[8] = {};
    QMenu* newMenu_ = nullptr;
    QMenu* swapMenu_ = nullptr;
    std::array<QMenu*, 4> toolsGroups_{};
    QAction* importSeparator_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::array<QAction*, 4> recentActions_{};
    QToolButton* openButton_ = nullptr;
};

} // namespace meridan::editor
