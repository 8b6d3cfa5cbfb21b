#include "editor/coordinateimportmenu.h"

#include "editor/cataloguetext.h"
#include "editor/coordinateimportdialog.h"
#include "editor/mrd_editor.h"

#include <QAction>
#include <QKeySequence>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/host.h"
#include "core/recordfiles.h"
#include "import/gsi.h"
#include "reduction/controllist.h"
#include "tools/coordinateimport.h"
#endif

namespace meridan::editor {
namespace {

using tools::ImportSource;
using tools::ImportTarget;

constexpr int kMsgCaption = 47;          // "&Import Coordinates..."
constexpr int kMsgSave = 545;            // "Save..."
constexpr int kMsgOpenTitle = 584;       // "Import coordinates..."
constexpr int kMsgSameFile = 585;        // "The same filename is not allowed, use another filename"
constexpr int kMsgGsiFailed = 601;       // "Error at gsi-import."
constexpr int kMsgSourceFilter = 1512;
constexpr int kMsgTargetFilter = 1513;

// The target, asked again while it names the source itself.
std::optional<FileChoice> chooseTarget(const std::filesystem::path& source)
{
    // The proposed name is the source up to its last ".".
    const std::filesystem::path proposed = std::filesystem::path(source).replace_extension();
    // Loops until the user cancels or picks a target whose path string differs from the source's.
    // The paths are compared as strings, not as files.
    while (true) {
        auto target = host().chooseSaveFile({msgText(kMsgSave), msgText(kMsgTargetFilter), proposed, 1});
        if (!target || target->path.empty())
            return std::nullopt;
        if (target->path.string() != source.string())
            return target;
        plainBox(msgText(kMsgSameFile));
    }
}

// Shared by the GSI branch and the last step of importerenuitzet, so every opened target skips the
// editor's own save question.
void openWritten(MRD_Editor& editor, const std::filesystem::path& target)
{
    // The user has already answered "Save changes?" for this import.
    editor.setDirty(false);
    editor.openBestand(target.string());
}

// Writes the records the import read: a station target through the control-station list.
bool writeTarget(MRD_Editor& editor, const tools::CoordinateImport& import, const std::filesystem::path& target,
                 ImportTarget targetType)
{
    // Every target but control stations is written by tools::writeImportTarget. Control stations
    // go through a control-list request instead.
    if (targetType != ImportTarget::ControlStations)
        return tools::writeImportTarget(import, target, targetType);
    // An import without points returns false before any control list starts, and
    // finishCoordinateImport receives that false.
    if (import.count() == 0)
        return false;
    ControlListRequest request;
    request.kind = ControlListKind::Stations;
    // The imported coordinate records are converted by cooToChp. The open document's name goes
    // along in the request.
    request.records = cooToChp(import.points);
    request.target = target;
    request.document = editor.getGeopendbestand();
    return startControlList(request);
}

} // namespace

void installCoordinateImportCommand(MRD_Editor& editor)
{
    QAction* action = editor.addImportAction(catalogueText(kMsgCaption), QKeySequence(Qt::CTRL | Qt::Key_I));
    action->setObjectName(QStringLiteral("importerenuitzet"));
    // The lambda captures the editor by reference. The editor is also the connection's context
    // object, so Qt drops the connection when the editor is destroyed.
    QObject::connect(action, &QAction::triggered, &editor, [&editor] { importerenuitzet(editor); });
}

void importerenuitzet(MRD_Editor& editor)
{
    // Cancelling the save prompt ends the command before any file is asked for.
    if (!editor.savePrompt())
        return;
    const auto source = host().chooseOpenFile({msgText(kMsgOpenTitle), msgText(kMsgSourceFilter), {}, 1});
    if (!source || source->path.empty())
        return;
    const auto target = chooseTarget(source->path);
    if (!target)
        return;
    // The choices' type values are cast straight to the enums, so their numbering must match
    // ImportSource and ImportTarget.
    const auto sourceType = static_cast<ImportSource>(source->type);
    const auto targetType = static_cast<ImportTarget>(target->type);
    // A non-empty text means the pair is refused; that text itself is the warning shown.
    if (const std::string refused = tools::unsupportedCombination(sourceType, targetType); !refused.empty()) {
        warning(refused);
        return;
    }

    if (sourceType == ImportSource::Gsi) {
        // The busy state covers only the conversion, not the later opening of the target.
        host().setBusy(true);
        const bool imported = importGsiCoordinates(source->path, target->path);
        host().setBusy(false);
        if (imported)
            openWritten(editor, target->path);
        else
            plainBox(msgText(kMsgGsiFailed));
        return;
    }

    // Default-constructed; each branch below overwrites it.
    tools::CoordinateImport import;
    if (sourceType == ImportSource::Move3) {
        import = tools::importMoveCoordinates(source->path, target->path, targetType);
    } else {
        // The dialog fills these preset fields only on OK; cancelling leaves before anything is
        // read or written.
        tools::ColumnImportFields fields = tools::columnImportPreset(sourceType);
        CoordinateImportDialog dialog(fields, source->path, sourceType, targetType, &editor);
        if (!dialog.start())
            return;
        host().setBusy(true);
        import = tools::importColumns(source->path, target->path, targetType, fields);
        host().setBusy(false);
    }
    // The write result decides both the report's finish and whether the target is opened.
    const bool written = writeTarget(editor, import, target->path, targetType);
    tools::finishCoordinateImport(import, target->path, targetType, written);
    // Only coordinate and calculation targets are opened after a successful write; any other
    // target stays closed.
    if (written && (targetType == ImportTarget::Coordinates || targetType == ImportTarget::Calculation))
        openWritten(editor, target->path);
}

} // namespace meridan::editor
