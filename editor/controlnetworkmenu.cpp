/*
 * Builds the Control network menu and the four commands behind it, each working on the enabled
 * rows of the open calculation. Compute and edit both go through controlNetworkJobOf, which
 * carries the calculation file, the project's line scale, the control-station file and the
 * session's heightsInMove choice. The auxiliary command builds its own job from the same sources
 * plus the benchmark file. The height choice lives in one function-local static, so what the user
 * sets in the auxiliary dialog also reaches later compute and edit jobs in the same run.
 */
#include "editor/controlnetworkmenu.h"

#include "editor/adjustmentmenu.h"
#include "editor/calculationmenus.h"
#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "core/projectdata.h"
#include "core/recordfiles.h"
#include "reduction/auxiliarypoints.h"
#include "reduction/controllist.h"
#include "reduction/controlnetwork.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMenuCaption = 3110;    // "Control &network"
constexpr int kComputeCaption = 3111; // "&Compute"
constexpr int kEditCaption = 2302;    // "&Edit"
constexpr int kDeleteCaption = 3113;  // "Delete"
constexpr int kAuxiliaryCaption = 6800; // "Compute &auxiliary control points"

// The height dialog as the user last left it, for this session.
AuxiliaryHeightChoice& sessionHeightChoice()
{
    // Created on first use and kept for the rest of the run; berekenhulpgrondslag passes it by
    // reference to the host's height dialog.
    static AuxiliaryHeightChoice choice;
    return choice;
}

} // namespace

ControlNetworkJob controlNetworkJobOf(MRD_Editor& editor, const std::vector<CCal>& records)
{
    ControlNetworkJob job;
    job.calFile = editor.getGeopendbestand();
    job.records = records;
    job.lineScale = lineScale(editor.projectData().lijnvergroting);
    job.cfpFile = editor.getCfpFile();
    job.heightsInMove = sessionHeightChoice().heightsInMove;
    return job;
}

void installControlNetworkMenu(MRD_Editor& editor)
{
    auto* menu = new QMenu(catalogueText(kMenuCaption), &editor);
    menu->setObjectName(QStringLiteral("grondslag"));
    // Inserted before the Coordinates menu's action, so that menu must already exist when this
    // runs.
    editor.menuBar()->insertMenu(editor.menu(MRD_Editor::Menu::Coordinates)->menuAction(), menu);

    QAction* compute = menu->addAction(catalogueText(kComputeCaption));
    compute->setObjectName(QStringLiteral("berekengrondslag"));
    compute->setShortcut(QKeySequence(Qt::Key_F6));
    // Each lambda captures the editor by reference, and the editor is the connection's context, so
    // the connection ends with the editor.
    QObject::connect(compute, &QAction::triggered, &editor, [&editor] { berekengrondslag(editor); });
    QAction* edit = menu->addAction(catalogueText(kEditCaption));
    edit->setObjectName(QStringLiteral("bewerkgrondslag"));
    edit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    QObject::connect(edit, &QAction::triggered, &editor, [&editor] { bewerkgrondslag(editor); });
    QAction* auxiliary = menu->addAction(catalogueText(kAuxiliaryCaption));
    auxiliary->setObjectName(QStringLiteral("berekenhulpgrondslag"));
    auxiliary->setShortcut(QKeySequence(Qt::Key_F9));
    QObject::connect(auxiliary, &QAction::triggered, &editor, [&editor] { berekenhulpgrondslag(editor); });
    QAction* remove = menu->addAction(catalogueText(kDeleteCaption));
    remove->setObjectName(QStringLiteral("verwijderGrondslag"));
    QObject::connect(remove, &QAction::triggered, &editor, [&editor] { verwijderGrondslag(editor); });
    addNetworkAdjustmentItem(editor, *menu);

    showForCalculations(editor, menu);
}

bool berekengrondslag(MRD_Editor& editor)
{
    // Both checks must pass: for a document that is no calculation, or one with invalid cells,
    // false is returned before any rows are read.
    if (!isCalculation(editor) || !editor.controleerOngeldigeWaarden())
        return false;
    const std::vector<CCal> records = enabledCalculationRows(editor);
    return calcGrondslag(controlNetworkJobOf(editor, records));
}

bool berekenhulpgrondslag(MRD_Editor& editor)
{
    if (!isCalculation(editor) || !editor.controleerOngeldigeWaarden())
        return false;
    AuxiliaryHeightChoice& choice = sessionHeightChoice();
    // Cancelling the height dialog returns false before any rows are read; on OK the same choice
    // object feeds withHeight and heightsInMove below.
    if (!host().editAuxiliaryHeights(choice))
        return false;
    const std::vector<CCal> records = enabledCalculationRows(editor);
    AuxiliaryPointsJob job;
    job.calFile = editor.getGeopendbestand();
    job.records = records;
    job.project = editor.projectData();
    job.cfpFile = editor.getCfpFile();
    job.chpFile = editor.getChpFile();
    job.withHeight = choice.withHeight;
    job.heightsInMove = choice.heightsInMove;
    return calcHulpGrondslag(job);
}

void bewerkgrondslag(MRD_Editor& editor)
{
    if (!isCalculation(editor))
        return;
    const std::vector<CCal> records = enabledCalculationRows(editor);
    const ControlNetworkJob job = controlNetworkJobOf(editor, records);
    // When loading reports goOn false, no list opens.
    LoadedControlStations loaded = loadControlStations(job, true);
    if (!loaded.goOn)
        return;
    ControlListRequest request;
    request.kind = ControlListKind::Stations;
    request.records = std::move(loaded.stations);
    // The list saves back to the project's control-station file; the result of startControlList is
    // not used.
    request.target = job.cfpFile;
    request.document = job.calFile;
    request.gpsProject = editor.isGps();
    request.heightsInMove = job.heightsInMove;
    startControlList(request);
}

void verwijderGrondslag(MRD_Editor& editor)
{
    // Only a return of 1 from the message leads to the deletion; any other answer leaves the file
    // in place.
    if (msg(msgText(693), MsgButtons::YesNo, {}, MsgIcon::Question, 2) != 1)
        return;
    // The error_code overload keeps a failed removal from throwing, and the error is dropped.
    std::error_code ignored;
    std::filesystem::remove(editor.getCfpFile(), ignored);
}

} // namespace meridan::editor
