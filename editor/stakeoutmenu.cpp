/*
 * Adds the stake-out export to the Coordinates menu and runs it. installStakeoutCommand creates
 * the action and connects it to uitzetexporteren. That function checks the open document, asks for
 * the target file and then for the decimals. It reads the grid's points and hands them to
 * exportSettingOut together with the point ids found beside the document.
 */
#include "editor/stakeoutmenu.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"

#include <QAction>

#ifndef Q_MOC_RUN
#include "core/pointids.h"
#include "core/records.h"
#include "reduction/stakeout.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCaption = 5501; // "&Export total station file"

} // namespace

void installStakeoutCommand(MRD_Editor& editor)
{
    QAction* command = editor.addMenuAction(MRD_Editor::Menu::Coordinates, catalogueText(kCaption));
    command->setObjectName(QStringLiteral("uitzetexporteren"));
    // The editor is the connection's context object, so Qt drops the connection when the editor is
    // destroyed and the captured reference is not used after that.
    QObject::connect(command, &QAction::triggered, &editor, [&editor] { uitzetexporteren(editor); });
}

void uitzetexporteren(MRD_Editor& editor)
{
    // A cell that does not read back would send its point out with a value it never had.
    if (editor.bestandsformaat() != "coo" || !editor.controleerOngeldigeWaarden())
        return;
    const std::optional<SettingOutTarget> target = chooseSettingOutFile();
    if (!target)
        return;
    // The decimals depend on the chosen format; an empty result means the user cancelled, and
    // nothing is written.
    const std::optional<int> decimals = settingOutDecimals(target->format);
    if (!decimals)
        return;
    const std::vector<CCoo> points = editor.readCooFromGrid();
    const std::string document = editor.getGeopendbestand();
    // A document name that is empty or starts with '<' gets an empty PointIds; any other name has
    // its ids read by pointIdsBeside.
    const PointIds ids = document.empty() || document.front() == '<' ? PointIds() : pointIdsBeside(document);
    exportSettingOut(points, target->path, target->format, *decimals, ids);
}

} // namespace meridan::editor
