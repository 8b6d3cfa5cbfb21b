/*
 * Installs four dialog commands in the Tools selection group, also puts the sort command in the
 * Coordinates menu, and adds a MicroScribe entry to the New menu. Each command opens its dialog
 * modally on the editor; all except sort first need the editor's invalid-value check to pass. The
 * four commands are enabled only while the document format is "coo", and this is rechecked on each
 * documentStateChanged.
 */
#include "editor/selectiontoolsmenu.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/tls_afronden.h"
#include "editor/tls_begrenzing.h"
#include "editor/tls_microscribe.h"
#include "editor/tls_naburig.h"
#include "editor/tls_sorteren.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace meridan::editor {
namespace {

constexpr int kSortCaption = 1661; // "&Sort"

template <typename Dialog>
void openDialog(MRD_Editor& editor, bool checkValues)
{
    // A false check result stops the command before the dialog is built.
    if (checkValues && !editor.controleerOngeldigeWaarden())
        return;
    Dialog dialog(editor, &editor);
    dialog.exec();
}

// The sort entry of the Coordinates menu, after "Find doubled numbers".
void addToCoordinatesMenu(MRD_Editor& editor, QAction* sort)
{
    QMenu* coordinates = editor.menu(MRD_Editor::Menu::Coordinates);
    const QList<QAction*> actions = coordinates->actions();
    QAction* before = nullptr;
    // Stopping one short of the end keeps actions[i + 1] valid. When the marker is missing or
    // comes last, before stays null and insertAction appends the entry.
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (actions[i]->objectName() == QStringLiteral("dubbelenzoeken"))
            before = actions[i + 1];
    coordinates->insertAction(before, sort);
}

// File › New, where the new measurement and coordinate documents are.
void addToNewMenu(MRD_Editor& editor, QAction* command)
{
    // The first QMenu that the newCoo action belongs to counts as the New submenu; failing that,
    // the command goes to the end of the File menu.
    if (QAction* newCoordinates = editor.action(QStringLiteral("newCoo")))
        for (QObject* owner : newCoordinates->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) {
                menu->addAction(command);
                return;
            }
    editor.menu(MRD_Editor::Menu::File)->addAction(command);
}

} // namespace

void installSelectionToolsMenu(MRD_Editor& editor)
{
    struct Item {
        const char* name;
        QString caption;
        std::function<void()> open;
    };
    const Item items[] = {
        {"mnuBegrenzing", catalogueText(1580), [&editor] { openDialog<TLS_Begrenzing>(editor, true); }},
        {"mnuselecteernaburig", catalogueText(1597), [&editor] { openDialog<TLS_Naburig>(editor, true); }},
        {"mnuSorteren", catalogueText(kSortCaption) + QStringLiteral("..."),
         [&editor] { openDialog<TLS_Sorteren>(editor, false); }},
        {"mnuAfronden", catalogueText(1814), [&editor] { openDialog<TLS_Afronden>(editor, true); }},
    };
    std::vector<QAction*> actions;
    for (const Item& item : items) {
        QAction* action = editor.addToolsAction(MRD_Editor::ToolsGroup::Selection, item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        QObject::connect(action, &QAction::triggered, &editor, item.open);
        actions.push_back(action);
    }
    // The action found by the object name just set is inserted, so the sort command appears in
    // both menus.
    addToCoordinatesMenu(editor, editor.action(QStringLiteral("mnuSorteren")));
    // actions is copied into the lambda because the connection outlives this function's vector.
    const auto update = [&editor, actions] {
        for (QAction* action : actions)
            action->setEnabled(editor.bestandsformaat() == "coo");
    };
    QObject::connect(&editor, &MRD_Editor::documentStateChanged, &editor, update);
    update();

    auto* microScribe = new QAction(QStringLiteral("MicroScribe"), &editor);
    microScribe->setObjectName(QStringLiteral("mnuNewMicroMes"));
    QObject::connect(microScribe, &QAction::triggered, &editor, [&editor] { newMicroScribeMeasurement(editor); });
    addToNewMenu(editor, microScribe);
}

} // namespace meridan::editor
