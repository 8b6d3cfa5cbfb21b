/*
 * Puts the regression fits under Tools and runs them on the open coordinate document. Each entry
 * calls runFitCommand with its figure. That call checks the grid, asks for the range and collects
 * the points, computes through computeFit, and then shows the report or, for circles, saves it and
 * opens the result dialog. The submenu is enabled only while the format is "coo", rechecked on
 * every documentStateChanged.
 */
#include "editor/fitcommands.h"

#include "editor/cataloguetext.h"
#include "editor/circleresultdialogs.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/rangedialog.h"

#include <QAction>
#include <QMenu>

#include <array>
#include <functional>
#include <optional>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/programlog.h"
#include "tools/circlefit.h"
#include "tools/linefit.h"
#include "tools/planefit.h"
#include "tools/spherefit.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCircle3DCaption = 5209; // "Regression circle 3D"
constexpr int kFitsMenuCaption = 5210; // "Regression"
constexpr int kAll = 2, kSelection = 1;

// Each figure has the caption number of its range dialog; both circle figures fall to the default.
int rangeTitle(FitFigure figure)
{
    switch (figure) {
    case FitFigure::Line: return 1779;
    case FitFigure::Line3D: return 1780;
    case FitFigure::Plane: return 1778;
    case FitFigure::Sphere: return 1777;
    default: return 1752;
    }
}

struct FitOutcome {
    tools::Refusal refusal;
    std::string report;
    bool saved = false; // saved as document.log; else only shown
    std::optional<std::array<double, 4>> circle; // centre x, y, z and radius for the result dialog
};

// Lines and circles are marked to be saved, while planes and spheres are only shown. Only circles
// carry a result for the dialog, and the plan circle uses kUnknownHeight as its z.
FitOutcome computeFit(FitFigure figure, const tools::FitPoints& points, const tools::FitContext& context)
{
    switch (figure) {
    case FitFigure::Line: {
        tools::PlanLineFit fit = tools::fitLineInPlan(points, context);
        return {fit.refusal, std::move(fit.report), true, {}};
    }
    case FitFigure::Line3D: {
        tools::SpaceLineFit fit = tools::fitLineInSpace(points, context);
        return {fit.refusal, std::move(fit.report), true, {}};
    }
    case FitFigure::Plane: {
        tools::PlaneFit fit = tools::fitPlane(points, context);
        return {fit.refusal, std::move(fit.report), false, {}};
    }
    case FitFigure::Sphere: {
        tools::SphereFit fit = tools::fitSphere(points, context);
        return {fit.refusal, std::move(fit.report), false, {}};
    }
    case FitFigure::Circle: {
        tools::PlanCircleFit fit = tools::fitCircleInPlan(points, context);
        return {fit.refusal, std::move(fit.report), true,
                std::array<double, 4>{fit.circle.u, fit.circle.v, kUnknownHeight, fit.circle.R}};
    }
    case FitFigure::Circle3D: {
        tools::SpaceCircleFit fit = tools::fitCircleInSpace(points, context);
        return {fit.refusal, std::move(fit.report), true,
                std::array<double, 4>{fit.centre[0], fit.centre[1], fit.centre[2], fit.R}};
    }
    }
    return {};
}

} // namespace

void installFitCommands(MRD_Editor& editor)
{
    QMenu* tools = editor.menu(MRD_Editor::Menu::Tools);
    QMenu* fits = tools->addMenu(catalogueText(kFitsMenuCaption));
    fits->setObjectName(QStringLiteral("mnuRegressie"));
    tools->menuAction()->setVisible(true);
    struct Entry {
        const char* name;
        int caption;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {"mnuRegressielijn", 1779, [&editor] { runFitCommand(editor, FitFigure::Line); }},
        {"mnuRegressielijn3D", 1780, [&editor] { runFitCommand(editor, FitFigure::Line3D); }},
        {"mnuRegressievlak", 1778, [&editor] { runFitCommand(editor, FitFigure::Plane); }},
        {"mnuRegressieCirkel2D", 1752, [&editor] { runFitCommand(editor, FitFigure::Circle); }},
        {"mnuRegressieCirkel3D", kCircle3DCaption, [&editor] { runFitCommand(editor, FitFigure::Circle3D); }},
        {"mnuRegressiebol", 1777, [&editor] { runFitCommand(editor, FitFigure::Sphere); }},
        {"mnuKleinsteCirkel", 1892, [&editor] { showSmallestCircle(editor); }},
    };
    for (const Entry& entry : entries) {
        QAction* action = fits->addAction(catalogueText(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        // The editor is the context object, so the connections end with it; every lambda holds the
        // editor by reference.
        QObject::connect(action, &QAction::triggered, &editor, entry.run);
    }
    // Only the submenu's own entry is switched on or off, and the one call here sets it for the
    // document already open.
    const auto update = [&editor, fits] { fits->menuAction()->setEnabled(editor.bestandsformaat() == "coo"); };
    QObject::connect(&editor, &MRD_Editor::documentStateChanged, fits, update);
    update();
}

bool runFitCommand(MRD_Editor& editor, FitFigure figure, int range)
{
    // This guard repeats the disabled menu for callers that run the command directly.
    if (editor.bestandsformaat() != "coo")
        return false;
    clsGridEdit& grid = editor.gridEditor();
    // An unfinished cell edit must be committed first and the grid must pass its invalid-value
    // check; either failure ends the command.
    if ((grid.isEditing() && !grid.cellLostFocus()) || !editor.controleerOngeldigeWaarden())
        return false;
    const int title = rangeTitle(figure);
    // With range 0 the dialog is asked, and a 0 from it ends the command; passing 2 skips the
    // dialog and fits all rows.
    if (range == 0 && (range = getRange(&editor, msgText(title))) == 0)
        return false;
    const MRD_Editor::PointArrays arrays = editor.readCooIntoArrays(range == kSelection, false);
    tools::FitPoints points;
    for (int i = 0; i < arrays.count(); ++i)
        points.add(std::to_string(arrays.puntnrs[i]), arrays.xs[i], arrays.ys[i], arrays.zs[i]);
    // Fewer than three points are refused before any fitting; the flag tells tooFewPoints whether
    // the points came from the selection.
    if (const tools::Refusal tooFew = tools::tooFewPoints(points, 3, range == kSelection)) {
        errorBox(tools::refusalText(tooFew));
        return false;
    }
    const std::filesystem::path document = editor.getGeopendbestand();
    const tools::FitContext context{document.string(), todayText(), timeText()};
    BusyPointer busy;
    const FitOutcome outcome = computeFit(figure, points, context);
    // The busy pointer ends before any message box, so error boxes show the normal cursor.
    busy.end();
    if (outcome.refusal) {
        errorBox(tools::refusalText(outcome.refusal));
        return false;
    }
    // Saving is tried only for figures marked to be saved, and saved is false when saveLog fails.
    const bool saved = outcome.saved && saveLog(outcome.report, tools::fitReportPath(document));
    // Lines, planes and spheres show the report under the range title, and this path returns true
    // whatever saveLog gave.
    if (!outcome.circle) {
        host().showReport(outcome.report, msgText(title), false);
        return true;
    }
    // A circle whose log could not be saved ends here, without its dialog.
    if (!saved)
        return false;
    const auto& [x, y, z, radius] = *outcome.circle;
    CircleResultDialog dialog(editor, &editor);
    dialog.setWindowTitle(catalogueText(title));
    dialog.showLog(x, y, z, radius, tools::circleDialogText(points.size(), tools::fitReportPath(document).string()));
    dialog.exec();
    return true;
}

bool showSmallestCircle(MRD_Editor& editor)
{
    if (editor.bestandsformaat() != "coo" || !editor.controleerOngeldigeWaarden())
        return false;
    SmallestCircleDialog dialog(editor, &editor);
    // When berekenFromGrid fails, no dialog opens and the command gives false.
    if (!dialog.berekenFromGrid())
        return false;
    dialog.exec();
    return true;
}

} // namespace meridan::editor
