/*
 * Builds the point-tool commands of the Tools menu from one table of group, object name, catalogue
 * caption and opener, and connects each action to its opener. Every action is enabled only while
 * the editor's document format is "coo". Each opener first has the editor check for invalid
 * values, then runs its dialog modally with the editor as parent.
 */
#include "editor/pointtoolsmenu.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/tls_3doffset.h"
#include "editor/tls_afstand.h"
#include "editor/tls_cirkel.h"
#include "editor/tls_cirkelboog.h"
#include "editor/tls_conus.h"
#include "editor/tls_cooraf.h"
#include "editor/tls_interval.h"
#include "editor/tls_overgangsboog.h"
#include "editor/tls_snijpunt.h"
#include "editor/tls_vlak.h"
#include "editor/tls_voetmaat.h"

#include <QAction>

#include <functional>

namespace meridan::editor {
namespace {

// Arguments are passed by value ahead of the parent, so each dialog constructor takes the editor,
// then the tool's own arguments, then the parent widget.
template <typename Dialog, typename... Arguments>
void openDialog(MRD_Editor& editor, Arguments... arguments)
{
    // When the editor's check fails, no dialog is built at all.
    if (!editor.controleerOngeldigeWaarden())
        return;
    Dialog dialog(editor, arguments..., &editor);
    dialog.exec();
}

} // namespace

void installPointToolsMenu(MRD_Editor& editor)
{
    using Group = MRD_Editor::ToolsGroup;
    struct Item {
        Group group;
        const char* name;
        int caption;
        std::function<void()> open;
    };
    // The openers capture the editor by reference. connect keeps its own copy of each functor with
    // the editor as context, so they outlive this local table and are disconnected when the editor
    // is destroyed.
    const Item items[] = {
        {Group::Intersections, "mnuSnijLijn", 5301, [&editor] { openDialog<TLS_Snijpunt>(editor, QStringLiteral("lijn")); }},
        {Group::Intersections, "mnuSnijVlak", 5302, [&editor] { openDialog<TLS_Snijpunt>(editor, QStringLiteral("vlak")); }},
        {Group::Intersections, "mnuVoetmaat2D", 5303, [&editor] { openDialog<TLS_Voetmaat>(editor, QStringLiteral("2dlijn")); }},
        {Group::Intersections, "mnuVoetmaat3D", 5304, [&editor] { openDialog<TLS_Voetmaat>(editor, QStringLiteral("3dlijn")); }},
        {Group::Intersections, "mnuVoetmaatVlak", 5305, [&editor] { openDialog<TLS_Voetmaat>(editor, QStringLiteral("3dvlak")); }},
        {Group::Intersections, "mnuafstand", 1570, [&editor] { openDialog<TLS_Afstand>(editor); }},
        {Group::Intersections, "mnu3dOffset", 5306, [&editor] { openDialog<TLS_3dOffset>(editor); }},
        {Group::Intersections, "mnuCooraf", 1893, [&editor] { openDialog<TLS_Cooraf>(editor); }},
        {Group::Curves, "mnuCirkel2D", 5901, [&editor] { openDialog<TLS_Cirkel>(editor, QStringLiteral("2d")); }},
        {Group::Curves, "mnuCirkel3D", 5902, [&editor] { openDialog<TLS_Cirkel>(editor, QStringLiteral("3d")); }},
        {Group::Curves, "mnuVlak", 5903, [&editor] { openDialog<TLS_Vlak>(editor); }},
        {Group::Curves, "mnuCirkelboog", 1581, [&editor] { openDialog<TLS_Cirkelboog>(editor); }},
        {Group::Curves, "mnuOvergang", 6850, [&editor] { openDialog<TLS_Overgangsboog>(editor); }},
        {Group::Curves, "mnuIntervalGelijkeDelen", 6851, [&editor] { openDialog<TLS_Interval>(editor, IntervalMode::EqualParts); }},
        {Group::Curves, "mnuIntervalVasteMaat", 6852, [&editor] { openDialog<TLS_Interval>(editor, IntervalMode::FixedLength); }},
        {Group::Curves, "mnuConus", 6853, [&editor] {
             // The cone dialog opens only when enoughRowsForCone agrees; otherwise this command
             // does nothing further here.
             if (enoughRowsForCone(editor))
                 openDialog<TLS_Conus>(editor);
         }},
    };
    std::vector<QAction*> actions;
    for (const Item& item : items) {
        QAction* action = editor.addToolsAction(item.group, catalogueText(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        QObject::connect(action, &QAction::triggered, &editor, item.open);
        actions.push_back(action);
    }
    // The actions are captured by copy because the local vector ends with this function, while the
    // lambda runs on every later state change.
    const auto update = [&editor, actions] {
        for (QAction* action : actions)
            action->setEnabled(editor.bestandsformaat() == "coo");
    };
    QObject::connect(&editor, &MRD_Editor::documentStateChanged, &editor, update);
    // Run once now so the actions start in the right state before the first documentStateChanged.
    update();
}

} // namespace meridan::editor
