#pragma once
// A host for tests: records every message the user would see and plays back
// queued answers, so a test can assert the exact text of a message.

#include "core/host.h"
#include "core/recordfiles.h"
#include "drawing/layerconversion.h"
#include "drawing/overviews.h"
#include "drawing/topographysettings.h"
#include "import/pointidnumbering.h"
#include "profiles/profiledrawingsettings.h"
#include "reduction/auxiliarypoints.h"
#include "reduction/controllistrequest.h"
#include "reduction/knownheights.h"
#include "reduction/traverseentry.h"
#include "tools/coordinatecomparison.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace meridan::testing {

struct ShownMessage {
    std::string text;
    std::string title;
    MsgIcon icon = MsgIcon::None;
    std::vector<std::string> captions;
    int defaultButton = 0;
};

struct ShownReport {
    std::string text;
    std::string title;
    bool withOpenDxf = false;
};

class ScriptedHost final : public Host {
public:
    std::vector<ShownMessage> messages;
    std::vector<ShownReport> reports;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<std::filesystem::path> opened; // openWithDefaultApp
    std::vector<int> shownRows;
    int busyDepth = 0;

    // Answers for the next message boxes with more than one button (1-based); when none
    // is queued, the default button is taken. One-button boxes take no answer.
    std::deque<int> answers;
    // Answers for the next file dialogs; std::nullopt plays a cancel.
    std::deque<std::optional<FileChoice>> openAnswers;
    std::deque<std::optional<FileChoice>> saveAnswers;
    // Answers for the next number-of-decimals dialogs (std::nullopt plays a cancel); when
    // none is queued, the proposed number is taken. Every proposal is recorded.
    std::deque<std::optional<int>> decimalsAnswers;
    std::vector<int> decimalsRequests;

    int messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                   const std::vector<std::string>& captions, int defaultButton) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    void showReport(const std::string& text, const std::string& title, bool withOpenDxf) override;
    void openWithDefaultApp(const std::filesystem::path& path) override;
    void setBusy(bool busy) override;
    void showRow(int row) override;
    std::optional<int> chooseDecimals(int initial) override;

    // Every project data shown, and answers for the next project-data dialogs
    // (std::nullopt plays a cancel); when none is queued, the data are accepted as shown.
    std::vector<CProjectSettings> projectDataRequests;
    std::deque<std::optional<CProjectSettings>> projectDataAnswers;
    std::optional<CProjectSettings> editProjectData(const CProjectSettings& data) override;

    // --- Control lists ---
    // Every list handed over, as it came; `controlListAction`, when set, plays the user
    // (for example saveControlListRequest with a doubles policy); otherwise the list counts
    // as cancelled.
    std::vector<ControlListRequest> controlListRequests;
    std::function<bool(ControlListRequest&)> controlListAction;
    bool editControlList(ControlListRequest& request) override;

    // --- Benchmark computation -----------------------------------------------------------
    // Every known-heights dialog as it was shown, and answers for the next ones: each fills
    // in the fields and returns false to play a cancel. When none is queued, the dialog is
    // cancelled.
    std::vector<KnownHeightsEntry> knownHeightsRequests;
    std::deque<std::function<bool(KnownHeightsEntry&)>> knownHeightsAnswers;
    bool editKnownHeights(KnownHeightsEntry& fields) override;

    // --- Control network (traverse) ---
    // Every traverse entry shown (as prepared), and what the user does with the next ones:
    // each answer completes the entry and returns OK (true) or Cancel (false). When none is
    // queued, the entry is left with OK as shown.
    std::vector<TraverseEntry> traverseEntryRequests;
    std::deque<std::function<bool(TraverseEntry&)>> traverseEntryAnswers;
    bool editTraverseEntry(TraverseEntry& entry) override;

    // --- Coordinate comparison ---
    // Every options dialog shown (initial values), and what the user does with the next
    // ones: each answer sets the options and returns OK (true) or Cancel (false). When none
    // is queued, OK is pressed on the options as shown.
    std::vector<tools::CompareOptions> compareOptionsRequests;
    std::deque<std::function<bool(tools::CompareOptions&)>> compareOptionsAnswers;
    bool editCompareOptions(tools::CompareOptions& options) override;

    // --- Auxiliary control points ---
    // Every height dialog shown (as last left), and what the user does with the next ones:
    // each answer sets the choice and returns OK (true) or Cancel (false). When none is
    // queued, OK is pressed on the choice as shown.
    std::vector<AuxiliaryHeightChoice> auxiliaryHeightRequests;
    std::deque<std::function<bool(AuxiliaryHeightChoice&)>> auxiliaryHeightAnswers;
    bool editAuxiliaryHeights(AuxiliaryHeightChoice& choice) override;

    // --- Profile drawing ---
    // Every settings dialog shown (as filled), and what the user does with the next ones:
    // each answer sets the fields and returns OK (true) or Cancel (false). When none is
    // queued, OK is pressed on the fields as shown.
    std::vector<ProfileDrawingFields> profileDrawingRequests;
    std::deque<std::function<bool(ProfileDrawingFields&)>> profileDrawingAnswers;
    bool editProfileDrawing(ProfileDrawingFields& fields) override;

    // --- Topography export ---
    // Every drawing-settings and wire-model-settings dialog shown (as filled), and what the
    // user does with the next ones: each answer sets the fields and returns OK (true) or
    // Cancel (false). When none is queued, OK is pressed on the fields as shown.
    std::vector<TopographySettings> topographySettingsRequests;
    std::deque<std::function<bool(TopographySettings&)>> topographySettingsAnswers;
    bool editTopographySettings(TopographySettings& settings) override;
    std::vector<WireModelSettings> wireModelSettingsRequests;
    std::deque<std::function<bool(WireModelSettings&)>> wireModelSettingsAnswers;
    bool editWireModelSettings(WireModelSettings& settings) override;

    // --- Import: point ids that are no point numbers ---
    // Every question shown (as prepared), and the answers to the next ones: each answer
    // fills the fields and returns OK (true) or Cancel (false). When none is queued, the
    // question is cancelled.
    std::vector<PointIdNumbering> pointIdNumberingRequests;
    std::deque<std::function<bool(PointIdNumbering&)>> pointIdNumberingAnswers;
    bool editPointIdNumbering(PointIdNumbering& fields) override;

    // --- Conversion list (topography export) ---
    // How often the conversion-list editor was opened, and what the user does with the next
    // ones: each answer fills the list and returns true (saved) or false (cancelled). When
    // none is queued, the editor is cancelled.
    int conversionListRequests = 0;
    std::deque<std::function<bool(LayerConversionList&)>> conversionListAnswers;
    bool editConversionList(LayerConversionList& list) override;

    // --- Overview drawings ---
    // Every scale dialog shown (its title and scale as shown) and every coordinate drawing
    // settings dialog; each answer sets the fields and returns OK (true) or Cancel (false).
    // When none is queued, OK is pressed on the fields as shown.
    struct DrawingScaleRequest {
        std::string scale;
        std::string title;
    };
    std::vector<DrawingScaleRequest> drawingScaleRequests;
    std::deque<std::function<bool(std::string&)>> drawingScaleAnswers;
    bool editDrawingScale(std::string& scale, const std::string& title) override;
    std::vector<CoordinateDrawingSettings> coordinateDrawingRequests;
    std::deque<std::function<bool(CoordinateDrawingSettings&)>> coordinateDrawingAnswers;
    bool editCoordinateDrawingSettings(CoordinateDrawingSettings& settings) override;

    // The texts of all messages shown so far, in order.
    std::vector<std::string> texts() const;
};

// Installs a fresh ScriptedHost for one test and restores the previous host after.
class ScriptedHostScope {
public:
    ScriptedHostScope() : scope_(host) {}
    ScriptedHost host;

private:
    ScopedHost scope_;
};

} // namespace meridan::testing
