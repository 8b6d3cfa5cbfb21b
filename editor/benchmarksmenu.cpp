/*
 * Builds the Benchmarks menu and its four commands. benchmarkRunOf collects the open calculation's
 * files and line scale into the BenchmarkRun that the compute and edit commands pass on. Compute,
 * levelling and edit work on the enabled calculation rows. Delete only removes the benchmark file
 * after a yes/no question.
 */
#include "editor/benchmarksmenu.h"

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
#include "reduction/benchmarks.h"
#include "reduction/controllist.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kMenuCaption = 3200;      // "&Benchmarks"
constexpr int kComputeCaption = 3111;   // "&Compute"
constexpr int kEditCaption = 2302;      // "&Edit"
constexpr int kDeleteCaption = 3113;    // "Delete"
constexpr int kLevellingCaption = 3201; // "Continuous levelling"

// The caption comes from the catalogue and the object name is fixed, so an item can be found by
// name whatever the language.
QAction* addItem(QMenu* menu, int caption, const char* name)
{
    QAction* action = menu->addAction(catalogueText(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

BenchmarkRun benchmarkRunOf(MRD_Editor& editor, bool levelling)
{
    BenchmarkRun run;
    run.calFile = editor.getGeopendbestand();
    run.controlStationFile = editor.getCfpFile();
    run.benchmarkFile = editor.getChpFile();
    run.lineScale = lineScale(editor.projectData().lijnvergroting);
    run.levelling = levelling;
    return run;
}

void installBenchmarksMenu(MRD_Editor& editor)
{
    auto* menu = new QMenu(catalogueText(kMenuCaption), &editor);
    menu->setObjectName(QStringLiteral("hoogtemerken"));
    // Inserted before the Coordinates menu's action, so it shows just left of that menu in the
    // menu bar.
    editor.menuBar()->insertMenu(editor.menu(MRD_Editor::Menu::Coordinates)->menuAction(), menu);

    QAction* compute = addItem(menu, kComputeCaption, "berekenhulpmerken");
    compute->setShortcut(QKeySequence(Qt::Key_F7));
    // Compute and continuous levelling share calcHoogtemerken and differ only in the levelling
    // flag.
    QObject::connect(compute, &QAction::triggered, &editor, [&editor] { calcHoogtemerken(editor, false); });
    QAction* edit = addItem(menu, kEditCaption, "bewerkhulpmerken");
    edit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
    QObject::connect(edit, &QAction::triggered, &editor, [&editor] { bewerkhulpmerken(editor); });
    QAction* remove = addItem(menu, kDeleteCaption, "verwijderHulpmerken");
    QObject::connect(remove, &QAction::triggered, &editor, [&editor] { verwijderHulpmerken(editor); });
    QAction* levelling = addItem(menu, kLevellingCaption, "waterpassing");
    QObject::connect(levelling, &QAction::triggered, &editor, [&editor] { calcHoogtemerken(editor, true); });

    showForCalculations(editor, menu);
}

bool calcHoogtemerken(MRD_Editor& editor, bool levelling)
{
    // Only compute and levelling run the invalid-cell check; edit checks only that a calculation
    // is open.
    if (!isCalculation(editor) || !editor.controleerOngeldigeWaarden())
        return false;
    const std::vector<CCal> records = enabledCalculationRows(editor);
    return calcHoogtemerken(records, benchmarkRunOf(editor, levelling));
}

void bewerkhulpmerken(MRD_Editor& editor)
{
    if (!isCalculation(editor))
        return;
    const std::vector<CCal> records = enabledCalculationRows(editor);
    const BenchmarkRun run = benchmarkRunOf(editor, false);
    LoadedBenchmarks loaded = loadBenchmarks(records, run, true);
    // When loading says not to go on, no list is opened.
    if (!loaded.goOn)
        return;
    ControlListRequest request;
    request.kind = ControlListKind::Benchmarks;
    request.records = std::move(loaded.list);
    // The records are moved out of loaded, which is not used afterwards. The list writes to the
    // project's benchmark file.
    request.target = run.benchmarkFile;
    startControlList(request);
}

void verwijderHulpmerken(MRD_Editor& editor)
{
    // Only a return of 1 deletes; any other answer leaves the file in place.
    if (msg(msgText(694), MsgButtons::YesNo, {}, MsgIcon::Question, 2) != 1)
        return;
    // The error_code overload keeps a missing file or a failed removal from throwing, and the
    // result is dropped.
    std::error_code ignored;
    std::filesystem::remove(editor.getChpFile(), ignored);
}

} // namespace meridan::editor
