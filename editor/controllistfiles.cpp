/*
 * Opens a .cfp or .chp record file, or the open document's coordinates, as a ControlListRequest
 * and hands it to startControlList, which shows the list. For a file, the editor is reset and
 * titled with the file name before the list runs, and it gets the bare program caption back
 * afterwards, so no document stays open.
 */
#include "editor/controllistfiles.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "editor/mrd_editor.h"
#include "editor/startup.h"
#include "reduction/controllist.h"

namespace meridan::editor {

namespace {
constexpr int kMsgErrorOpening = 610; // "Error in opening "
constexpr int kMsgOpened = 630;
} // namespace

bool openControlListFile(MRD_Editor& editor, const std::string& fileName)
{
    if (!editor.savePrompt())
        return false;
    // A read failure returns false without a message here; a readable file with no records is
    // reported both as a warning and in the log.
    RecordFile<CChp> file = readChpRecords(fileName);
    if (!file.ok)
        return false;
    if (file.records.empty()) {
        warning(msgText(kMsgErrorOpening) + fileName);
        logLine(msgText(kMsgErrorOpening) + fileName);
        return false;
    }
    editor.reset();
    editor.setWindowTitle(QString::fromStdString(fileName + " - " + programCaption()));
    logLine(msgText(kMsgOpened) + fileName);
    editor.addRecentFile(fileName);

    ControlListRequest request;
    // Only the .chp extension gives benchmarks; any other name, .cfp included, gives stations.
    request.kind = hasExtension(fileName, ".chp") ? ControlListKind::Benchmarks : ControlListKind::Stations;
    request.records = std::move(file.records);
    // The file is both where the list saves and the document the request names.
    request.target = fileName;
    request.document = fileName;
    startControlList(request);
    editor.setWindowTitle(QString::fromStdString(programCaption()));
    return true;
}

bool saveCoordinatesAsControlStations(MRD_Editor& editor, const std::filesystem::path& path)
{
    ControlListRequest request;
    request.kind = ControlListKind::Stations;
    request.records = cooToChp(editor.readCooFromGrid());
    request.target = path;
    request.document = editor.getGeopendbestand();
    return startControlList(request);
}

} // namespace meridan::editor
