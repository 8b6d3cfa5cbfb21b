#pragma once
// For commands whose computation can stop on a record of the input: every message, question
// and dialog goes on to the command line's host, and the host remembers where the cursor
// was sent and the message shown last, so that the command can print "line N:" and the
// message of a record failure as check-codes does.

#include "cli/cli_host.h"
#include "core/recordfiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meridan::cli {

class RecordFailureHost final : public Host {
public:
    std::optional<int> row;         // the first row the computation moved the cursor to
    std::optional<std::string> lastMessage;
    std::vector<std::filesystem::path> listFilesWritten; // by a control list handed over

    int messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                   const std::vector<std::string>& captions, int defaultButton) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    void showReport(const std::string& text, const std::string& title, bool withOpenDxf) override;
    void openWithDefaultApp(const std::filesystem::path& path) override;
    void setBusy(bool busy) override;
    void showRow(int r) override;
    std::optional<CProjectSettings> editProjectData(const CProjectSettings& data) override;
    std::optional<int> chooseDecimals(int initial) override;
    bool editControlList(ControlListRequest& request) override;
    bool editKnownHeights(KnownHeightsEntry& fields) override;

    // After a failed computation: "line N:" and the message on standard output when the
    // failure named a row. True when it did.
    bool printRecordFailure() const;
};

} // namespace meridan::cli
