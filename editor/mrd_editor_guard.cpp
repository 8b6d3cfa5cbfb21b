// The open document guarded against other writers: the lock file that tells a second
// window that the file is open here, and the question before a save over a file that
// another window or program wrote since it was read.

#include "editor/mrd_editor.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/programlog.h"

namespace meridan::editor {
namespace {

constexpr int kMsgOpenElsewhere = 6600;
constexpr int kMsgOpenHereAsWell = 6601;
constexpr int kMsgChangedOnDisk = 6602;
constexpr int kMsgReloadSaveAsOrOverwrite = 6603;
constexpr int kCaptionReload = 6604;
constexpr int kCaptionSaveAs = 6605;
constexpr int kCaptionOverwrite = 6606;
constexpr int kTitleChangedOnDisk = 6607;
constexpr int kCaptionCancel = 2;

} // namespace

bool MRD_Editor::mayOpenHeldDocument(const std::filesystem::path& path)
{
    const auto holder = lockHolder(path);
    if (!holder || (lock_ && lock_->owns(*holder)))
        return true;
    const std::string text = path.string() + "\r\n" + msgText(kMsgOpenElsewhere) + lockOwnerText(*holder) + ".\r\n\r\n" +
                             msgText(kMsgOpenHereAsWell);
    logLine(text);
    return msg(text, MsgButtons::YesNo, "", MsgIcon::Warning, 2) == 1;
}

void MRD_Editor::guardDocument(const std::filesystem::path& path)
{
    if (!lock_ || lock_->document() != path) {
        lock_.reset();
        lock_ = DocumentLock::take(path);
    }
    diskStamp_ = fileStamp(path);
}

void MRD_Editor::unguardDocument()
{
    lock_.reset();
    diskStamp_ = {};
}

MRD_Editor::SaveOverChange MRD_Editor::askBeforeSavingOverAChange()
{
    const FileStamp now = fileStamp(fileName_);
    // A file deleted since is written anew; one never read here (a new name) has no stamp.
    if (!now.exists || !diskStamp_.exists || now == diskStamp_)
        return SaveOverChange::Write;
    const std::string text =
        fileName_ + "\r\n" + msgText(kMsgChangedOnDisk) + "\r\n\r\n" + msgText(kMsgReloadSaveAsOrOverwrite);
    logLine(fileName_ + "\r\n" + msgText(kMsgChangedOnDisk));
    switch (MsgCstm(text, msgText(kTitleChangedOnDisk), MsgIcon::Warning, 4,
                    {msgText(kCaptionReload), msgText(kCaptionSaveAs), msgText(kCaptionOverwrite), msgText(kCaptionCancel)})) {
    case 1: return SaveOverChange::Reload;
    case 2: return SaveOverChange::SaveAs;
    case 3: return SaveOverChange::Write;
    default: return SaveOverChange::Cancel;
    }
}

bool MRD_Editor::reloadFromDisk()
{
    const std::string fileName = fileName_;
    const DocumentKind kind = kind_;
    if (!loadDocument(fileName, kind)) {
        warning(msgText(610) + fileName);
        logLine(msgText(610) + fileName);
        reset();
        return false;
    }
    logLine(msgText(630) + fileName);
    // Loading went through "no document": the document's commands come back as on opening.
    SetMenuToolbarEnabled(3);
    updateRowPanel();
    emit documentStateChanged();
    return true;
}

} // namespace meridan::editor
