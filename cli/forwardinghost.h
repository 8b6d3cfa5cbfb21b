#pragma once
// A host that passes everything on to the command line's host: commands that want to catch
// some of the messages of a computation derive from it and override only those. A new
// Host method gets its forwarding line here.

#include "core/host.h"

namespace meridan::cli {

class ForwardingHost : public Host {
public:
    int messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                   const std::vector<std::string>& captions, int defaultButton) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    void showReport(const std::string& text, const std::string& title, bool withOpenDxf) override;
    void openWithDefaultApp(const std::filesystem::path& path) override;
    void setBusy(bool busy) override;
    void showRow(int row) override;
    std::optional<CProjectSettings> editProjectData(const CProjectSettings& data) override;
    std::optional<int> chooseDecimals(int initial) override;
    bool editControlList(ControlListRequest& request) override;
    bool editTraverseEntry(TraverseEntry& entry) override;
    bool editKnownHeights(KnownHeightsEntry& fields) override;
    bool editCompareOptions(tools::CompareOptions& options) override;
    bool editAuxiliaryHeights(AuxiliaryHeightChoice& choice) override;
    bool editProfileDrawing(ProfileDrawingFields& fields) override;
    bool editTopographySettings(TopographySettings& settings) override;
    bool editWireModelSettings(WireModelSettings& settings) override;
    bool editPointIdNumbering(PointIdNumbering& fields) override;
    bool editConversionList(LayerConversionList& list) override;
    bool editDrawingScale(std::string& scale, const std::string& title) override;
    bool editCoordinateDrawingSettings(CoordinateDrawingSettings& settings) override;
};

} // namespace meridan::cli
