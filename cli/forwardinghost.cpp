/*
 * Implements every Host method of ForwardingHost as one call to the same method of cliHost(), with
 * the arguments and results passed through unchanged. A subclass overrides only the methods whose
 * messages or questions it wants to catch; every other call still reaches the command-line host.
 * The class keeps no state of its own, and cliHost() is looked up again on each call rather than
 * stored.
 */
#include "cli/forwardinghost.h"

#include "cli/cli_host.h"
#include "core/recordfiles.h"
#include "reduction/controllist.h"

namespace meridan::cli {

// The button index that the command-line host chooses is returned as it is, so the caller sees the
// same answer it would get without the subclass.
int ForwardingHost::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                               const std::vector<std::string>& captions, int defaultButton)
{
    return cliHost().messageBox(text, title, icon, captions, defaultButton);
}

std::optional<FileChoice> ForwardingHost::chooseOpenFile(const FileDialogRequest& request)
{
    return cliHost().chooseOpenFile(request);
}

std::optional<FileChoice> ForwardingHost::chooseSaveFile(const FileDialogRequest& request)
{
    return cliHost().chooseSaveFile(request);
}

void ForwardingHost::showReport(const std::string& text, const std::string& title, bool withOpenDxf)
{
    cliHost().showReport(text, title, withOpenDxf);
}

void ForwardingHost::openWithDefaultApp(const std::filesystem::path& path) { cliHost().openWithDefaultApp(path); }

void ForwardingHost::setBusy(bool busy) { cliHost().setBusy(busy); }

void ForwardingHost::showRow(int row) { cliHost().showRow(row); }

// An empty optional from the command-line host is passed back unchanged.
std::optional<CProjectSettings> ForwardingHost::editProjectData(const CProjectSettings& data)
{
    return cliHost().editProjectData(data);
}

std::optional<int> ForwardingHost::chooseDecimals(int initial) { return cliHost().chooseDecimals(initial); }

// The edit methods take their argument by reference, so whatever the command-line host writes into
// it reaches the caller's object; its bool result is returned unchanged.
bool ForwardingHost::editControlList(ControlListRequest& request) { return cliHost().editControlList(request); }

bool ForwardingHost::editTraverseEntry(TraverseEntry& entry) { return cliHost().editTraverseEntry(entry); }

bool ForwardingHost::editKnownHeights(KnownHeightsEntry& fields) { return cliHost().editKnownHeights(fields); }

bool ForwardingHost::editCompareOptions(tools::CompareOptions& options)
{
    return cliHost().editCompareOptions(options);
}

bool ForwardingHost::editAuxiliaryHeights(AuxiliaryHeightChoice& choice)
{
    return cliHost().editAuxiliaryHeights(choice);
}

bool ForwardingHost::editProfileDrawing(ProfileDrawingFields& fields) { return cliHost().editProfileDrawing(fields); }

bool ForwardingHost::editTopographySettings(TopographySettings& settings)
{
    return cliHost().editTopographySettings(settings);
}

bool ForwardingHost::editWireModelSettings(WireModelSettings& settings)
{
    return cliHost().editWireModelSettings(settings);
}

bool ForwardingHost::editPointIdNumbering(PointIdNumbering& fields) { return cliHost().editPointIdNumbering(fields); }

bool ForwardingHost::editConversionList(LayerConversionList& list) { return cliHost().editConversionList(list); }

bool ForwardingHost::editDrawingScale(std::string& scale, const std::string& title)
{
    return cliHost().editDrawingScale(scale, title);
}

bool ForwardingHost::editCoordinateDrawingSettings(CoordinateDrawingSettings& settings)
{
    return cliHost().editCoordinateDrawingSettings(settings);
}

} // namespace meridan::cli
