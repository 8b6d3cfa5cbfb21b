#include "editor/profiledrawingmenu.h"

#include "editor/mrd_editor.h"

#include <QAction>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/projectdata.h"
#include "core/recordfiles.h"
#include "drawing/detailpoints.h"
#include "profiles/profilechecks.h"
#include "profiles/profiledrawing.h"
#include "reduction/leveltracks.h"
#endif

#include <algorithm>

namespace meridan::editor {
namespace {

constexpr int kCaption = 73; // "Export profile drawing..."

bool isCalculation(const MRD_Editor& editor) { return editor.bestandsformaat() == "cal"; }

std::vector<CCal> enabledRows(MRD_Editor& editor)
{
    std::vector<CCal> all = editor.readCalFromGrid();
    std::vector<CCal> enabled;
    for (const CCal* record : enabledCalRecords(all))
        enabled.push_back(*record);
    return enabled;
}

// The proposed drawing: the calculation's path with ".cal" replaced by "_profiles.dxf".
std::filesystem::path proposedDrawing(const std::string& calFile)
{
    std::string path = calFile;
    const std::size_t at = path.size() >= 4 ? path.size() - 4 : std::string::npos;
    if (at != std::string::npos && (path.compare(at, 4, ".cal") == 0 || path.compare(at, 4, ".CAL") == 0))
        path.erase(at);
    return path + msgText(595);
}

std::optional<std::vector<CChp>> readControlFile(const std::string& path)
{
    RecordFile<CChp> file = readChpRecords(path);
    if (!file.ok)
        return std::nullopt;
    return std::move(file.records);
}

// The 3D detail computation of the records with the project's control stations and
// benchmarks; nothing after a message.
std::optional<DetailPointResult> computedPoints(MRD_Editor& editor, const std::vector<CCal>& records)
{
    DetailPointOptions options;
    options.is3D = true;
    options.gps = editor.isGps();
    options.lineEnlargement = parseDouble(editor.projectData().lijnvergroting).value_or(0.0);
    std::vector<CChp> stations;
    if (std::any_of(records.begin(), records.end(), [](const CCal& r) { return r.rc == 35 || r.rc == 39; })) {
        auto cfp = readControlFile(editor.getCfpFile());
        if (!cfp)
            return std::nullopt;
        stations = std::move(*cfp);
    }
    options.controlStations = stations;
    std::vector<CChp> benchmarks;
    if (detailHeightsNeeded(records, options)) {
        auto chp = readControlFile(editor.getChpFile());
        if (!chp)
            return std::nullopt;
        benchmarks = std::move(*chp);
        if (!validateLevelTracks(records, stations, benchmarks, lineScale(editor.projectData().lijnvergroting)))
            return std::nullopt;
    }
    options.benchmarks = benchmarks;
    DetailPointResult result = computeDetailPoints(records, options);
    if (!result.ok())
        return std::nullopt;
    return result;
}

} // namespace

void installProfileDrawingMenu(MRD_Editor& editor)
{
    QAction* action = editor.addMenuAction(MRD_Editor::Menu::Calculation, QString::fromStdString(msgText(kCaption)));
    action->setObjectName(QStringLiteral("maakprofieltekening"));
    QObject::connect(action, &QAction::triggered, &editor, [&editor] { exportProfileDrawing(editor); });
    const auto update = [&editor, action] { action->setEnabled(isCalculation(editor) && editor.menuState() == 3); };
    QObject::connect(&editor, &MRD_Editor::documentStateChanged, action, update);
    QObject::connect(&editor, &MRD_Editor::menuStateChanged, action, update);
    update();
}

bool exportProfileDrawing(MRD_Editor& editor)
{
    if (!isCalculation(editor))
        return false;
    if (!editor.controleerOngeldigeWaardenPro()) {
        warning(msgText(1767));
        return false;
    }
    const std::vector<CCal> records = enabledRows(editor);
    if (records.empty()) {
        warning(msgText(719));
        return false;
    }
    FileDialogRequest request;
    request.title = msgText(597);
    request.filter = msgText(1509);
    request.proposed = proposedDrawing(editor.getGeopendbestand());
    const auto choice = host().chooseSaveFile(request);
    if (!choice || choice->path.empty())
        return false;

    if (!checkProfileCodes(records) || !checkProfileLayers(records))
        return false;
    const auto computed = computedPoints(editor, records);
    if (!computed)
        return false;
    ProfileDrawingJob job;
    job.calFile = editor.getGeopendbestand();
    job.dxfPath = choice->path;
    return drawProfiles(computed->points, job, computed->report).has_value();
}

} // namespace meridan::editor
