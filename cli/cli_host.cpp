/*
 * Implements the command line's host: every message goes to standard error behind a "meridan-cli:
 * " prefix, and each question, file dialog or settings dialog is answered from fields a command
 * filled on the instance returned by cliHost() before running. Queued answers and file choices are
 * taken front first, so a command must queue them in the order the computation asks for them. A
 * dialog with nothing given either takes the proposed value, runs the same checks as the editor's
 * dialog, or prints the option that would answer it and refuses.
 */
#include "cli/cli_host.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "import/pointidnumbering.h"
#include "profiles/profiledrawingsettings.h"
#include "reduction/controllist.h"

#include <algorithm>
#include <iostream>

namespace meridan::cli {

CliHost& cliHost()
{
    // A function-local static, created on first call; every command shares this one instance, so
    // answers queued before a run stay there until a question takes them.
    static CliHost instance;
    return instance;
}

std::string terminalText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Only a CR followed by an LF is dropped, so "a\r\nb" becomes "a\nb" while a lone CR is kept.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

void printMessage(const std::string& text) { std::cerr << "meridan-cli: " << terminalText(text) << "\n"; }

namespace {

// Messages that the editor's user answers in a dialog, with the option that answers them on
// the command line.
struct OptionHint {
    int message;
    const char* hint;
};
// Matched by prefix against the catalogue text of each message number; every entry whose text
// starts the message prints its hint as its own prefixed line.
constexpr OptionHint kOptionHints[] = {
    {299, "use --doubles average|keep-old|keep-new (or remove the doubles first)"},
    {872, "give the height of one of the points with --height NUMBER=Z"},
    {4007, "use --number-ids FROM to give such ids free point numbers from FROM on; without it their rows are refused"},
};

void printOptionHint(const std::string& text)
{
    for (const OptionHint& entry : kOptionHints)
        if (text.starts_with(msgText(entry.message)))
            printMessage(entry.hint);
}

} // namespace

int CliHost::messageBox(const std::string& text, const std::string& title, MsgIcon, const std::vector<std::string>& captions,
                        int defaultButton)
{
    // The message is printed even when an option answers it, so a script's log shows each question
    // that came up.
    printMessage(title.empty() ? text : title + ": " + text);
    printOptionHint(text);
    // Zero or one caption is a notice, not a question: it needs no answer and gives 0 without
    // buttons or 1 with a single button.
    if (captions.size() <= 1)
        return captions.empty() ? 0 : 1;
    // Answers by message come before the queue, so such an option never uses up a queued answer;
    // the map is walked in ascending message number and the first prefix match wins.
    for (const auto& [message, answer] : answersByMessage)
        if (text.starts_with(msgText(message)))
            return answer;
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // --confirm picks the button captioned exactly "Yes", e.g. captions {"No","Yes"} give 2;
    // without such a caption it falls through to --yes and then the failure below.
    if (answerYes)
        for (std::size_t i = 0; i < captions.size(); ++i)
            if (captions[i] == "Yes")
                return static_cast<int>(i) + 1;
    if (assumeDefault)
        return defaultButton;
    std::cerr << "meridan-cli: this needs an answer (";
    for (std::size_t i = 0; i < captions.size(); ++i)
        std::cerr << (i ? ", " : "") << captions[i];
    // defaultButton is 1-based, so button 1 names captions[0].
    const std::string& defaultCaption = captions[static_cast<std::size_t>(defaultButton - 1)];
    std::cerr << "); give --yes to take \"" << defaultCaption << "\"";
    // --confirm is suggested only where it would answer differently from --yes: a Yes button
    // exists and is not the default.
    if (defaultCaption != "Yes" && std::find(captions.begin(), captions.end(), "Yes") != captions.end())
        std::cerr << " or --confirm to answer \"Yes\"";
    std::cerr << "\n";
    return 0;
}

std::optional<FileChoice> CliHost::chooseOpenFile(const FileDialogRequest& request)
{
    // Each open dialog takes the next queued path; with none left it prints the dialog's title and
    // returns no choice.
    if (openChoices.empty()) {
        std::cerr << "meridan-cli: no file given for \"" << request.title << "\"\n";
        return std::nullopt;
    }
    FileChoice choice = openChoices.front();
    openChoices.pop_front();
    return choice;
}

std::optional<FileChoice> CliHost::chooseSaveFile(const FileDialogRequest& request)
{
    if (saveChoices.empty()) {
        std::cerr << "meridan-cli: no output file given for \"" << request.title << "\" (use -o)\n";
        return std::nullopt;
    }
    FileChoice choice = saveChoices.front();
    saveChoices.pop_front();
    return choice;
}

bool CliHost::editCompareOptions(tools::CompareOptions& options)
{
    // The caller's options are replaced wholesale by the command's, then held to the dialog's OK
    // check; a nonzero problem is a message number, shown as a warning, and false refuses.
    options = compareOptions;
    if (const int problem = tools::compareOptionsProblem(options)) {
        warning(msgText(problem));
        return false;
    }
    return true;
}

// Reports, opening in another program and the busy state have no terminal form, so these do
// nothing.
void CliHost::showReport(const std::string&, const std::string&, bool) {}

void CliHost::openWithDefaultApp(const std::filesystem::path&) {}

void CliHost::setBusy(bool) {}

std::optional<CProjectSettings> CliHost::editProjectData(const CProjectSettings& data)
{
    CProjectSettings edited = data;
    // Only answers the command gave overwrite a field; an absent answer keeps the proposed value.
    const auto apply = [](std::string& field, const std::optional<std::string>& answer) {
        if (answer)
            field = *answer;
    };
    apply(edited.projectomschrijving, projectDataAnswers.projectomschrijving);
    apply(edited.ordernummer, projectDataAnswers.ordernummer);
    apply(edited.namen, projectDataAnswers.namen);
    apply(edited.instrument, projectDataAnswers.instrument);
    apply(edited.commentaar, projectDataAnswers.commentaar);
    apply(edited.lijnvergroting, projectDataAnswers.lijnvergroting);
    apply(edited.opnamedatum, projectDataAnswers.opnamedatum);
    // Applied after the answers, so with GPS data even a given line scale becomes "0".
    if (edited.GPS)
        edited.lijnvergroting = "0"; // as the dialog does for GPS data
    return edited;
}

std::optional<int> CliHost::chooseDecimals(int initial)
{
    // An explicit --decimals value wins over --yes.
    if (decimals)
        return decimals;
    if (assumeDefault)
        return initial;
    std::cerr << "meridan-cli: this needs a number of decimals (1-4); give --decimals N or --yes to take " << initial
              << "\n";
    return std::nullopt;
}

bool CliHost::editControlList(ControlListRequest& request)
{
    // -o replaces the target only when given; otherwise the computation's proposed target stays.
    if (controlListOutput)
        request.target = *controlListOutput;
    // Saved with the --doubles policy held on the host; the written files are copied out whether
    // or not the save succeeded.
    const bool saved = saveControlListRequest(request, doubles);
    controlListWritten = request.written;
    return saved;
}

bool CliHost::editTraverseEntry(TraverseEntry& entry)
{
    if (traverseKind)
        entry.kind = *traverseKind;
    // The face is always set (1 unless given), while the kind and fixed point replace the entry's
    // values only when given.
    entry.face = traverseFace;
    if (traverseFix) {
        entry.xFix = traverseFix->first;
        entry.yFix = traverseFix->second;
    }
    // Known points are ticked before the OK check, so the check sees the full selection.
    tickKnownPoints(entry);
    return acceptTraverseEntry(entry);
}

bool CliHost::editPointIdNumbering(PointIdNumbering& fields)
{
    constexpr int kMsgIdMet = 4007; // "Point id that is not a point number of at most 8 digits: "
    constexpr int kMsgAtRow = 861;  // " at row nr."
    // The question is built from two catalogue texts plus the id and its row, then printed with
    // its option hint; returning false means numbering is never agreed to here.
    const std::string question = msgText(kMsgIdMet) + fields.idMet + msgText(kMsgAtRow) + numberText(fields.rowMet);
    printMessage(question);
    printOptionHint(question);
    return false;
}

bool CliHost::editKnownHeights(KnownHeightsEntry& fields)
{
    if (knownHeights.face) {
        const int face = *knownHeights.face;
        // face is 1 or 2 and indexes rows from 0; a face without rows refuses before any field is
        // changed.
        if (fields.rows[static_cast<std::size_t>(face - 1)].empty()) {
            std::cerr << "meridan-cli: the job has no level tracks in face " << (face == 2 ? "II" : "I") << "\n";
            return false;
        }
        fields.face = face;
    }
    fields.cooExport = knownHeights.cooExport;
    // A row whose start or end number has no --height keeps its prefilled value.
    for (KnownHeightsRow& row : fields.chosenRows()) {
        if (const auto start = knownHeights.heights.find(row.startNumber); start != knownHeights.heights.end())
            row.startZ = start->second;
        if (const auto end = knownHeights.heights.find(row.endNumber); end != knownHeights.heights.end())
            row.endZ = end->second;
    }
    return true;
}

bool CliHost::editProfileDrawing(ProfileDrawingFields& fields)
{
    // With a callback set, it alone decides; otherwise the proposed fields pass when the refusal
    // text is empty.
    if (profileDrawing)
        return profileDrawing(fields);
    return profileDrawingRefusal(fields).empty();
}

bool CliHost::editTopographySettings(TopographySettings& settings)
{
    // The command's settings are checked before they replace the caller's; a nonzero refusal is a
    // message number shown as an error, and the caller's settings stay as they were.
    if (const int refusal = topographySettingsRefusal(topographySettings)) {
        errorBox(msgText(refusal));
        return false;
    }
    settings = topographySettings;
    return true;
}

bool CliHost::editWireModelSettings(WireModelSettings& settings)
{
    if (const int refusal = wireModelSettingsRefusal(wireModelSettings)) {
        errorBox(msgText(refusal));
        return false;
    }
    settings = wireModelSettings;
    return true;
}

} // namespace meridan::cli
