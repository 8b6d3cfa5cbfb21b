#pragma once
// The transformations of the Tools menu: "Homogeneous transformation..." (TLS_Draaiing_Temp),
// the zero plane (TLS_Nulvlaktransformatie), "Rotation" (TLS_Rotatie) and "Shift..."
// (TLS_Verschuiven). A coordinate document offers all four, a GPS project's calculation the
// first two. Every command that changes the grid is one undo step; the computations are the
// coordinate tools' (tools/spatialtransform.h, zeroplane.h, axisrotation.h, shiftrotate.h).
//
// The commands below the dialogs take the dialogs' choices, so tests drive them directly.

#include "core/host.h"
#include "tools/shiftrotate.h"
#include "tools/spatialfit.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <vector>

namespace meridan::editor {

class MRD_Editor;

class TransformationCommands final : public QObject {
public:
    // Adds the four commands to the editor's Tools menu; the editor owns the object.
    explicit TransformationCommands(MRD_Editor& editor);

    void homogeneousTransformation(); // the dialog
    void zeroPlane();
    void rotation();
    void shift();

private:
    MRD_Editor& editor_;
};

TransformationCommands& installTransformationMenu(MRD_Editor& editor);

// "x, y, z": the document fitted onto `reference` through the pairing rows; every row moved,
// the report saved beside the document and shown. True when the grid changed.
bool transformDocumentInSpace(MRD_Editor& editor, const std::filesystem::path& reference,
                              const std::vector<tools::PairingEntry>& pairing, double thresholdMm,
                              bool listResiduals);

// The zero plane of three points of the grid: the targets written as x.coonul, then the
// spatial fit onto them. True when the grid changed.
bool transformToZeroPlane(MRD_Editor& editor, const std::array<std::int64_t, 3>& numbers);

// The rotated rows written to `path`; the grid is not changed. True when written.
bool exportRotation(MRD_Editor& editor, std::int64_t first, std::int64_t second, const std::string& angleGon,
                    const std::filesystem::path& path);

// Shift and rotate of every row, or of the selected ones. True when the grid changed.
bool shiftDocument(MRD_Editor& editor, const tools::ShiftInput& input, bool selectionOnly);

} // namespace meridan::editor
