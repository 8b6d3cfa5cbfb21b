/*
 * Adds the Measurement menu's F5 command, which turns the open measurement into a calculation
 * file. The command runs a fixed chain and stops quietly at the first refusal or cancel: document
 * kind and invalid values, the save dialog, the same-file and write checks, the project data
 * dialog, saving the measurement, and then the conversion of the grid records. The new calculation
 * is opened only when the conversion succeeds.
 */
#include "editor/measurementmenu.h"

#include "editor/cataloguetext.h"
#include "editor/mrd_editor.h"
#include "editor/projectdatadialog.h"

#include <QAction>
#include <QKeySequence>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/settings.h"
#include "reduction/calconversion.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kConvertCaption = 2501; // "Convert to &Calculation"

} // namespace

void installMeasurementMenu(MRD_Editor& editor)
{
    QAction* convert = editor.addMenuAction(MRD_Editor::Menu::Measurement, catalogueText(kConvertCaption),
                                            QKeySequence(Qt::Key_F5));
    // The object name lets `MRD_Editor::action` find this command by name.
    convert->setObjectName(QStringLiteral("converteer_naar_met"));
    QObject::connect(convert, &QAction::triggered, &editor, [&editor] { converteer_naar_met(editor); });
}

void converteer_naar_met(MRD_Editor& editor)
{
    // Only a measurement is converted. `controleerOngeldigeWaarden` shows its own message and
    // selects the bad cell before returning false.
    if (editor.bestandsformaat() != "mes" || !editor.controleerOngeldigeWaarden())
        return;

    const std::string open = editor.getGeopendbestand();
    FileDialogRequest request;
    request.title = msgText(506);
    request.filter = msgText(1508);
    // A name starting with '<' is an unsaved new document such as "<Nieuwe Meting>", which has no
    // folder to propose, so the project directory is offered instead.
    request.proposed = open.empty() || open.front() == '<' ? settings().projectDirectory
                                                            : proposedCalculationPath(open);
    const auto choice = host().chooseSaveFile(request);
    if (!choice || choice->path.empty())
        return;
    std::filesystem::path calfile = choice->path;
    // "job" becomes "job.cal"; a name with any extension, such as "job.txt", is kept as typed.
    if (!calfile.has_extension())
        calfile += ".cal";
    if (sameFile(calfile, open)) {
        warning(msgText(585)); // the calculation would replace the measurement
        return;
    }
    if (!canWriteAt(calfile))
        return;

    ProjectDataDialog projectData(&editor);
    projectData.setSettings(editor.projectData());
    // Cancelling the project data dialog leaves the document and its header untouched.
    if (!projectData.start())
        return;
    editor.projectData() = projectData.projectSettings();
    // The changed header is marked, so that a cancelled or failed save below still leaves the
    // document counted as unsaved.
    editor.setDirty(true);

    // The calculation names the measurement file, so that file is brought up to date first.
    if (!editor.save())
        return;
    // The file name is read again because `save` of an unsaved new measurement goes through
    // `saveAs` and gives it a name.
    if (MesCalConversie(editor, editor.getGeopendbestand(), calfile.string()))
        editor.openBestand(calfile.string());
    else
        warning(msgText(507));
}

bool MesCalConversie(MRD_Editor& editor, const std::string& mesfile, const std::string& calfile)
{
    // The records come from the grid, which `save` has just written, so the converted data matches
    // the file on disk.
    const std::vector<CMes> records = editor.readMesFromGrid();
    return meridan::MesCalConversie(records, editor.projectData(), mesfile, calfile);
}

} // namespace meridan::editor
