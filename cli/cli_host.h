#pragma once
// The command line's host: messages go to stderr as their catalogue text; questions and
// file choices are answered from what the command's options put in beforehand.

#include "core/host.h"
#include "drawing/topographysettings.h"
#include "reduction/controllistrequest.h"
#include "reduction/knownheights.h"
#include "reduction/traverseentry.h"
#include "tools/coordinatecomparison.h"

#include <functional>

#include <deque>
#include <map>

namespace meridan::cli {

// Project data given on the command line; a field left out keeps the proposed value.
struct ProjectDataAnswers {
    std::optional<std::string> projectomschrijving;
    std::optional<std::string> ordernummer;
    std::optional<std::string> namen;
    std::optional<std::string> instrument;
    std::optional<std::string> commentaar;
    std::optional<std::string> lijnvergroting;
    std::optional<std::string> opnamedatum;
};

class CliHost final : public Host {
public:
    // Answers (1-based buttons) for the next questions, in order.
    std::deque<int> answers;
    // With --yes: a question without a queued answer takes its default button.
    bool assumeDefault = false;
    // With --confirm: a question without a queued answer is answered Yes, also where the
    // default is No (averaging beyond the margin).
    bool answerYes = false;
    // Answers (1-based buttons) to the questions that begin with a catalogue message, by its
    // number: options that answer one question wherever it comes.
    std::map<int, int> answersByMessage;
    // Paths for the next open and save dialogs, in order.
    std::deque<FileChoice> openChoices;
    std::deque<FileChoice> saveChoices;
    // The number of decimals an export asks for (--decimals); with --yes the proposed one.
    std::optional<int> decimals;

    int messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                   const std::vector<std::string>& captions, int defaultButton) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    void showReport(const std::string& text, const std::string& title, bool withOpenDxf) override;
    void openWithDefaultApp(const std::filesystem::path& path) override;
    void setBusy(bool busy) override;

    // The project-data dialog: the proposed data with the command's options applied.
    ProjectDataAnswers projectDataAnswers;
    std::optional<CProjectSettings> editProjectData(const CProjectSettings& data) override;

    std::optional<int> chooseDecimals(int initial) override;

    // --- Control lists ---
    // A list handed over by a computation is saved without a dialog: its doubles resolved
    // by --doubles, written to `controlListOutput` (-o) when given, else where the
    // computation proposes.
    DoublesPolicy doubles = DoublesPolicy::Refuse;
    std::optional<std::filesystem::path> controlListOutput;
    // The files the last saved list wrote, the list file first.
    std::vector<std::filesystem::path> controlListWritten;
    bool editControlList(ControlListRequest& request) override;

    // --- Control network (traverse) ---
    // The traverse entry without a dialog: the kind (the program's own choice when not
    // given), the face and the free loop's fixed point from the command's options; every
    // known point of the chosen kind that is a control station is taken from the list, then
    // the dialog's OK checks run.
    std::optional<TraverseKind> traverseKind;
    int traverseFace = 1;
    std::optional<std::pair<std::string, std::string>> traverseFix; // x, y as typed
    bool editTraverseEntry(TraverseEntry& entry) override;

    // --- Point ids that are no point numbers ---
    // An import numbers them only when --number-ids asked for it beforehand: the question
    // is not asked, its text and the option that answers it are printed, and the rows of
    // such ids are refused.
    bool editPointIdNumbering(PointIdNumbering& fields) override;

    // --- Benchmark computation ---
    // The known-heights dialog answered from the options: the face (--face; the proposed
    // one when not given), the heights by benchmark number (--height; the prefilled cells
    // for the others) and the coo-export tick.
    struct KnownHeightsAnswers {
        std::optional<int> face;
        std::map<std::string, std::string> heights; // benchmark number -> z text or "?"
        bool cooExport = false;
    } knownHeights;
    bool editKnownHeights(KnownHeightsEntry& fields) override;

    // --- Coordinate comparison ---
    // The comparison options without a dialog: those the command's options set, held to
    // the dialog's OK check (refused: its message and the command ends).
    tools::CompareOptions compareOptions;
    bool editCompareOptions(tools::CompareOptions& options) override;

    // --- Profile drawing ---
    // The profile drawing settings without a dialog: `profileDrawing`, when set, applies
    // the command's options and runs the dialog's checks; without it the defaults are
    // taken when they pass.
    std::function<bool(ProfileDrawingFields&)> profileDrawing;
    bool editProfileDrawing(ProfileDrawingFields& fields) override;

    // --- Topography export ---
    // The drawing and wire-model settings without a dialog: the fields the command's
    // options filled are taken when they pass the dialog's checks (refused: the message is
    // shown and the export is cancelled).
    TopographySettings topographySettings = meridan::topographySettings();
    WireModelSettings wireModelSettings;
    bool editTopographySettings(TopographySettings& settings) override;
    bool editWireModelSettings(WireModelSettings& settings) override;
};

// The one host of meridan-cli; commands queue their answers on it.
CliHost& cliHost();

// Text as a terminal wants it: CR LF becomes LF.
std::string terminalText(const std::string& text);

// A message on standard error, "meridan-cli: " before its first line, so that a script's
// log tells which program said it.
void printMessage(const std::string& text);

} // namespace meridan::cli
