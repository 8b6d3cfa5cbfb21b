/*
 * Adds the network-adjustment command to a menu and runs it. It checks the open calculation, asks
 * the options and adds the project's line scale. It then gathers the enabled calculation rows and
 * the project's files into a job and runs the adjustment.
 */
#include "editor/adjustmentmenu.h"

#include "editor/adjustmentdialog.h"
#include "editor/calculationmenus.h"
#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"

#include <QAction>
#include <QMenu>

#ifndef Q_MOC_RUN
#include "core/projectdata.h"
#include "reduction/networkadjustment.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMsgItem = 6763; // "Adjust network (least squares)"

} // namespace

void addNetworkAdjustmentItem(MRD_Editor& editor, QMenu& menu)
{
    QAction* adjust = menu.addAction(catalogueText(kMsgItem));
    adjust->setObjectName(QStringLiteral("vereffennetwerk"));
    // The editor is the connection's context object, so Qt drops the connection when the editor is
    // destroyed.
    QObject::connect(adjust, &QAction::triggered, &editor, [&editor] { adjustControlNetwork(editor); });
}

bool adjustControlNetwork(MRD_Editor& editor)
{
    if (!isCalculation(editor) || !editor.controleerOngeldigeWaarden())
        return false;
    AdjustmentDialog dialog(&editor);
    std::optional<AdjustmentOptions> options = dialog.ask();
    if (!options)
        return false;
    // The dialog does not ask the line scale; it always comes from the project data and is set
    // after the dialog.
    options->lineScale = lineScale(editor.projectData().lijnvergroting);
    const std::vector<CCal> records = enabledCalculationRows(editor);
    NetworkAdjustmentJob job;
    job.calFile = editor.getGeopendbestand();
    job.records = records;
    job.cfpFile = editor.getCfpFile();
    job.chpFile = editor.getChpFile();
    job.gpsProject = editor.isGps();
    const std::optional<NetworkAdjustmentRun> run = runNetworkAdjustment(job, *options);
    // False both when the run gives nothing and when it ran but its list was not saved.
    return run && run->listSaved;
}

} // namespace meridan::editor
