// meridan-cli check-codes: the code checks that every topographic export runs first, on
// the enabled records of a calculation file. Prints "OK", or (on standard error) the line of
// the first failure and the message exactly as the editor's warning box shows it.

#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/forwardinghost.h"
#include "core/host.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "drawing/codes.h"

#include <iostream>
#include <optional>

namespace meridan::cli {
namespace {

// Takes the message box and the cursor move of a check so that the command can print
// them together; everything else goes to the command line's own host.
class CheckHost final : public ForwardingHost {
public:
    std::optional<std::string> message;
    std::optional<int> row;

    int messageBox(const std::string& text, const std::string&, MsgIcon, const std::vector<std::string>& captions,
                   int defaultButton) override
    {
        if (!message)
            message = text;
        return captions.size() <= 1 ? 1 : defaultButton;
    }
    void showRow(int r) override
    {
        if (!row)
            row = r;
    }
};

int runCheckCodes(const std::vector<std::string>& args);

const CommandRegistration registration{Command{
    "check-codes", "INPUT.cal",
    "check the line codes and the object/positioning code combinations of a calculation; prints OK or the first failure",
    runCheckCodes}};

int runCheckCodes(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("check-codes");
    if (args.size() != 1)
        return usageError(self, "give one calculation file");

    // The checks read the alphanumeric-code setting and the block list.
    loadSettings();
    CProjectSettings project;
    RecordFile<CCal> file = readCalRecords(args.front(), project);
    if (!file.ok)
        return kExitFailure;
    std::vector<CCal> enabled;
    for (const CCal& record : file.records)
        if (record.enabled)
            enabled.push_back(record);

    CheckHost check;
    bool passed = false;
    {
        ScopedHost scope(check);
        passed = checkLineCodes(enabled) && checkCodeCombinations(enabled);
    }
    if (passed) {
        std::cout << "OK\n";
        return kExitOk;
    }
    std::cerr << "line " << check.row.value_or(0) << ":\n" << terminalText(check.message.value_or("")) << "\n";
    return kExitFailure;
}

} // namespace
} // namespace meridan::cli
