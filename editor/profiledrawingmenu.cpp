/*
 * Adds the profile drawing command to the Calculation menu and runs it. exportProfileDrawing
 * passes a series of guards, and each one ends the command with false. The document must be a
 * calculation, the grid's values must pass the editor's check, and at least one enabled row must
 * remain. The user must then choose a save path that is not the open calculation, and the detail
 * computation must succeed. Only then does drawProfiles get the computed profile points, a job
 * naming the calculation and the drawing, and the computation's report.
 */
#include "editor/profiledrawingmenu.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"

#include <QAction>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/recordfiles.h"
#include "jobs/detailjob.h"
#include "profiles/profilechecks.h"
#include "profiles/profiledrawing.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCaption = 73; // "Export profile drawing..."

// The editor reports its file format as a short text. Only "cal" counts as a calculation, so for
// any other document the command stays disabled and does nothing.
bool isCalculation(const MRD_Editor& editor) { return editor.bestandsformaat() == "cal"; }

// Copies the records that enabledCalRecords picks out of the grid's rows, so the result owns them
// and stays valid after `all` goes out of scope.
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
    return sideFilePath(calFile, ".cal", msgText(595));
}

// The profile checks and the 3D detail computation of the records; a missing control
// station or benchmark file is offered for computing. Nothing after a message.
std::optional<DetailJob> computedPoints(MRD_Editor& editor, const std::vector<CCal>& records)
{
    DetailJobOptions options;
    options.is3D = true;
    options.missing = MissingControlFile::offerToCompute;
    options.codeChecks = [](std::span<const CCal> checked) {
        return checkProfileCodes(checked) && checkProfileLayers(checked);
    };
    return runDetailJob(records, editor.projectData(), editor.getGeopendbestand(), options);
}

} // namespace

void installProfileDrawingMenu(MRD_Editor& editor)
{
    QAction* action = editor.addMenuAction(MRD_Editor::Menu::Calculation, catalogueText(kCaption));
    action->setObjectName(QStringLiteral("maakprofieltekening"));
    QObject::connect(action, &QAction::triggered, &editor, [&editor] { exportProfileDrawing(editor); });
    // The action is enabled only for a calculation whose menu state is 3. The same test runs on
    // every document or menu-state change, and once here so the initial state is right before any
    // signal arrives.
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
    // A cancelled dialog and an empty path both end the command quietly, with no message.
    if (!choice || choice->path.empty())
        return false;
    if (sameFile(choice->path, editor.getGeopendbestand())) {
        warning(msgText(585)); // the drawing would replace the calculation
        return false;
    }

    // Failures in the checks or the computation are reported inside computedPoints, so this only
    // stops.
    const auto computed = computedPoints(editor, records);
    if (!computed)
        return false;
    ProfileDrawingJob job;
    job.calFile = editor.getGeopendbestand();
    job.dxfPath = choice->path;
    return drawProfiles(computed->profilePoints, job, computed->report).has_value();
}

} // namespace meridan::editor
