/*
 * Implements the test host. Each call first records what it was shown in a public vector, then
 * takes the front of a matching answer queue, one answer per call. When the queue is empty, each
 * dialog falls back in a fixed way, and the fallback differs by dialog: the default button, a
 * cancel, or acceptance of the data as shown. A test fills the queues before the code under test
 * runs, then inspects the recorded vectors. The dialogs that default to OK share the playDialog
 * helper.
 */
#include "tests/support/scripted_host.h"

namespace meridan::testing {

int ScriptedHost::messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                             const std::vector<std::string>& captions, int defaultButton)
{
    messages.push_back({text, title, icon, captions, defaultButton});
    // Boxes with no button return 0 and one-button boxes return 1. Neither uses up a queued
    // answer, so that answer stays for the next box with a real choice.
    if (captions.size() <= 1)
        return captions.empty() ? 0 : 1;
    // The default button is passed back unchanged, as the 1-based index the caller gave.
    if (answers.empty())
        return defaultButton;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<FileChoice> ScriptedHost::chooseOpenFile(const FileDialogRequest& request)
{
    openRequests.push_back(request);
    // An empty queue plays a cancel, just as a queued std::nullopt does.
    if (openAnswers.empty())
        return std::nullopt;
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::optional<FileChoice> ScriptedHost::chooseSaveFile(const FileDialogRequest& request)
{
    saveRequests.push_back(request);
    if (saveAnswers.empty())
        return std::nullopt;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

void ScriptedHost::showReport(const std::string& text, const std::string& title, bool withOpenDxf)
{
    reports.push_back({text, title, withOpenDxf});
}

void ScriptedHost::openWithDefaultApp(const std::filesystem::path& path) { opened.push_back(path); }

// Counts nesting: each setBusy(true) adds one and each setBusy(false) takes one off, so balanced
// pairs leave busyDepth at 0.
void ScriptedHost::setBusy(bool busy) { busyDepth += busy ? 1 : -1; }

void ScriptedHost::showRow(int row) { shownRows.push_back(row); }

std::optional<CProjectSettings> ScriptedHost::editProjectData(const CProjectSettings& data)
{
    projectDataRequests.push_back(data);
    // With nothing queued the dialog returns the data unchanged, which counts as OK on the data as
    // shown.
    if (projectDataAnswers.empty())
        return data;
    auto answer = projectDataAnswers.front();
    projectDataAnswers.pop_front();
    return answer;
}

std::optional<int> ScriptedHost::chooseDecimals(int initial)
{
    decimalsRequests.push_back(initial);
    // With nothing queued the proposed number is returned as the choice.
    if (decimalsAnswers.empty())
        return initial;
    auto answer = decimalsAnswers.front();
    decimalsAnswers.pop_front();
    return answer;
}

bool ScriptedHost::editPointIdNumbering(PointIdNumbering& fields)
{
    pointIdNumberingRequests.push_back(fields);
    // Unlike the playDialog dialogs, an empty queue here returns false, a cancel. The fields are
    // recorded before the answer edits them.
    if (pointIdNumberingAnswers.empty())
        return false;
    // The answer is moved out before pop_front, which destroys the front element.
    auto answer = std::move(pointIdNumberingAnswers.front());
    pointIdNumberingAnswers.pop_front();
    return answer(fields);
}

bool ScriptedHost::editKnownHeights(KnownHeightsEntry& fields)
{
    knownHeightsRequests.push_back(fields);
    if (knownHeightsAnswers.empty())
        return false;
    auto answer = std::move(knownHeightsAnswers.front());
    knownHeightsAnswers.pop_front();
    return answer(fields);
}

namespace {

// Records the dialog as shown and plays the next queued answer (OK when none is queued).
template <typename Fields>
bool playDialog(Fields& fields, std::vector<Fields>& requests, std::deque<std::function<bool(Fields&)>>& answers)
{
    // The copy is stored before the answer runs, so the recorded value is what the caller
    // prepared, not the user's edits.
    requests.push_back(fields);
    if (answers.empty())
        return true;
    auto answer = std::move(answers.front());
    answers.pop_front();
    return answer(fields);
}

} // namespace

bool ScriptedHost::editTraverseEntry(TraverseEntry& entry)
{
    return playDialog(entry, traverseEntryRequests, traverseEntryAnswers);
}

bool ScriptedHost::editCompareOptions(tools::CompareOptions& options)
{
    return playDialog(options, compareOptionsRequests, compareOptionsAnswers);
}

bool ScriptedHost::editAuxiliaryHeights(AuxiliaryHeightChoice& choice)
{
    return playDialog(choice, auxiliaryHeightRequests, auxiliaryHeightAnswers);
}

bool ScriptedHost::editProfileDrawing(ProfileDrawingFields& fields)
{
    return playDialog(fields, profileDrawingRequests, profileDrawingAnswers);
}

bool ScriptedHost::editTopographySettings(TopographySettings& settings)
{
    return playDialog(settings, topographySettingsRequests, topographySettingsAnswers);
}

bool ScriptedHost::editWireModelSettings(WireModelSettings& settings)
{
    return playDialog(settings, wireModelSettingsRequests, wireModelSettingsAnswers);
}

bool ScriptedHost::editDrawingScale(std::string& scale, const std::string& title)
{
    // The title is recorded alongside the scale, but the answer receives and edits only the scale.
    drawingScaleRequests.push_back({scale, title});
    if (drawingScaleAnswers.empty())
        return true;
    auto answer = std::move(drawingScaleAnswers.front());
    drawingScaleAnswers.pop_front();
    return answer(scale);
}

bool ScriptedHost::editCoordinateDrawingSettings(CoordinateDrawingSettings& settings)
{
    return playDialog(settings, coordinateDrawingRequests, coordinateDrawingAnswers);
}

bool ScriptedHost::editConversionList(LayerConversionList& list)
{
    // Only the number of openings is kept; the list itself is not recorded.
    ++conversionListRequests;
    if (conversionListAnswers.empty())
        return false;
    auto answer = std::move(conversionListAnswers.front());
    conversionListAnswers.pop_front();
    return answer(list);
}

std::vector<std::string> ScriptedHost::texts() const
{
    std::vector<std::string> all;
    for (const auto& message : messages)
        all.push_back(message.text);
    return all;
}

bool ScriptedHost::editControlList(ControlListRequest& request)
{
    controlListRequests.push_back(request);
    // The action is not used up: one action answers every call, and without one each call cancels.
    return controlListAction ? controlListAction(request) : false;
}

} // namespace meridan::testing
