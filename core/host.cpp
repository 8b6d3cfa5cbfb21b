/*
 * Routes message boxes, file dialogs, reports and the edit dialogs through one replaceable Host
 * object. Until a host is set, a silent host answers every message box with its default button,
 * chooses no file and ignores reports and the busy state. setHost and ScopedHost swap the current
 * host. The base Host edit methods refuse (false or nothing), so a host must override them before
 * the user can edit anything. The message helpers clamp the default button to the caption list
 * before asking the host.
 */
#include "core/host.h"

#include "core/recordfiles.h"

#include <algorithm>

namespace meridan {
namespace {

class SilentHost final : public Host {
public:
    int messageBox(const std::string&, const std::string&, MsgIcon, const std::vector<std::string>&,
                   int defaultButton) override
    {
        // The default button is already clamped by MsgCstm, so this is a number from 1 to the
        // button count, or 0 when there are no buttons.
        return defaultButton;
    }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    void showReport(const std::string&, const std::string&, bool) override {}
    void openWithDefaultApp(const std::filesystem::path&) override {}
    void setBusy(bool) override {}
};

SilentHost silentHost;
Host* currentHost = &silentHost;

} // namespace

std::optional<CProjectSettings> Host::editProjectData(const CProjectSettings&) { return std::nullopt; }

// Control lists: nobody to review the list, so nothing is saved.
bool Host::editControlList(ControlListRequest&) { return false; }

bool Host::editKnownHeights(KnownHeightsEntry&) { return false; }

// Control network (traverse)
bool Host::editTraverseEntry(TraverseEntry&) { return false; }

// --- Coordinate comparison ---
bool Host::editCompareOptions(tools::CompareOptions&) { return false; }

// --- Auxiliary control points ---
bool Host::editAuxiliaryHeights(AuxiliaryHeightChoice&) { return false; }

// --- Profile drawing ---
bool Host::editProfileDrawing(ProfileDrawingFields&) { return false; }

// --- Topography export ---
bool Host::editTopographySettings(TopographySettings&) { return false; }
bool Host::editWireModelSettings(WireModelSettings&) { return false; }

// Import: point ids that are no point numbers
bool Host::editPointIdNumbering(PointIdNumbering&) { return false; }

// --- Conversion list (topography export) ---
bool Host::editConversionList(LayerConversionList&) { return false; }

// --- Overview drawings ---
bool Host::editDrawingScale(std::string&, const std::string&) { return false; }
bool Host::editCoordinateDrawingSettings(CoordinateDrawingSettings&) { return false; }

Host& host() { return *currentHost; }

// A null pointer restores the silent host, so host() always has an object to return.
void setHost(Host* newHost) { currentHost = newHost ? newHost : &silentHost; }

// The previous host comes back on destruction, so nested scopes must end in reverse order of
// creation.
ScopedHost::ScopedHost(Host& h) : previous_(currentHost) { currentHost = &h; }
ScopedHost::~ScopedHost() { currentHost = previous_; }

void warning(const std::string& text, const std::string& title) { MsgCstm(text, title, MsgIcon::Warning, 1, {"OK"}); }
void information(const std::string& text, const std::string& title) { MsgCstm(text, title, MsgIcon::Information, 1, {"OK"}); }
void errorBox(const std::string& text, const std::string& title) { MsgCstm(text, title, MsgIcon::Error, 1, {"OK"}); }
void plainBox(const std::string& text, const std::string& title) { MsgCstm(text, title, MsgIcon::None, 1, {"OK"}); }

int MsgCstm(const std::string& prompt, const std::string& title, MsgIcon icon, int defaultBtn,
            const std::vector<std::string>& btnText)
{
    const int count = static_cast<int>(btnText.size());
    // Buttons are numbered from 1; an out-of-range default is pulled to the nearest end, so 5 with
    // two captions becomes 2.
    const int clamped = count == 0 ? 0 : std::clamp(defaultBtn, 1, count);
    return host().messageBox(prompt, title, icon, btnText, clamped);
}

std::filesystem::path withFilterExtension(const std::filesystem::path& path, const std::string& filter, int type)
{
    // A path that already has an extension, or has no file name, comes back unchanged.
    if (path.has_extension() || path.filename().empty() || type < 1)
        return path;
    // The patterns of entry `type` are the field after its label: fields 2, 4, 6, ...
    std::size_t start = 0;
    // Entry `type` begins after 2*type-1 bars. With "Lines|*.mes;*.cal|Text|*.txt" and type 2,
    // three bars are skipped, giving the patterns "*.txt"; with type 1, one bar is skipped, giving
    // "*.mes;*.cal".
    for (int field = 1; field < 2 * type; ++field) {
        start = filter.find('|', start);
        if (start == std::string::npos)
            return path;
        ++start;
    }
    // For the last entry the find gives npos, and substr then takes the rest of the filter.
    const std::string patterns = filter.substr(start, filter.find('|', start) - start);
    const std::string first = patterns.substr(0, patterns.find_first_of("; "));
    // Only a plain "*.ext" pattern is used: "*", "*.*" or a wildcard after the dot leaves the path
    // unchanged.
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0 || first.find_first_of("*?", 2) != std::string::npos)
        return path;
    std::filesystem::path extended = path;
    // Appends ".ext" to the file name, keeping any dots already in it.
    extended += first.substr(1);
    return extended;
}

std::vector<std::string> standardCaptions(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {"Ok"};
    case MsgButtons::OkCancel: return {"Ok", "Cancel"};
    case MsgButtons::AbortRetryIgnore: return {"Abort", "Retry", "Ignore"};
    case MsgButtons::YesNoCancel: return {"Yes", "No", "Cancel"};
    case MsgButtons::YesNo: return {"Yes", "No"};
    case MsgButtons::RetryCancel: return {"Retry", "Cancel"};
    }
    // Reached only for a value outside the listed enumerators.
    return {"Ok"};
}

int msg(const std::string& prompt, MsgButtons buttons, const std::string& title, MsgIcon icon, int defaultBtn)
{
    return MsgCstm(prompt, title, icon, defaultBtn, standardCaptions(buttons));
}

} // namespace meridan
