#include "cli/recordfailurehost.h"

#include <iostream>

namespace meridan::cli {

int RecordFailureHost::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                  const std::vector<std::string>& captions, int defaultButton)
{
    lastMessage = text;
    return cliHost().messageBox(text, title, icon, captions, defaultButton);
}

std::optional<FileChoice> RecordFailureHost::chooseOpenFile(const FileDialogRequest& request)
{
    return cliHost().chooseOpenFile(request);
}

std::optional<FileChoice> RecordFailureHost::chooseSaveFile(const FileDialogRequest& request)
{
    return cliHost().chooseSaveFile(request);
}

void RecordFailureHost::showReport(const std::string& text, const std::string& title, bool withOpenDxf)
{
    cliHost().showReport(text, title, withOpenDxf);
}

void RecordFailureHost::openWithDefaultApp(const std::filesystem::path& path) { cliHost().openWithDefaultApp(path); }

void RecordFailureHost::setBusy(bool busy) { cliHost().setBusy(busy); }

void RecordFailureHost::showRow(int r)
{
    if (!row)
        row = r;
}

std::optional<CProjectSettings> RecordFailureHost::editProjectData(const CProjectSettings& data)
{
    return cliHost().editProjectData(data);
}

std::optional<int> RecordFailureHost::chooseDecimals(int initial) { return cliHost().chooseDecimals(initial); }

bool RecordFailureHost::editControlList(ControlListRequest& request)
{
    const bool saved = cliHost().editControlList(request);
    listFilesWritten.insert(listFilesWritten.end(), request.written.begin(), request.written.end());
    return saved;
}

bool RecordFailureHost::editKnownHeights(KnownHeightsEntry& fields) { return cliHost().editKnownHeights(fields); }

bool RecordFailureHost::printRecordFailure() const
{
    if (!row)
        return false;
    std::cout << "line " << *row << ":\n" << terminalText(lastMessage.value_or("")) << "\n";
    return true;
}

} // namespace meridan::cli
