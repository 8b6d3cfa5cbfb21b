#pragma once
// For commands whose computation can stop on a record of the input: a record failure is
// printed as "line N:" followed by its message, as check-codes does; any other message,
// question or dialog goes on to the command line's host as it comes.

#include "cli/forwardinghost.h"

#include <optional>
#include <string>

namespace meridan::cli {

class RecordFailureHost final : public ForwardingHost {
public:
    ~RecordFailureHost() override;

    int messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                   const std::vector<std::string>& captions, int defaultButton) override;
    void showRow(int row) override;

private:
    void flush();
    std::optional<std::string> held_; // a one-button message, printed after its line
};

} // namespace meridan::cli
