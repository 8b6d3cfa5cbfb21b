/*
 * Adds three menu commands that each write a DXF drawing: the control and block overviews for an
 * open calculation, and the coordinate drawing for a coordinate document. addCommand creates each
 * action, runs its command when triggered, and re-evaluates the enabled state whenever the
 * document or the menu state changes. Each command checks the document, asks for a DXF path
 * through chooseDrawing, and gathers its data. The two overviews then ask for a scale, while the
 * coordinate drawing asks for its settings. Each writes the file and ends in offerToOpenDrawing.
 * Leaving any dialog returns false with nothing written.
 */
#include "editor/overviewmenu.h"

#include "editor/benchmarksmenu.h"
#include "editor/calculationmenus.h"
#include "editor/cataloguetext.h"
#include "editor/controlnetworkmenu.h"
#include "editor/mrd_editor.h"

#include <QAction>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "core/version.h"
#include "drawing/blockusage.h"
#include "drawing/overviews.h"
#include "reduction/networkadjustment.h"
#endif

#include <algorithm>
#include <optional>

namespace meridan::editor {
namespace {

constexpr int kControlOverviewCaption = 6101;  // "Export &control overview"
constexpr int kBlockOverviewCaption = 6102;    // "Export &block overview"
constexpr int kCoordinateDrawingCaption = 6103; // "Export &drawing"
constexpr int kWithoutHeight = 6100;           // " points without height: ..."
constexpr int kDxfFilter = 1509;               // "DXF Files (*.dxf)|*.dxf"

std::optional<std::filesystem::path> chooseDrawing(int title, const std::filesystem::path& proposed)
{
    FileDialogRequest request;
    request.title = msgText(title);
    request.filter = msgText(kDxfFilter);
    request.proposed = proposed;
    const auto choice = host().chooseSaveFile(request);
    // A cancelled dialog and an empty path both give no drawing.
    if (!choice || choice->path.empty())
        return std::nullopt;
    return choice->path;
}

// The scale of an overview, asked in the scale-only wire-model dialog.
std::optional<int> chooseScale(int title)
{
    // The scale dialog always opens at 200, not at the last scale used.
    std::string scale = "200";
    if (!host().editDrawingScale(scale, msgText(title)))
        return std::nullopt;
    return integerValue(scale);
}

bool isCoordinateDocument(const MRD_Editor& editor) { return editor.bestandsformaat() == "coo"; }

QAction* addCommand(MRD_Editor& editor, MRD_Editor::Menu menu, int caption, const char* name,
                    bool (*command)(MRD_Editor&), bool (*usable)(const MRD_Editor&))
{
    QAction* action = editor.addMenuAction(menu, catalogueText(caption));
    action->setObjectName(QString::fromLatin1(name));
    // The editor is the connection's context, so the connection ends when the editor is destroyed.
    QObject::connect(action, &QAction::triggered, &editor, [&editor, command] { command(editor); });
    // An action is usable only when its test passes and the editor's menuState() is 3.
    const auto update = [&editor, action, usable] { action->setEnabled(usable(editor) && editor.menuState() == 3); };
    QObject::connect(&editor, &MRD_Editor::documentStateChanged, action, update);
    QObject::connect(&editor, &MRD_Editor::menuStateChanged, action, update);
    // Called once here, so the action starts in the right state before any signal arrives.
    update();
    return action;
}

} // namespace

void installOverviewCommands(MRD_Editor& editor)
{
    addCommand(editor, MRD_Editor::Menu::Calculation, kControlOverviewCaption, "maakgrondslagoverzicht",
               maakgrondslagoverzicht, isCalculation);
    addCommand(editor, MRD_Editor::Menu::Calculation, kBlockOverviewCaption, "maakblockoverzicht", maakblockoverzicht,
               isCalculation);
    addCommand(editor, MRD_Editor::Menu::Coordinates, kCoordinateDrawingCaption, "exporttekening", exporttekening,
               isCoordinateDocument);
}

void offerToOpenDrawing(const std::string& success, const std::filesystem::path& dxf, const std::string& note)
{
    const int button = MsgCstm(success + dxf.string() + note, kProgramName, MsgIcon::Information, 1, {msgText(1837), "Ok"});
    // Button 1 is the first one, the catalogue's "Open DXF" text; "Ok" only closes the box.
    if (button == 1) // "Open DXF"
        host().openWithDefaultApp(dxf);
}

bool maakgrondslagoverzicht(MRD_Editor& editor)
{
    // Invalid grid values stop the command before any file dialog is shown.
    if (!isCalculation(editor) || !editor.controleerOngeldigeWaarden())
        return false;
    const std::filesystem::path calFile = editor.getGeopendbestand();
    const auto dxf = chooseDrawing(594, controlOverviewName(calFile)); // "Save control points drawing..."
    if (!dxf)
        return false;
    const std::vector<CCal> records = enabledCalculationRows(editor);
    const LoadedControlStations stations = loadControlStations(controlNetworkJobOf(editor, records), true);
    // goOn false means the loading was stopped, which ends the command without a warning. An empty
    // station list warns instead.
    if (!stations.goOn)
        return false;
    if (stations.stations.empty()) {
        warning(msgText(298)); // "No known control stations"
        return false;
    }
    const LoadedBenchmarks benchmarks = loadBenchmarks(records, benchmarkRunOf(editor, false), true);
    if (!benchmarks.goOn)
        return false;
    const auto scale = chooseScale(68); // "Export control stations drawing"
    if (!scale)
        return false;
    ControlOverview overview;
    overview.stations = stations.stations;
    overview.benchmarks = benchmarks.list;
    overview.scale = *scale;
    // The ellipses are read from the adjustment report that belongs to the calculation file.
    const std::vector<StationEllipse> ellipses = readAdjustmentEllipses(adjustmentReportPath(calFile));
    overview.ellipses = ellipses;
    if (!writeControlOverviewDxf(*dxf, overview))
        return false;
    offerToOpenDrawing(msgText(1199), *dxf); // "Control stations export successful: "
    return true;
}

bool maakblockoverzicht(MRD_Editor& editor)
{
    if (!isCalculation(editor))
        return false;
    const BlockUsage usage = loadBlockUsage(editor.getGeopendbestand());
    // The block usage is loaded before the path is asked, but checkBlockOverview runs only after a
    // path has been chosen.
    const auto dxf = chooseDrawing(590, editor.getProject() + "_blocks.dxf"); // "Save block table..."
    if (!dxf || !checkBlockOverview(usage))
        return false;
    const auto scale = chooseScale(69); // "Export block list"
    if (!scale)
        return false;
    // The block file's stem is passed in as the drawing's name.
    if (!writeBlockOverviewDxf(*dxf, usage, settings().blocks, usage.file().stem().string(), *scale))
        return false;
    offerToOpenDrawing(msgText(282), *dxf); // "Block list successful: "
    return true;
}

bool exporttekening(MRD_Editor& editor)
{
    if (!isCoordinateDocument(editor) || !editor.controleerOngeldigeWaarden())
        return false;
    std::vector<CCoo> rows = editor.readCooFromGrid();
    // Disabled rows are dropped before the empty check, so a document with only disabled rows gets
    // the "no points" warning.
    std::erase_if(rows, [](const CCoo& row) { return !row.enabled; });
    if (rows.empty()) {
        warning(msgText(719)); // "No points found in file."
        return false;
    }
    const std::string document = editor.getGeopendbestand();
    // A document with no name, or one starting with '<', gets no proposed path. Any other name
    // proposes its .coo side file renamed to .dxf.
    const std::filesystem::path proposed = document.empty() || document.front() == '<'
                                               ? std::filesystem::path()
                                               : sideFilePath(document, ".coo", ".dxf");
    const auto dxf = chooseDrawing(524, proposed); // "Export to drawing..."
    if (!dxf)
        return false;
    CoordinateDrawingSettings fields; // the dialog's defaults at every opening
    // A cancelled settings dialog shows the same error warning as a failed write.
    if (!host().editCoordinateDrawingSettings(fields) || !writeCoordinateDrawing(*dxf, rows, fields)) {
        warning(msgText(526) + dxf->string()); // "Error with export: "
        return false;
    }
    const std::size_t withoutHeight = pointsWithoutHeight(rows);
    // The note is added only when some points lack a height and the drawing is 3D or has a height
    // unit. For example, 3 such points give a line break, "3" and the catalogue text.
    const std::string note = withoutHeight && (fields.opt3d || !fields.heightUnit.empty())
                                 ? "\n" + std::to_string(withoutHeight) + msgText(kWithoutHeight)
                                 : std::string();
    offerToOpenDrawing(msgText(525), *dxf, note); // "Export successful: "
    return true;
}

} // namespace meridan::editor
