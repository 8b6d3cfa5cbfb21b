#include "editor/topographymenu.h"

#include "editor/calculationmenus.h"
#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"

#include <QAction>
#include <QLabel>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "jobs/topographyexport.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kExportTopography = 4550; // "Export &topography"
constexpr int kExportWireModel = 4551;  // "Export &3D wire model"
constexpr int kFirstStageText = 4552;   // "Computing detail points...", then one per stage until done

// What a long run shows: the stage in the status bar, painted as the stage begins (the
// computation holds the event loop's thread until it ends). No window of its own: the run
// may ask questions in between, which nothing may cover.
class StageProgress {
public:
    explicit StageProgress(MRD_Editor& editor) : editor_(editor) {}
    ~StageProgress() { editor_.setStatusText({}); }
    StageProgress(const StageProgress&) = delete;
    StageProgress& operator=(const StageProgress&) = delete;

    void begin(TopographyStage stage)
    {
        editor_.setStatusText(stage == TopographyStage::done ? std::string()
                                                             : msgText(kFirstStageText + static_cast<int>(stage)));
        editor_.statusPanel(1)->repaint();
    }

private:
    MRD_Editor& editor_;
};

std::filesystem::path proposedDrawing(const std::string& calFile, bool is3D)
{
    return sideFilePath(calFile, ".cal", is3D ? "_3D.dxf" : ".dxf");
}

} // namespace

TopographyCommands::TopographyCommands(MRD_Editor& editor) : QObject(&editor), editor_(editor)
{
    const auto add = [this](int caption, const char* name, bool is3D) {
        QAction* action = editor_.addMenuAction(MRD_Editor::Menu::Calculation, catalogueText(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, is3D] { exportDrawing(is3D); });
        const auto update = [this, action] { action->setEnabled(isCalculation(editor_) && editor_.menuState() == 3); };
        connect(&editor_, &MRD_Editor::documentStateChanged, action, update);
        connect(&editor_, &MRD_Editor::menuStateChanged, action, update);
        update();
    };
    add(kExportTopography, "exporttopografie", false);
    add(kExportWireModel, "export3ddraadmodel", true);
}

const TopographySettings& TopographyCommands::drawingSettings()
{
    if (!drawing_)
        drawing_ = topographySettings();
    return *drawing_;
}

bool TopographyCommands::exportDrawing(bool is3D)
{
    if (!isCalculation(editor_) || !editor_.controleerOngeldigeWaarden())
        return false;
    const std::vector<CCal> records = enabledCalculationRows(editor_);
    if (records.empty()) {
        warning(msgText(719)); // "No points found in file."
        return false;
    }
    FileDialogRequest request;
    request.title = msgText(is3D ? 676 : 510); // "Save DXF..." / "Save Topography..."
    request.filter = msgText(1509);
    request.proposed = proposedDrawing(editor_.getGeopendbestand(), is3D);
    const auto choice = host().chooseSaveFile(request);
    if (!choice || choice->path.empty())
        return false;

    TopographyRun run;
    run.calFile = editor_.getGeopendbestand();
    run.dxfFile = choice->path;
    run.is3D = is3D;
    run.drawing = drawingSettings();
    run.wireModel = wireModel_;
    bool useConversionList = false;
    if (is3D) {
        if (!host().editWireModelSettings(run.wireModel))
            return false;
        // The conversion list is chosen again for every wire model that uses it.
        wireModel_ = run.wireModel;
        wireModel_.useConversionList = false;
        useConversionList = run.wireModel.useConversionList;
    } else {
        if (!host().editTopographySettings(run.drawing))
            return false;
        drawing_ = run.drawing;
        useConversionList = run.drawing.useConversionList;
    }
    if (useConversionList) {
        LayerConversionList list;
        if (!host().editConversionList(list))
            return false; // cancelling the list cancels the export
        run.conversion = std::move(list);
    }
    run.detail.missing = MissingControlFile::offerToCompute;
    StageProgress progress(editor_);
    run.progress = [&progress](TopographyStage stage) { progress.begin(stage); };
    // The run carries the conversion list: once it ends, no later export converts layers
    // unless the user confirms a list again.
    return exportTopography(records, editor_.projectData(), run) == TopographyOutcome::written;
}

TopographyCommands& installTopographyMenu(MRD_Editor& editor) { return *new TopographyCommands(editor); }

} // namespace meridan::editor
