// The main window's document: its state and status panels, opening, new documents,
// saving and the question before another document replaces it.

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/mrd_editor_internal.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/projectdata.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "editor/controllistfiles.h"
#include "editor/editorparts.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"

#include <QLabel>
#include <QUndoStack>

#include <algorithm>

namespace meridan::editor {
namespace {

using mainwindow::lowerCase;

// The text after the last ".", in lower case.
std::string extensionOf(const std::string& fileName)
{
    // Example: "Job.MES" gives "mes"; a name without any dot gives an empty string.
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : lowerCase(fileName.substr(dot + 1));
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // Used for the "log" suffix, so any extension ending in "log" matches.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Document state

bool MRD_Editor::isGps() const { return projectData_->GPS; }

// With no document, the editor is never dirty. Otherwise it is dirty through a change outside the
// undo history, or through an undo index away from the clean one. Undoing back to the saved state
// is therefore clean unless `extraDirty_` is set.
bool MRD_Editor::isDirty() const { return kind_ != DocumentKind::None && (extraDirty_ || !undo_->isClean()); }

void MRD_Editor::setDirty(bool dirty)
{
    extraDirty_ = dirty;
    // Clearing also makes the current undo index the clean one. Setting dirty leaves the undo
    // stack alone.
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
    // Example: "D:/job/a.mes - " followed by the program caption, and " *" after that when the
    // document is dirty.
    if (kind_ != DocumentKind::None && !fileName_.empty())
        caption = fileName_ + " - " + caption;
    if (isDirty())
        caption += " *";
    setWindowTitle(QString::fromStdString(caption));
}

void MRD_Editor::setStatusText(const std::string& text)
{
    panels_[0]->setText(QString::fromStdString(text));
    // The status panel is repainted at once, so the text is visible during a long synchronous load
    // or save that keeps the event loop from running.
    panels_[0]->repaint();
}

void MRD_Editor::updateRowPanel()
{
    if (kind_ == DocumentKind::None) {
        panels_[1]->clear();
        return;
    }
    // The text is the current row over the row count, e.g. "3/120".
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
        panels_[3]->setText(catalogueText(isGps() ? 1544 : 1543));
}

void MRD_Editor::clearUndo()
{
    undo_->clear();
    extraDirty_ = false;
}

void MRD_Editor::reset()
{
    // A cell still being edited receives an Escape before the grid is emptied.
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
    unguardDocument();
    for (QLabel* panel : panels_)
        panel->clear();
    // The project data of no document: the defaults of the settings.
    *projectData_ = newProjectData({}, todaysDate());
    // State 2 is "no document", which disables the document commands.
    SetMenuToolbarEnabled(2);
    updateCaption();
    logLine("Editor reset.");
    emit documentStateChanged();
}

bool MRD_Editor::savePrompt()
{
    if (!isDirty())
        return true;
    // Button 1 (Yes, the default) saves, and the answer depends on that save. Button 2 (No) drops
    // the changes. Cancel or closing the box returns false, and the caller keeps the current
    // document.
    switch (msg(msgText(501), MsgButtons::YesNoCancel, "", MsgIcon::Question, 1)) {
    case 1: return save();
    case 2: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------
// Opening

bool MRD_Editor::openBestand(const std::string& fileName)
{
    // A missing file is both shown and logged, and the current document stays open.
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
        // The save question comes before the guard check. If either one refuses, the current
        // document stays and the status text is cleared.
        if (!savePrompt() || !mayOpenHeldDocument(fileName)) {
            setStatusText("");
            return false;
        }
        // `loadDocument` already reset the editor before reading. The second `reset` after a
        // failure leaves the editor with no document instead of a half-filled grid.
        if (!loadDocument(fileName, kind)) {
            warning(msgText(610) + fileName);
            logLine(msgText(610) + fileName);
            reset();
            return false;
        }
        const auto dot = fileName.rfind('.');
        // `loadDocument` stored the path as given. The name is rebuilt here with the lower-case
        // extension, e.g. "Job.MES" becomes "Job.mes", which is what the caption and recent files
        // show.
        fileName_ = fileName.substr(0, dot + 1) + extension;
        opened = true;
    } else if (extension == "cfp" || extension == "chp") {
        // Control list files return here, so the menu state and `documentStateChanged` are left as
        // they were.
        return openControlListFile(*this, fileName); // edited in the list dialogs, not as a document
    } else if (endsWith(extension, "log")) {
        // Log files go to the report window through the free `openBestand` and do not replace the
        // document.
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
    // The row copied from the earlier document is dropped.
    copiedRow_.clear();
    SetMenuToolbarEnabled(3);
    updateRowPanel();
    emit documentStateChanged();
    return opened;
}

bool MRD_Editor::loadDocument(const std::filesystem::path& path, DocumentKind kind)
{
    // The busy pointer lasts for the whole load, until the function returns.
    BusyPointer busy;
    // When backups are switched on, the backup is made from the file before it is read.
    if (settings().backup)
        makeBackup(path);
    reset();
    setStatusText(msgText(562));
    // The header is read into a separate object. It replaces the project data only for a
    // measurement or calculation, after a successful read.
    auto fresh = std::make_unique<CProjectSettings>();
    fresh->reset();
    bool loaded = false;
    if (kind == DocumentKind::Mes) {
        auto file = readMesRecords(path, *fresh);
        // A file that reads without error but holds no records counts as a failure as well.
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
    // Only a measurement or calculation can be laid out as GPS, taken from the header just read.
    setUpGrid(kind, kind != DocumentKind::Coo && isGps());
    // This flag is true only while the rows are filled. After the fill it is false again for
    // whatever follows.
    gridEdit_->ongeldigeWaardenToestaan = true;
    if (kind == DocumentKind::Mes)
        fillMes(mes_);
    else if (kind == DocumentKind::Cal)
        fillCal(cal_);
    else
        fillCoo(coo_);
    gridEdit_->ongeldigeWaardenToestaan = false;
    view_->show();
    // Clearing after the fill keeps the fill out of the undo history and leaves the loaded
    // document clean.
    clearUndo();
    // The guard is set only after a complete load, so a failed load holds nothing.
    guardDocument(path);
    setGridCell(1, 1);
    setStatusText("");
    updateKindPanels();
    updateCaption();
    // A non-GPS calculation whose header read no line scale gets this information once, on
    // opening.
    if (kind == DocumentKind::Cal && !isGps() && !projectData_->LijnvergrotingIngelezen)
        information(msgText(186));
    return true;
}

void MRD_Editor::openWithDialog(int type)
{
    struct Dialog { int title; int filter; };
    // The table is indexed by `type` in the order any, mes, cal, cfp, chp, coo. For example, type
    // 2 (cal) uses title 647 and filter 1520.
    static const Dialog dialogs[] = {{562, 1518}, {651, 1521}, {647, 1520}, {636, 1517}, {643, 1519}, {655, 1522}};
    // A type outside 0..5 is ignored, so the table is never read out of range.
    if (type < 0 || type > 5)
        return;
    FileDialogRequest request;
    request.title = msgText(dialogs[type].title);
    request.filter = msgText(dialogs[type].filter);
    request.proposed = settings().projectDirectory;
    // A cancelled dialog opens nothing.
    if (const auto choice = host().chooseOpenFile(request))
        openBestand(choice->path.string());
}

// ---------------------------------------------------------------------------------------
// New documents

void MRD_Editor::newCoordinates()
{
    if (!savePrompt())
        return;
    reset();
    // A name in angle brackets marks a document without a file. `save` sends it to `saveAs`.
    fileName_ = "<" + msgText(11) + ">";
    kind_ = DocumentKind::Coo;
    // The new coordinate document starts with one row of five cells.
    showNewDocument(DocumentKind::Coo, false, {"0", "0", "0", "0", ""});
}

void MRD_Editor::newMeasurement()
{
    if (!savePrompt())
        return;
    reset();
    fileName_ = "<Nieuwe Meting>";
    kind_ = DocumentKind::Mes;
    // A new measurement starts as GPS with its format line counted as read, and its grid is laid
    // out for GPS.
    projectData_->GPS = true;
    projectData_->FormaatRegelIngelezen = true;
    showNewDocument(DocumentKind::Mes, true, {"1", "99", "00", "85", "0", "0", "0", "0", "0"});
}

void MRD_Editor::showNewDocument(DocumentKind kind, bool gps, const std::vector<std::string>& firstRow)
{
    setUpGrid(kind, gps);
    model_->resetRows({gridEdit_->buildRow(1, firstRow)});
    view_->show();
    setGridCell(1, 0);
    // An untouched new document is clean, so replacing it asks nothing.
    setDirty(false);
    updateKindPanels();
    SetMenuToolbarEnabled(3);
    emit documentStateChanged();
}

// ---------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------
// Saving

bool MRD_Editor::writeDocument(const std::filesystem::path& path, DocumentKind kind)
{
    BusyPointer busy;
    bool written = false;
    // In each branch the records are read from the grid first. The kept copy is replaced only when
    // the write succeeds, so a failed save leaves the copy as last loaded or saved.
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
        // The attribute file is written only when attributes are held. If it fails, the whole save
        // counts as failed.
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
    // A document without a file is saved through the save dialog.
    if (fileName_.front() == '<')
        return saveAs();
    switch (askBeforeSavingOverAChange()) {
    case SaveOverChange::Write: break;
    // Choosing to reload loses the grid's changes and reports the save as not done.
    case SaveOverChange::Reload: reloadFromDisk(); return false;
    case SaveOverChange::SaveAs: return saveAs();
    case SaveOverChange::Cancel: return false;
    }
    if (!writeDocument(fileName_, kind_)) {
        warning(msgText(502) + fileName_);
        logLine(msgText(502) + fileName_);
        return false;
    }
    // The guard is renewed so that the stamp matches the file just written.
    guardDocument(fileName_);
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
    // An unsaved document is offered the project directory; otherwise its current path is offered.
    request.proposed = fileName_.empty() || fileName_.front() == '<' ? settings().projectDirectory
                                                                      : std::filesystem::path(fileName_);
    const auto choice = host().chooseSaveFile(request);
    if (!choice)
        return false;
    std::filesystem::path path = choice->path;
    // The file type chosen in the dialog matters only for coordinates. For the other kinds it is
    // taken as 1.
    int type = kind_ == DocumentKind::Coo ? choice->type : 1;
    // A name typed without an extension gets the one of the chosen file type.
    static const char* cooExtensions[] = {".coo", ".cfp", ".chp", ".csv"};
    if (!path.has_extension())
        path += kind_ == DocumentKind::Mes ? ".mes" : kind_ == DocumentKind::Cal ? ".cal" : cooExtensions[std::clamp(type, 1, 4) - 1];
    // Saving coordinates as a type other than 1 writes a copy: the document keeps its name, its
    // guard and its dirty state.
    if (kind_ == DocumentKind::Coo && type != 1)
        return saveCooAs(path, type);
    // Attributes not yet read are read from the old name's attribute file now, so `writeDocument`
    // writes them under the new name.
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
    // The name, the guard and the recent files change only after a successful write.
    fileName_ = path.string();
    guardDocument(path);
    setDirty(false);
    addRecentFile(fileName_);
    emit documentStateChanged();
    return true;
}

bool MRD_Editor::saveCooAs(const std::filesystem::path& path, int type)
{
    // Type 2 is handed over whole, including its own messages.
    if (type == 2)
        return saveCoordinatesAsControlStations(*this, path);
    BusyPointer busy;
    const auto records = readCooFromGrid();
    // Type 3 is converted to control points and written as such. Any other type reaching here is
    // written as CSV.
    const bool written = type == 3 ? writeChpRecords(path, cooToChp(records)) : writeCooCsv(path, records);
    if (!written) {
        warning(msgText(502) + path.string());
        logLine(msgText(502) + path.string());
        return false;
    }
    // The information message is shown only after a control point file is written.
    if (type == 3)
        information(msgText(1639));
    return true;
}

} // namespace meridan::editor
