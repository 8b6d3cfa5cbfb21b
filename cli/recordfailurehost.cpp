/*
 * A message box with one button or none is held until the next showRow prints it under "line N:".
 * An earlier held message prints first, and also at destruction. A box with more buttons goes on
 * to ForwardingHost.
 */
#include "cli/recordfailurehost.h"

#include "cli/cli_host.h"

#include <iostream>

namespace meridan::cli {

RecordFailureHost::~RecordFailureHost() { flush(); }

int RecordFailureHost::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                                  const std::vector<std::string>& captions, int defaultButton)
{
    flush();
    if (captions.size() > 1)
        return ForwardingHost::messageBox(text, title, icon, captions, defaultButton);
    held_ = text;
    return captions.empty() ? 0 : 1;
}

void RecordFailureHost::showRow(int row)
{
    printMessage("line " + std::to_string(row) + ":" + (held_ ? "\n" + *held_ : std::string()));
    held_.reset();
}

void RecordFailureHost::flush()
{
    if (held_)
        printMessage(*held_);
    held_.reset();
}

} // namespace meridan::cli
