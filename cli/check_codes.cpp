// meridan-cli check-codes: the code checks that every topographic export runs first, on
// the enabled records of a calculation file. Prints "OK", or (on standard error) the line of
// the first failure and the message exactly as the editor's warning box shows it.

#include "cli/calculationfile.h"
#include "cli/cli_host.h"
#include "cli/command.h"
#include "cli/fileoptions.h"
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
    {},
    {"meridan-cli check-codes example.cal"},
    runCheckCodes}};

int runCheckCodes(const std::vector<std::string>& args)
{
    const Command& self = *findCommand("check-codes");
    std::filesystem::path input;
    for (const std::string& arg : args)
        if (const std::string error = takeInputArgument(arg, input); !error.empty())
            return usageError(self, error);
    if (input.empty())
        return usageError(self, "give one calculation file");

    // The checks read the alphanumeric-code setting and the block list.
    loadSettings();
    // A calculation without an enabled record gets the answer of every other command on it.
    const std::optional<CalculationInput> calculation = readCalculationInput(input);
    if (!calculation)
        return kExitFailure;
    const std::vector<CCal>& enabled = calculation->records;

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
    printMessage("line " + std::to_string(check.row.value_or(0)) + ":\n" + check.message.value_or(""));
    return kExitFailure;
}

} // namespace
} // namespace meridan::cli
