#pragma once
// The editor's host: real message boxes, file dialogs and the report window.

#include "core/host.h"

#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace meridan::editor {

class QtHost final : public Host {
public:
    // Dialogs are centred on `parent` (the main window) once it exists.
    void setParentWidget(QWidget* parent) { parent_ = parent; }
    // How the main window moves its cursor to a 1-based grid row.
    void setRowShower(std::function<void(int)> shower) { rowShower_ = std::move(shower); }

    int messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                   const std::vector<std::string>& captions, int defaultButton) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    void showReport(const std::string& text, const std::string& title, bool withOpenDxf) override;
    void openWithDefaultApp(const std::filesystem::path& path) override;
    void setBusy(bool busy) override;
    // The project-data dialog, modal.
    std::optional<CProjectSettings> editProjectData(const CProjectSettings& data) override;
    std::optional<int> chooseDecimals(int initial) override;
    void showRow(int row) override;

    // --- Control lists ---
    // The control-station or benchmark list dialog, modal.
    bool editControlList(ControlListRequest& request) override;

    // --- Control network (traverse) ---
    // The traverse-entry dialog (CFP_Entry), modal; the face and the free loop's position
    // keep what the user last entered.
    bool editTraverseEntry(TraverseEntry& entry) override;

    // --- Benchmark computation: the known-heights dialog CHP_Entry ---
    bool editKnownHeights(KnownHeightsEntry& fields) override;

    // --- Coordinate comparison: the options dialog COO_Compare, modal ---
    bool editCompareOptions(tools::CompareOptions& options) override;

    // --- Auxiliary control points: the height dialog UTL_GrondslagMsg, modal ---
    bool editAuxiliaryHeights(AuxiliaryHeightChoice& choice) override;

    // --- Profile drawing ---
    // The profile drawing settings (PRO_Draw), modal.
    bool editProfileDrawing(ProfileDrawingFields& fields) override;

    // --- Import: the point-id numbering question, modal ---
    bool editPointIdNumbering(PointIdNumbering& fields) override;

    // --- Topography export ---
    // The drawing settings (CAL_Draw), the wire-model settings (UTL_Scale) and the
    // conversion-list editor (CAL_Kruistabel), modal.
    bool editTopographySettings(TopographySettings& settings) override;
    bool editWireModelSettings(WireModelSettings& settings) override;
    bool editConversionList(LayerConversionList& list) override;
    // UTL_Scale with only its scale, and UTL_Scale2, modal.
    bool editDrawingScale(std::string& scale, const std::string& title) override;
    bool editCoordinateDrawingSettings(CoordinateDrawingSettings& settings) override;

private:
    QWidget* parent_ = nullptr;
    std::function<void(int)> rowShower_;
    struct LastTraverseChoice {
        int face = 1;
        std::string xFix = "100";
        std::string yFix = "10";
    } lastTraverse_;
};

// "Label (*.ext)|*.ext|Label2|*.x" as Qt's ";;"-separated name filters, one per pair.
QStringList qtNameFilters(const std::string& filter);
// CR LF to LF, for display.
QString displayText(const std::string& text);

} // namespace meridan::editor
