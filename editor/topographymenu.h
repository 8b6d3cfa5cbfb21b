#pragma once
// The commands "Export &topography" (the 2D topographic drawing) and "Export &3D wire model"
// in the Calculation menu, for an open calculation: the invalid-value check, the enabled
// rows, the save dialog, the drawing settings (CAL_Draw) or the wire-model settings
// (UTL_Scale) through the host, the conversion list when it is ticked, and the export
// (jobs/topographyexport.h) with the busy pointer and its stages in the status bar.
// Both settings keep what the user last confirmed until the editor closes.

#include "drawing/topographysettings.h"

#include <QObject>

#include <optional>

namespace meridan::editor {

class MRD_Editor;

class TopographyCommands final : public QObject {
public:
    // Adds the two commands to the editor's Calculation menu; the editor owns the object.
    explicit TopographyCommands(MRD_Editor& editor);

    // The whole command; true when the drawing was written whole.
    bool exportDrawing(bool is3D);

    // The settings as the next dialog shows them.
    const TopographySettings& drawingSettings();
    const WireModelSettings& wireModelSettings() const { return wireModel_; }

private:
    MRD_Editor& editor_;
    std::optional<TopographySettings> drawing_; // filled from the settings at first use
    WireModelSettings wireModel_;
};

// Installs the commands on the editor (see TopographyCommands).
TopographyCommands& installTopographyMenu(MRD_Editor& editor);

} // namespace meridan::editor
