/*
 * Writes the command-reference section of the troff manual page: one subsection for each command,
 * then one for each coords tool, named "coords TOOL". Each entry holds the synopsis, summary,
 * options and examples, and every piece of text passes through troffText first.
 */
#include "cli/manualreference.h"

#include "cli/command.h"
#include "cli/coords.h"

#include <string>

namespace meridan::cli {
namespace {

// Text as troff prints it: backslashes and hyphens escaped, a line never starting a request.
std::string troffText(const std::string& text)
{
    // A leading "\&" keeps troff from reading a line that begins with '.' or '\'' as a request:
    // ".mes files" becomes "\&.mes files".
    std::string out = text.starts_with('.') || text.starts_with('\'') ? "\\&" : "";
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

void printEntry(std::ostream& out, const std::string& name, const Command& command)
{
    const std::string usage = fullUsage(command);
    out << ".SS \"" << name << "\"\n"
        << ".B meridan\\-cli " << troffText(name) << "\n";
    if (!usage.empty())
        out << troffText(usage) << "\n";
    out << ".PP\n" << troffText(command.summary) << "\n";
    for (const OptionHelp& option : fullOptions(command))
        out << ".TP\n.B " << troffText(option.option) << "\n" << troffText(option.text) << "\n";
    if (command.examples.empty())
        return;
    out << ".PP\nExamples:\n.RS\n.nf\n";
    for (const std::string& example : command.examples)
        out << troffText(example) << "\n";
    out << ".fi\n.RE\n";
}

} // namespace

void printManualReference(std::ostream& out)
{
    out << ".SH COMMAND REFERENCE\n"
        << "The synopsis, purpose, options and examples of every command, as\n"
        << ".B meridan\\-cli help\n.I COMMAND\nprints them.\n";
    for (const Command& command : commands())
        if (command.name != "coords")
            printEntry(out, command.name, command);
    for (const Command& tool : coordsTools())
        printEntry(out, "coords " + tool.name, tool);
}

} // namespace meridan::cli
