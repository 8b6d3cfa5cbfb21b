/*
 * Adds the Check codes action to the Calculation menu, enabled only while the open document's
 * format is "cal", and implements it in checkCodes. checkCodes keeps only switched-on records and
 * runs the line-code check before the combination check.
 */
#include "editor/codecheckmenu.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"

#include <QAction>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "drawing/codes.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kCheckCodesCaption = 3904; // "Check &codes"
constexpr int kCodesCorrect = 3903;      // "The codes are correct."

} // namespace

void installCodeCheckCommand(MRD_Editor& editor)
{
    QAction* check = editor.addMenuAction(MRD_Editor::Menu::Calculation, catalogueText(kCheckCodesCaption));
    check->setObjectName(QStringLiteral("checkCodes"));
    QObject::connect(check, &QAction::triggered, &editor, [&editor] { checkCodes(editor); });
    // Re-evaluated on every documentStateChanged and once now, so the action's state is right
    // before any signal arrives.
    const auto update = [&editor, check] { check->setEnabled(editor.bestandsformaat() == "cal"); };
    QObject::connect(&editor, &MRD_Editor::documentStateChanged, check, update);
    update();
}

bool checkCodes(MRD_Editor& editor)
{
    // Invalid values in the grid stop the check before any record is read.
    if (editor.bestandsformaat() != "cal" || !editor.controleerOngeldigeWaarden())
        return false;
    std::vector<CCal> enabled;
    for (CCal& record : editor.readCalFromGrid())
        if (record.enabled)
            enabled.push_back(std::move(record));
    if (!checkLineCodes(enabled) || !checkCodeCombinations(enabled))
        return false; // the check has said why and put the cursor on the row
    information(msgText(kCodesCorrect));
    return true;
}

} // namespace meridan::editor
