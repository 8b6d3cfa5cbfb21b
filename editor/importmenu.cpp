#include "editor/importmenu.h"

#include "editor/cataloguetext.h"
#include "editor/coordinateimportmenu.h"
#include "editor/mrd_editor.h"

#include <QAction>
#include <QKeySequence>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "import/codetable.h"
#include "import/importformats.h"
#include "import/linebuilder.h"
#endif

namespace meridan::editor {
namespace {

constexpr int kTotalStationCaption = 2406; // "Import &Total station file..."
constexpr int kGpsCaption = 2407;          // "Import G&PS file"

// The import itself, with the code table chosen for it; the busy pointer while the reader
// runs.
bool runAndOpen(MRD_Editor& editor, const std::filesystem::path& file, int formaat, bool gps,
                const std::filesystem::path& codeTablePath = {})
{
    std::optional<CodeTable> codeTable;
    if (!codeTablePath.empty() && !(codeTable = CodeTable::read(codeTablePath)))
        return false;
    const ImportCodeTableScope codeTableScope(codeTable ? &*codeTable : nullptr);
    host().setBusy(true);
    const auto written = gps ? meridan::importGPSBestand(file, formaat) : meridan::importBestand(file, formaat);
    host().setBusy(false);
    if (!written)
        return false;
    // The user has already answered "Save changes?" for this import; do not ask again.
    editor.setDirty(false);
    if (!editor.openBestand(written->string()))
        return false;
    // Rows the import refused are in its report; say so over the opened file, so that a
    // file that lacks them is not taken for the whole job.
    const ImportCounts counts = lastImportCounts();
    if (counts.output == *written && (counts.refused > 0 || counts.leftOut > 0))
        warning(importCountsText(counts));
    return true;
}

void runCommand(MRD_Editor& editor, bool gps)
{
    if (!editor.savePrompt())
        return;
    const auto choice = chooseImportFile(gps);
    if (!choice || choice->path.empty())
        return;
    runAndOpen(editor, choice->path, choice->type, gps, choice->codeTable);
}

} // namespace

void installImportCommands(MRD_Editor& editor)
{
    QAction* total = editor.addImportAction(catalogueText(kTotalStationCaption),
                                            QKeySequence(Qt::CTRL | Qt::Key_T));
    total->setObjectName(QStringLiteral("importeren"));
    QObject::connect(total, &QAction::triggered, &editor, [&editor] { importeren(editor); });

    QAction* gps = editor.addImportAction(catalogueText(kGpsCaption),
                                          QKeySequence(Qt::CTRL | Qt::Key_G));
    gps->setObjectName(QStringLiteral("importerenGPS"));
    QObject::connect(gps, &QAction::triggered, &editor, [&editor] { importerenGPS(editor); });

    installCoordinateImportCommand(editor);
}

void importeren(MRD_Editor& editor) { runCommand(editor, false); }

void importerenGPS(MRD_Editor& editor) { runCommand(editor, true); }

bool importBestand(MRD_Editor& editor, const std::filesystem::path& file, int formaat)
{
    return runAndOpen(editor, file, formaat, false);
}

bool importGPSBestand(MRD_Editor& editor, const std::filesystem::path& file, int formaat)
{
    return runAndOpen(editor, file, formaat, true);
}

} // namespace meridan::editor
